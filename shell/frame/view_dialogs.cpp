// The New View dialog (52) and its prompt for an item that already has a
// view (53).
#include <cstring>

#include "model/item_find.h"
#include "model/marks.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "platform/user/mdi.h"
#include "platform/user/owner_draw.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/app_routines.h"
#include "shell/frame/view_dialog_parts.h"
#include "shell/frame/view_dialogs.h"
#include "shell/loop/dialogs.h"
#include "shell/prefs/prefs.h"
#include "shell/views/item_lists.h"
#include "shell/views/line_edit.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"

namespace {

constexpr int kNameBytes = 200;
constexpr UINT kOneViewText = 5033, kViewsText = 5034;

// True while the code itself writes the name box, so that the resulting EN_CHANGE does not search
// the list again.
bool newViewGuard = false;

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// The name that the outline suggests: the selected part of the line being
// edited, else the view root of the first marked item.
void InitialName(LPSTR buffer, int size) {
  buffer[0] = 0;
  if (inPlaceEdit && IsWindow(inPlaceEdit) && !OutlCurrentItemTypeDiffers()) {
    DWORD sel = static_cast<DWORD>(SendMessage(inPlaceEdit, EM_GETSEL, 0, 0));
    int from = LOWORD(sel), to = HIWORD(sel);
    // Fewer than two selected characters suggest no name and leave the buffer empty. The upper
    // bound keeps the terminator written at text[to] inside what GetWindowText can fill.
    if (to - from < 2 || to >= kNameBytes) return;
    char text[kNameBytes + 1] = "";
    GetWindowText(inPlaceEdit, text, kNameBytes);
    // Cutting at the end and copying from the start isolates the selection: with 4 to 9 selected,
    // text[9] becomes 0 and the five characters from text[4] are copied.
    text[to] = 0;
    lstrcpyn(buffer, text + from, size);
    return;
  }
  HITEM root = OedOutlineRoot();
  HITEM marked = root ? ItemNextMarked(root) : 0;
  HITEM viewRoot = marked ? OedViewRootOf(marked, 2) : 0;
  // A view number of -1 adds no suffix, so the name is the item's own value text.
  if (viewRoot) OedViewListEntryName(viewRoot, -1, buffer, size, 2);
}

// Brings the description, the design check box and the name box in line with the list's selection.
// LB_SETCURSEL sends no LBN_SELCHANGE, so code that moves the selection itself has to call this.
void Selected(HWND dialog) {
  HWND list = Item(dialog, nvd::Items);
  SendMessage(dialog, kOedDescriptionMessage, 0, 0);
  int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  newViewGuard = true;
  OedCopyEntryToName(list, at, Item(dialog, nvd::Name));
  newViewGuard = false;
}

void Ok(HWND dialog) {
  // Shift keeps the dialog open for further views. It is read first, because the prompt below may
  // run for a while and the key may be released by then.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  HWND list = Item(dialog, nvd::Items);
  int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  if (at < 0) return;
  HITEM item = static_cast<HITEM>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  if (!item) return;
  HWND existing = 0;
  bool activated = false;
  if (OedFindViewByRoot(item, &existing, kViewMaskOrdinary)) {
    // The prompt answers 0 to go back to this dialog, 1 to make another view, and 2 when it has
    // already brought an existing view forward.
    int answer = MaiRunModalDialog(MAKEINTRESOURCE(kNewViewPromptDialog), dialog, OEDDLGFNNEWVIEWPROMPT);
    if (answer == 0) return;
    activated = answer == 2;
  }
  // EndDialog only marks the dialog as finished; its controls live until this procedure returns,
  // so the check box can still be read below.
  if (!shift) EndDialog(dialog, 1);
  if (!activated) OedNewView(item, 1);
  HWND check = Item(dialog, nvd::OpenDesign);
  BOOL open = IsDlgButtonChecked(dialog, nvd::OpenDesign) ? 1 : 0;
  // A disabled box may still be checked from an earlier entry or the preference, so the design
  // window opens only when the box is enabled as well. The check state is stored as the preference
  // either way.
  if (IsWindowEnabled(check) && open) OedShowDesignWindow(item, TRUE, FALSE);
  EdcWriteProfileInt(kPrefShowWindowWhenOpenView, open);
  MaiPrefSetInt(kPrefShowWindowWhenOpenView, open);
  oedAppRoutines.unpinDesignWindows(FALSE);
}

}  // namespace

