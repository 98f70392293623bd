// The Show/Hide Window dialog (24): the design windows of the
// application's top-level windows shown or hidden, with their views.
#include "engine/engine.h"
#include "model/run_state.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/type_info.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "platform/user/winhelp.h"
#include "shell/edc/edc.h"
#include "shell/frame/app_routines.h"
#include "shell/frame/view_dialog_parts.h"
#include "shell/frame/view_dialogs.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/help.h"
#include "shell/loop/services.h"
#include "shell/prefs/prefs.h"
#include "shell/views/item_lists.h"
#include "shell/views/line_edit.h"
#include "shell/views/outline_view.h"
#include "windows/containers.h"

// 1 for Show, 0 for Hide. The helpers below read it to choose list, check box and preference, so
// it must not change while the dialog is open.
WORD showWindowMode = 0;

namespace {

constexpr UINT kHideCaption = 2703, kShowCaption = 2704;

// True while Selected writes the name field. The write raises EN_CHANGE, which would otherwise be
// taken for typing and search the list.
bool hideShowGuard = false;

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// The item may still hold a handle whose window is gone, hence the second test.
bool LiveWindow(HITEM item) {
  HWND w = ItemWindow(item);
  return w && IsWindow(w);
}

// Show lists each item that can have a design window, even one already open; Hide lists only those
// with a living window.
bool Listed(HITEM item) { return OedCanHaveDesignWindow(item) && (showWindowMode || LiveWindow(item)); }

int CheckId() { return showWindowMode ? hsd::OpenViews : hsd::CloseViews; }
UINT CheckPref() { return showWindowMode ? kPrefOpenViewWhenShowWindow : kPrefCloseViewsWhenHideWindow; }

void Fill(HWND list, HITEM parent) {
  for (HITEM c = ItemFirstRealChild(parent); c; c = ItemNextRealSibling(c)) {
    // An item left out takes its contents with it: in Hide mode the children of an MDI window that
    // is not open are never reached.
    if (!Listed(c)) continue;
    char name[200];
    OedItemValueName(c, name, sizeof name, FALSE);
    // Index -1 appends without sorting, so the list keeps the outline's order, with an MDI
    // window's contents right after it.
    LRESULT at = SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    if (at < 0) return;
    // The item travels as the entry's data; Preselect finds its entry by it, not by the name.
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(c));
    if (ItemGetType(c) == itype::MDIWindow) Fill(list, ItemFindChildOfType(c, itype::MDIContents, FALSE));
  }
}

// The marked item's window, when the list holds it.
void Preselect(HWND list) {
  HITEM root = OedOutlineRoot();
  for (HITEM m = root ? ItemNextMarked(root) : 0; m; m = ItemNextMarked(m)) {
    // Climbs from the marked line to its window item, then on to the first ancestor that can have
    // a design window. A mark without a listed one gives way to the next mark.
    HITEM h = ItemEnclosingWindowItem(m, TRUE);
    while (h && !OedCanHaveDesignWindow(h)) h = ItemParent(h);
    if (!h || (!showWindowMode && !LiveWindow(h))) continue;
    int at = EdcListFindData(list, static_cast<DWORD>(h));
    if (at >= 0) {
      SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
      return;
    }
  }
  // On an empty list this selects nothing, and Selected then disables OK.
  SendMessage(list, LB_SETCURSEL, 0, 0);
}

void Selected(HWND dialog) {
  HWND list = Item(dialog, hsd::Windows);
  int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  EnableWindow(Item(dialog, IDOK), at >= 0);
  SendMessage(dialog, kOedDescriptionMessage, 0, 0);
  hideShowGuard = true;
  OedCopyEntryToName(list, at, Item(dialog, hsd::Name));
  hideShowGuard = false;
}

