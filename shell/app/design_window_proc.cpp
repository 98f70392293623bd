/*
 * Connects the edited application's design windows to the outline environment: their commands,
 * system menu, pin button, tool windows and the state of their menus. OedInstallDesignWindowProc
 * places the handlers in the engine's service table, and window messages then enter through
 * OedAppWindowProc. System commands go on to OedDesignSysCommand, which sends ids that are not its
 * own back through OedAppWindowProc as WM_COMMAND, so both menus end at the same frame command
 * handler. The design-mode tests leave commands, clicks and closing in a running window to the
 * default handling.
 */
#include "shell/app/design_window_proc.h"
#include "shell/app/tab_order_tool.h"

#include "builtins/dialogs.h"
#include "designer/designer.h"
#include "designer/tab_order.h"
#include "designer/tool_box.h"
#include "designer/tool_cells.h"
#include "designer/tool_grid.h"
#include "editors/attr_menu_popup.h"
#include "editors/editors.h"
#include "engine/engine.h"
#include "engine/host_shell.h"
#include "model/run_state.h"
#include "model/change_notify.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "platform/user/user_constants.h"
#include "shell/app/design_system_menu.h"
#include "shell/app/edit_menu_text.h"
#include "shell/app/menu_state.h"
#include "shell/app/outline_frame.h"
#include "shell/app/pin_button.h"
#include "shell/app/tool_windows.h"
#include "shell/edc/edc.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/outline_commands.h"
#include "shell/frame/view_set.h"
#include "shell/views/update_range.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "windows/containers.h"
#include "windows/ctl_choose_library.h"
#include "windows/menu_commands.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

// Ids split into ranges: below 1024 they are environment commands, from 1024 up a choice belongs
// to the window's own menu, and from 4096 up it is a system command.
constexpr UINT kFirstWindowMenuId = 1024;
constexpr UINT kFirstSystemCommand = 4096;
constexpr int kPinningNone = 2;
constexpr WORD kChoiceNo = 0;
constexpr UINT kFirstToolCommand = 200;
constexpr UINT kLastToolCommand = 225;

bool of_current_outline(HWND window) { return OedIsOfCurrentOutline(window) != 0; }

// Both tests are needed: one flag covers the whole environment, the other this window alone.
bool design_mode(HWND window) { return !RunState.running && !WndIsRunMode(window); }

void enable(HMENU menu, UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); }
void check(HMENU menu, UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

// The first id serves as a popup's identity, since a popup has no id of its own; 524 at the head,
// for example, marks the Edit popup. A null or empty menu gives 0.
UINT first_command(HMENU menu) {
  return menu && GetMenuItemCount(menu) > 0 ? GetMenuItemID(menu, 0) : 0;
}

// The window goes: a class sample is destroyed, any other window's item
// is no longer visible at design time, which takes its window away.
void close_design_window(HWND window) {
  // The tool windows it owns are taken back before they could go with it.
  if (design_mode(window)) OedDesignWindowEvent(window, 2);
  // The tab-order tool works on one design window, so it is asked to close while that window still
  // exists.
  if (hwndTabOrderBox && IsWindow(hwndTabOrderBox) && FedIsDesignTopWindow(window))
    FedTabOrderQueryClose(hwndTabOrderBox);
  // A class sample is simply destroyed; no DesignVisible attribute is written for it.
  if (classEditorSampleWindow && classEditorSampleWindow == window) {
    TevDestroyWindow(window);
    return;
  }
  HITEM item = OedItemOfDesignWindow(window);
  if (!item) return;
  BYTE no[2];
  // The attribute is a list choice held as a 16-bit value, hence the two bytes.
  tarn::put16(no, kChoiceNo);
  // Other views are notified only when the attribute could be set; the item's own views are
  // refreshed either way.
  if (ItemSetAttrNotify(item, itype::DesignVisible, DK_LIST, no, 2))
    ItemNotifyChanged(ItemGetType(item), item, itype::DesignVisible, FALSE);
  ItemRefreshViews(item, itype::DesignVisible);
  // Setting the attribute may already have taken the window away, so the handle is tested before
  // it is destroyed here.
  if (IsWindow(window)) TevDestroyWindow(window);
}

// A choice in the design window's own menu bar shows its menu item in the
// outline.
void show_menu_item(HWND window, WPARAM wParam, LPARAM lParam) {
  UINT flags = LOWORD(lParam);
  // Flags of 0xFFFF mean that the menu has closed, and system menu items have no item in the
  // outline.
  if (flags == 0xFFFF || (flags & MF_SYSMENU)) return;
  WORD id = static_cast<WORD>(wParam);
  // For a popup, wParam carries the submenu's handle instead of a command id. A popup headed by a
  // system command is a system menu and is passed over.
  if (flags & MF_POPUP) {
    if (first_command(static_cast<HMENU>(id)) >= kFirstSystemCommand) return;
  } else if (id < kFirstWindowMenuId) {
    return;
  }
  HITEM item = WndMenuItemOfCommand(window, id, flags, FALSE);
  if (!item || !hwndMainView) return;
  OedShowItem(item, TRUE, FALSE);
  OedSelectItem(item, 1, 0);
  OedSetActiveViewCaret(item);
  OedRefreshActiveView();
}

}  // namespace