BOOL OEDDLGFNNEWVIEW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      char name[kNameBytes + 1];
      // Taken before EdcEndLineEdit below, since the suggestion may come from the selection in the
      // line edit that call ends.
      InitialName(name, sizeof name);
      OedSubclassDescription(Item(dialog, nvd::Description));
      CheckDlgButton(dialog, nvd::OpenDesign, MaiPrefGetInt(kPrefShowWindowWhenOpenView) ? 1 : 0);
      OedFillViewItemList(Item(dialog, nvd::Items), FALSE);
      newViewGuard = false;
      if (name[0]) {
        // With the guard off and the list already filled, this raises EN_CHANGE, whose handler
        // looks for the matching entry and refreshes the description.
        SetDlgItemText(dialog, nvd::Name, name);
      } else {
        SendDlgItemMessage(dialog, nvd::Items, LB_SETCURSEL, 0, 0);
        Selected(dialog);
      }
      // When the line edit cannot be ended, the dialog closes with 0, as for Cancel.
      if (!EdcEndLineEdit(TRUE)) EndDialog(dialog, 0);
      return TRUE;
    }
    case WM_MEASUREITEM:
    case WM_DRAWITEM: {
      HWND list = Item(dialog, nvd::Items);
      HITEM item = OedDrawnItem(message, lParam);
      WORD flags = 0;
      // A measure request has no item, so level and flags stay 0 for it.
      int level = item ? OedItemViewFlags(item, 2, &flags) : 0;
      OedItemListOwnerDraw(list, message, lParam, item, level, flags);
      return TRUE;
    }
    case kOedDescriptionMessage: {
      OedShowItemDescription(dialog, nvd::Items, nvd::Description);
      HITEM item = OedSelectedItem(dialog, nvd::Items);
      // Without a selection, or for an item that can have no design window, the box is disabled,
      // which also makes Ok ignore its check.
      EnableWindow(Item(dialog, nvd::OpenDesign), item && OedCanHaveDesignWindow(item));
      return TRUE;
    }
    case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
    case WM_COMMAND:
      // wParam is the bare control id here, and the notification code is in the high word of
      // lParam.
      switch (wParam) {
        case IDOK: Ok(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case nvd::Items:
          if (HIWORD(lParam) == LBN_SELCHANGE) Selected(dialog);
          else if (HIWORD(lParam) == LBN_DBLCLK) PostMessage(dialog, WM_COMMAND, IDOK, 0);
          return TRUE;
        case nvd::Name:
          if (HIWORD(lParam) == EN_CHANGE && !newViewGuard &&
              OedComboSelectText(Item(dialog, nvd::Name), Item(dialog, nvd::Items)))
            SendMessage(dialog, kOedDescriptionMessage, 0, 0);
          return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// Runs on top of the New View dialog and ends with 0, 1 or 2, which Ok there interprets.
// Activating a view happens here, before that result is returned.
BOOL OEDDLGFNNEWVIEWPROMPT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      HWND owner = GetWindow(dialog, GW_OWNER);
      // The item is not passed in: it is read from the list of the owner, which must therefore be
      // the New View dialog with its selection intact.
      HITEM item = owner ? OedSelectedItem(owner, nvd::Items) : 0;
      HWND list = Item(dialog, nvp::Views);
      int count = OedFillViewList(list, item);
      SendMessage(list, LB_SETCURSEL, 0, 0);
      char text[200] = "";
      LoadString(tarn::ProgramInstance(), count == 1 ? kOneViewText : kViewsText, text, sizeof text);
      SetDlgItemText(dialog, nvp::Text, text);
      return TRUE;
    }
    case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
    case WM_COMMAND: {
      // A double-click on a view counts as the Activate button.
      bool activate = wParam == nvp::Activate || (wParam == nvp::Views && HIWORD(lParam) == LBN_DBLCLK);
      if (wParam == IDOK) EndDialog(dialog, 1);
      else if (wParam == IDCANCEL) EndDialog(dialog, 0);
      else if (!activate) return FALSE;
      if (activate) {
        HWND list = Item(dialog, nvp::Views);
        int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        // With no view selected the prompt stays open.
        if (at < 0) return TRUE;
        // The window handle is fetched while the list still exists, then checked with IsWindow
        // before use.
        HWND view = static_cast<HWND>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
        EndDialog(dialog, 2);
        if (view && IsWindow(view)) {
          SendMessage(hwndMDIClient, WM_MDIACTIVATE, static_cast<WPARAM>(view), 0);
          // Activation alone leaves a minimised view as an icon, so it is restored afterwards.
          OedRestoreIconicView(view);
        }
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

// The dialog's result is not needed, because its procedure creates or activates the view itself.
void OedNewViewCommand(HWND owner) {
  MaiRunModalDialog(MAKEINTRESOURCE(kNewViewDialog), owner, OEDDLGFNNEWVIEW);
}