void Ok(HWND dialog) {
  // Shift held down keeps the dialog open for another window. It is read first, before the slower
  // work gives the key time to change.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  BOOL checked = IsDlgButtonChecked(dialog, CheckId()) ? 1 : 0;
  // The choice goes to the profile and to the preference in memory, even when no entry is
  // selected.
  EdcWriteProfileInt(CheckPref(), checked);
  MaiPrefSetInt(CheckPref(), checked);
  HWND list = Item(dialog, hsd::Windows);
  int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  HITEM item = OedSelectedItem(dialog, hsd::Windows);
  if (item) {
    HCURSOR old = MaiSetWaitCursor();
    OedShowDesignWindow(item, showWindowMode, checked);
    if (showWindowMode) {
      // Asked for only after the showing, since a listed item may have had no window until then.
      HWND window = ItemWindow(item);
      if (window && IsWindow(window)) {
        WndBringItemToTop(window);
        if (!GetWindow(window, GW_OWNER)) oedAppRoutines.pinDesignWindow(window, 0);
      }
    }
    SetCursor(old);
  }
  if (!shift) {
    EndDialog(dialog, 1);
  } else if (!showWindowMode && at >= 0) {
    // The Hide list holds open windows only, so the hidden one leaves it. Deleting the selected
    // entry leaves no selection, and OK waits for a new one. In Show mode the entry stays.
    SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
    EnableWindow(Item(dialog, IDOK), FALSE);
  }
}

}  // namespace

BOOL OEDDLGFNHIDESHOW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      char caption[100] = "";
      LoadString(tarn::ProgramInstance(), showWindowMode ? kShowCaption : kHideCaption, caption, sizeof caption);
      SetWindowText(dialog, caption);
      // Each mode hides the other mode's check box.
      ShowWindow(Item(dialog, showWindowMode ? hsd::CloseViews : hsd::OpenViews), SW_HIDE);
      CheckDlgButton(dialog, CheckId(), MaiPrefGetInt(CheckPref()) ? 1 : 0);
      OedSubclassDescription(Item(dialog, hsd::Description));
      HWND list = Item(dialog, hsd::Windows);
      SendMessage(list, LB_RESETCONTENT, 0, 0);
      hideShowGuard = false;
      Fill(list, ItemFindByTypePath(0, itype::Application));
      Preselect(list);
      // Called directly because LB_SETCURSEL sent by the program raises no LBN_SELCHANGE. It needs
      // the list filled and the selection made.
      Selected(dialog);
      return TRUE;
    }
    case WM_MEASUREITEM:
    case WM_DRAWITEM: {
      HITEM item = OedDrawnItem(message, lParam);
      OedItemListOwnerDraw(Item(dialog, hsd::Windows), message, lParam, item,
                           item && ItemIsMdiChildWindow(item) ? 1 : 0, 0);
      return TRUE;
    }
    case kOedDescriptionMessage: OedShowItemDescription(dialog, hsd::Windows, hsd::Description); return TRUE;
    case kMaiHelpMessage: MAIWINHELP(HELP_CONTEXT, kHideShowDialog); return TRUE;
    case WM_CLOSE: EndDialog(dialog, 1); return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK: Ok(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 1); return TRUE;
        case hsd::Windows:
          // A double-click is posted, not run at once, so the list box finishes its mouse message
          // before the dialog can end.
          if (HIWORD(lParam) == LBN_SELCHANGE) Selected(dialog);
          else if (HIWORD(lParam) == LBN_DBLCLK) PostMessage(dialog, WM_COMMAND, IDOK, 0);
          return TRUE;
        case hsd::Name:
          // A typed name that matches selects its entry. Selected is not called here, as it would
          // write over the text being typed.
          if (HIWORD(lParam) == EN_CHANGE && !hideShowGuard &&
              OedComboSelectText(Item(dialog, hsd::Name), Item(dialog, hsd::Windows))) {
            SendMessage(dialog, kOedDescriptionMessage, 0, 0);
            EnableWindow(Item(dialog, IDOK), TRUE);
          }
          return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

void OedHideShowCommand(HWND owner, BOOL show) {
  BOOL live = FALSE, any = FALSE;
  RunCountLiveTopWindows(&live, &any);
  // Show needs some top-level window item, Hide one whose window is open; neither works while the
  // application runs.
  if (RunState.running || !(show ? any : live)) {
    MessageBeep(0);
    return;
  }
  // A line that cannot be stored stays open for correcting, and the dialog does not appear.
  if (!EdcEndLineEdit(TRUE)) return;
  showWindowMode = show ? 1 : 0;
  MaiRunModalDialog(MAKEINTRESOURCE(kHideShowDialog), owner, OEDDLGFNHIDESHOW);
}