void OedCheckCurrentToolItems(HMENU menu) {
  // Tool numbers map straight onto command ids: tool 3 is command 203. Every id in the range is
  // set, so the previous tool loses its check mark in the same pass.
  UINT current = kFirstToolCommand + WndGetEffectiveDesignTool();
  for (UINT id = kFirstToolCommand; id <= kLastToolCommand; ++id) check(menu, id, id == current);
}

LRESULT OedDesignSysCommand(HWND window, WPARAM id) {
  if (id < kFirstSystemCommand) {
    switch (id) {
      case kDesignViewOutline: {
        OedUnpinDesignWindows(FALSE);
        HWND frame = hwndOutlineFrame;
        // Both 0 and -1 stand for no usable frame here.
        if (frame && frame != HWND(-1)) BringWindowToTop(frame), SetActiveWindow(frame);
        break;
      }
      case kDesignAttributes: OedPopupMenuButtonUpFwd(window, 0); break;
      case kDesignPinned: MaiPinDesignWindow(window, TRUE); break;
      // Remaining ids are the items copied from the frame's popups. The inner answer is dropped,
      // so the command counts as handled even when OedAppWindowProc declines it.
      default: {
        LRESULT ignored = 0;
        OedAppWindowProc(&ignored, window, WM_COMMAND, id, 0);
        break;
      }
    }
    return 1;
  }
  // Windows uses the low four bits of a system command internally, so they are masked off first:
  // 0xF063 becomes 0xF060, which is SC_CLOSE. Outside design mode the 0 leaves closing to the
  // default handling.
  if ((id & 0xFFF0) != SC_CLOSE || !design_mode(window)) return 0;
  close_design_window(window);
  return 1;
}

void OedDesignMenuInitPopup(HWND window, HMENU popup, BOOL systemMenu) {
  if (!popup || !of_current_outline(window)) return;
  // Enabling or checking an id that the popup lacks does nothing, so the same sequence can run
  // over whichever popup opens.
  enable(popup, kDesignPinned, MaiPrefGetInt(kPrefDesignWindowPinning) != kPinningNone);
  check(popup, kDesignPinned, EdcIsOwnedTopWindow(window));
  if (!systemMenu) return;
  UINT first = first_command(popup);
  if (first == kEditMenuFirstId) {
    OedEditMenuInitPopup(window, popup);
  }
  BOOL live = FALSE, any = FALSE;
  // One count feeds two items: 608 needs any such window, 609 a live one.
  RunCountLiveTopWindows(&live, &any);
  check(popup, 602, temporaryPositioning);
  enable(popup, 608, any);
  enable(popup, 609, live);
  bool frontBack = OedMarkedFrontBack();
  enable(popup, 806, frontBack);
  enable(popup, 807, frontBack);
  enable(popup, 865, !RunState.running && !dbgDebugDialog);
  enable(popup, 600, FedCanAlign(600));
  check(popup, 837, WndTestGlobalFlags(1));
  // Submenus have no command id and must be grayed by position. Each is recognised by its first
  // command; a plain item has no submenu, gives 0 and is skipped.
  if (first == 806) {
    bool align = FedCanAlign(910);
    for (int i = 0, n = GetMenuItemCount(popup); i < n; ++i) {
      UINT head = first_command(GetSubMenu(popup, i));
      if (head == 910 || head == 916 || head == 919)
        EnableMenuItem(popup, i, MF_BYPOSITION | (align ? MF_ENABLED : MF_GRAYED));
    }
  }
  OedCheckCurrentToolItems(popup);
}

BOOL OedAppWindowProc(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  *result = 0;
  // System commands pass for windows of other outlines too; every other message stops here.
  if (!of_current_outline(window) && message != WM_SYSCOMMAND) return FALSE;
  switch (message) {
    case WM_COMMAND:
      // FALSE lets the application's own menu commands through: 1024 is the window's, 1023 is
      // still the frame's.
      if (wParam >= kFirstWindowMenuId || !design_mode(window)) return FALSE;
      OedFrameCommand(window, static_cast<UINT>(wParam), lParam);
      return TRUE;
    case WM_SYSCOMMAND:
      *result = OedDesignSysCommand(window, wParam);
      return *result != 0;
    // The outline follows the highlighted item, but the message is not consumed, so normal menu
    // tracking goes on.
    case WM_MENUSELECT:
      if (design_mode(window)) show_menu_item(window, wParam, lParam);
      return FALSE;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      return design_mode(window) && MaiPinHitTest(result, window, message, wParam, lParam);
    // WS_CAPTION is made of two style bits, border and dialog frame. Comparing against the whole
    // value keeps a merely bordered window from getting a pin button.
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SETTEXT:
      // The caption is painted; its pin button goes over it.
      if (design_mode(window) && (GetWindowLong(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        MaiPaintPinButton(window, FALSE);
      return FALSE;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) {
        // The tab-order box takes precedence over the tool box. A hidden tool owned by this window
        // is shown again once the window has a size, without taking the activation.
        HWND tool = hwndTabOrderBox ? hwndTabOrderBox : hwndToolBox;
        if (tool && IsWindow(tool) && GetWindowWord(tool, GWW_HWNDPARENT) == window && !IsWindowVisible(tool))
          ShowWindow(tool, SW_SHOWNA);
      }
      return FALSE;
    default: return FALSE;
  }
}

namespace {

// The designer's events that reach the outline. A gesture's bracket
// begins with the pending update range cleared and ends with the outline
// refreshed; an object clicked while selected shows its item (and selects
// it alone when it is not marked); a message the designer left alone on
// an object opens the object's attribute menu: Enter at the object's
// centre, a click at the pointer; a tool change shows the new tool.
LONG design_event(HWND window, WORD kind, WORD a, WORD b, WORD, WORD d) {
  switch (kind) {
    case kDesignEventBegin: EdcResetUpdateRange(); return 0;
    case kDesignEventEnd:
      EdcRefreshOutline(0);
      OedRefreshActiveView();
      return 0;
    case kDesignEventClicked: {
      // A window outside the current outline gives no item, and the click then leaves the outline
      // alone.
      HITEM item = of_current_outline(window) ? ItemOfWindowResolved(window) : 0;
      if (!item || !hwndMainView) return 0;
      if (ItemIsMarked(item)) {
        OedShowItem(item, TRUE, FALSE);
        OedSetActiveViewCaret(item);
      } else {
        OedSelectItem(item, 1, 0);
      }
      OedRefreshActiveView();
      return 0;
    }
    case kDesignEventObjectKey: {
      if (!window || !IsWindow(window)) return 0;
      RECT r;
      GetWindowRect(window, &r);
      // GetWindowRect answers in screen coordinates: edges at 100 and 300 put the menu at 200. The
      // point must be stored before the menu opens, because the flag passed next makes the menu
      // use it.
      AttrMenuSetPopupPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      OedPopupMenuButtonUpFwd(window, static_cast<int>(kAttrTrackAtStoredPoint | TPM_RIGHTBUTTON));
      return 0;
    }
    case kDesignEventObjectMessage:
      if (window && IsWindow(window)) OedPopupMenuButtonUpFwd(window, TPM_RIGHTBUTTON);
      return 0;
    // Asked before the tool changes: what shows checked now is the tool
    // in effect (the column tool over the grabber).
    case kDesignEventToolChanged: OedCheckToolMenu(b, d, 0, WndGetEffectiveDesignTool(), a); return 0;
    default: return 0;
  }
}

}  // namespace

void OedInstallDesignWindowProc() {
  // Starts from a copy of the services in force, so entries not set below keep their present
  // handlers when the table is put back.
  RunShellServices services = RunShell();
  services.designWindowProc = OedAppWindowProc;
  services.designEvent = design_event;
  // Event 2 is also what close_design_window sends. It goes out without the outline test that the
  // activation events 3 and 4 have.
  services.designWindowDestroyed = [](HWND window) { OedDesignWindowEvent(window, 2); };
  services.tabOrderEnded = OedTabOrderEnded;
  // The designer's Duplicate gesture, for windows of the current outline.
  services.selectionMoved = OedDuplicateObjectsFwd;
  services.designWindowActivated = [](HWND window, BOOL active) {
    if (of_current_outline(window)) OedDesignWindowEvent(window, active ? 4 : 3);
  };
  services.designMenuInitPopup = OedDesignMenuInitPopup;
  services.chooseControlLibrary = [](HITEM item) {
    return BOOL(CtlChooseLibraryFile(FALSE, OutlCurrentIndex(), item) == 1);
  };
  // The tab-order tool follows one design window; another MDI child taking
  // the activation closes it.
  services.designMdiChildActivated = [](HWND window) {
    // Activating the window the tool already belongs to yields the same dialog, so the tool stays
    // open.
    if (hwndTabOrderBox && IsWindow(hwndTabOrderBox) && FedTabOrderDialogOf(window) != hwndTabOrderBox)
      FedTabOrderQueryClose(hwndTabOrderBox);
  };
  RunSetShellServices(services);
}
