// Running an attribute popup: the owner window, tracking with the
// message-filter hook, and what is delivered after tracking.
#include "builtins/tev.h"
#include "editors/attr_menu_popup.h"
#include "editors/attr_services.h"
#include "editors/value_draw.h"
#include "editors/value_store.h"
#include "model/data_records.h"
#include "model/outline.h"
#include "model/selection.h"
#include "model/window_maps.h"
#include "platform/gdi/gdi.h"
#include "platform/numlib/text.h"
#include "platform/user/menus.h"
#include "platform/user/owner_draw.h"
#include "platform/user/user.h"
#include "platform/user/user_constants.h"

namespace {

// Private message to the owner window that stores a text: wParam is the text's local handle,
// lParam's low word the index of the row in AttrMenuTable. The high word goes to AttrSetFromText
// unchanged.
constexpr UINT kStoreText = 0x0401;
HWND ownerWindow = 0;
HHOOK filterHook = 0;

HWND TopPopupWindow() { return FindWindow(MAKEINTRESOURCE(MENU_POPUP_CLASS_ATOM), nullptr); }

// A count of 1 means that just the first level is open; more means that a submenu is showing.
int VisiblePopupCount() {
  int n = 0;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (GetClassWord(w, GCW_ATOM) == MENU_POPUP_CLASS_ATOM && IsWindowVisible(w)) ++n;
  return n;
}

// The band of the object header's label at the top of the first popup.
bool OverHeaderBand(POINT screen) {
  AttrPopupState& s = AttrPopup();
  HWND top = s.topPopup;
  if (!top || !IsWindow(top)) return false;
  RECT r;
  GetWindowRect(top, &r);
  int cy = AttrMenuFontMetrics().lineHeight;
  // With a line height of 16 the band is 24 pixels for an editable item and 42 for one that is
  // not.
  int band = s.editable ? cy + 8 : 2 * cy + 10;
  return PtInRect(&r, screen) && screen.y < r.top + band;
}

// Runs the selected entry from the hook. Entries can be inserted disabled, as the verbs are, and
// for those the menu sends no command of its own. The command is posted, not sent, so it arrives
// through the menu loop or, if tracking has ended by then, through DeliverPending.
void ExecuteSelected() {
  AttrPopupState& s = AttrPopup();
  if (!s.selected) return;
  int count = VisiblePopupCount();
  // A plain command in a submenu closes its level first, while a value row leaves the popups as
  // they are. Closing clears the selection, so it is saved and put back around the call.
  if (!AttrMenuFindValueRow(s.selected) && count > 1) {
    UINT keep = s.selected;
    AttrMenuCloseLevel();
    s.selected = keep;
  }
  // The id travels in wParam because the Escape posted just before clears the selection again when
  // the hook sees it. A nonzero lParam makes the window procedure drop the selection after the
  // command.
  PostMessage(ownerWindow, WM_COMMAND, s.selected, count != 1);
}

bool IsMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

// Mouse messages while an in-place editor is active.
bool EditorMouse(MSG* msg) {
  AttrEditorState& ed = AttrEditor();
  HWND target = ed.editor;
  RECT r;
  GetWindowRect(target, &r);
  // Capture counts as inside, so a drag that began in the editor or its combo list goes on when
  // the mouse leaves the rectangle.
  bool inside = PtInRect(&r, msg->pt) || GetCapture() == target || (ed.comboList && GetCapture() == ed.comboList);
  // Each left press decides anew whether the mouse belongs to the editor. Moves and releases after
  // a press outside, or before the first press, stay with the menu.
  if (msg->message == WM_LBUTTONDOWN) ed.mouseArmed = inside;
  if (!inside) {
    SetCursor(LoadCursor(0, IDC_ARROW));
    return false;
  }
  if (!ed.mouseArmed) return false;
  POINT pt = msg->pt;
  // Hook messages carry screen coordinates, while the editor expects client ones in lParam.
  ScreenToClient(target, &pt);
  SendMessage(target, msg->message, msg->wParam, MAKELPARAM(pt.x, pt.y));
  return true;
}

// Sees each message the menu loop fetches before the menu does; returning TRUE keeps it from the
// menu. With an in-place editor active, keys go to the editor and mouse messages through
// EditorMouse; otherwise keys and clicks run the selected entry.
LRESULT AttrMenuFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  if (code != MSGF_MENU || !msg) return CallNextHookEx(filterHook, code, wParam, lParam);
  AttrEditorState& ed = AttrEditor();
  AttrPopupState& s = AttrPopup();
  if (ed.active && ed.editor && IsWindow(ed.editor)) {
    // A combo box takes its typing in its edit child, so keys go there when there is one.
    HWND keys = ed.comboEdit ? ed.comboEdit : ed.editor;
    switch (msg->message) {
      case WM_KEYDOWN:
      case WM_KEYUP:
        // Posts the matching character message, which comes back through this hook and is handled
        // by the character cases below.
        TranslateMessage(msg);
        SendMessage(keys, msg->message, msg->wParam, msg->lParam);
        return TRUE;
      case WM_CHAR: SendMessage(keys, WM_CHAR, msg->wParam, msg->lParam); return TRUE;
      case WM_SYSKEYDOWN:
      case WM_SYSKEYUP:
        TranslateMessage(msg);
        // Subtracting 4 turns the system key message into the plain one: WM_SYSKEYDOWN 0x0104
        // becomes WM_KEYDOWN 0x0100. Keys typed with Alt thus act as ordinary input and do not
        // drive the menu.
        SendMessage(keys, msg->message - 4, msg->wParam, msg->lParam);
        return TRUE;
      case WM_SYSCHAR: SendMessage(keys, WM_CHAR, msg->wParam, msg->lParam); return TRUE;
      case WM_TIMER: DispatchMessage(msg); return TRUE;
      default:
        if (IsMouseMessage(msg->message)) return EditorMouse(msg);
        break;
    }
    return CallNextHookEx(filterHook, code, wParam, lParam);
  }
  switch (msg->message) {
    case WM_KEYDOWN:
      if (!s.selected) break;
      // A value box runs once the menu has ended, so that the keyboard is its.
      if (msg->wParam == VK_SPACE && !(TxtIsMultiByte() && AttrMenuFindValueRow(s.selected))) {
        ExecuteSelected();
        return TRUE;
      }
      // Space gets this far just for a value row when TxtIsMultiByte() is true; elsewhere the test
      // above has already run the entry and left the menu open.
      if (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE) {
        ExecuteSelected();
        // A disabled entry keeps the menu open: Enter closes it here.
        SendMessage(ownerWindow, WM_CANCELMODE, 0, 0);
        return TRUE;
      }
      // Escape still goes on to the menu, which closes a level; clearing the selection keeps a
      // later key or release from running the entry left behind.
      if (msg->wParam == VK_ESCAPE) s.selected = 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: s.buttonDown = TRUE; break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      // A release counts only after a press seen during this tracking, so letting go of the button
      // that opened the popup runs nothing. The header band is a label, not an entry.
      if (s.selected && s.buttonDown && !OverHeaderBand(msg->pt)) ExecuteSelected();
      break;
    default: break;
  }
  return CallNextHookEx(filterHook, code, wParam, lParam);
}

POINT storedPoint{0, 0};

// Without the stored point, the popup is placed up and left of the cursor by half a character:
// with an average width of 8 and a height of 16, a cursor at (100, 100) gives (96, 92). If no
// information context can be had, the cursor position is used as it is.
POINT PopupPoint(UINT trackFlags) {
  if (trackFlags & kAttrTrackAtStoredPoint) return storedPoint;
  POINT pt{0, 0};
  GetCursorPos(&pt);
  HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (dc) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    pt.x -= tm.tmAveCharWidth / 2;
    pt.y -= tm.tmHeight / 2;
  }
  return pt;
}

void RepaintLine() {
  AttrPopupState& s = AttrPopup();
  if (AttrServices().repaintItemLine && s.item) AttrServices().repaintItemLine(s.outline, s.item);
}

// Sends on what is still queued for the owner when tracking returns. It must run before
// AttrMenuForget, because the handlers use the popup's item and outline. Stored texts go ahead of
// commands, so a command finds the new values in place.
void DeliverPending() {
  MSG m;
  while (PeekMessage(&m, ownerWindow, kStoreText, kStoreText, PM_REMOVE | PM_NOYIELD))
    SendMessage(ownerWindow, m.message, m.wParam, m.lParam);
  while (PeekMessage(&m, ownerWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE | PM_NOYIELD))
    SendMessage(ownerWindow, m.message, m.wParam, m.lParam);
}

void RunPending() {
  AttrPopupState& s = AttrPopup();
  if (!s.pending) return;
  // Cleared before the popup runs, since its menu loop handles further button releases that would
  // otherwise open it a second time.
  s.pending = FALSE;
  if (GetCapture() == ownerWindow) ReleaseCapture();
  // A pending window comes from OedPopupMenuButtonUp and a zero one from OedPopupMenuTrack, which
  // gave the outline and item directly.
  if (s.pendingWindow) OedPopupMenuForWindow(s.pendingWindow, s.pendingFlags);
  else OedPopupMenuRun(s.pendingOutline, s.pendingItem, s.pendingFlags, FALSE);
}

bool ButtonDown() { return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0; }

}  // namespace

void AttrMenuSetPopupPoint(POINT screen) { storedPoint = screen; }

AttrPopupState& AttrPopup() {
  static AttrPopupState state;
  return state;
}

AttrEditorState& AttrEditor() {
  static AttrEditorState state;
  return state;
}

// The handle is noted at WM_NCCREATE; once it is gone the window is looked up by class name. The
// result can be 0, which callers that open a popup test for.
HWND AttrMenuOwner() {
  if (!ownerWindow || !IsWindow(ownerWindow)) ownerWindow = FindWindow("Tarn:DialogMenu", nullptr);
  return ownerWindow;
}

// Returns the record's index, which menu entries carry as their item data. It holds until
// AttrMenuForget empties the list, after which numbering starts at 0 again.
int AttrAddRecord(WORD kind, DWORD data, WORD type) {
  AttrPopupState& s = AttrPopup();
  s.records.push_back(MenuEntryRecord{kind, data, type, 0, 0, 0});
  return static_cast<int>(s.records.size()) - 1;
}

// The item is read back out of lParam, so a caller must pass the HITEM there. Outline and notify
// window come from the popup state, which must therefore still be filled.
LRESULT AttrSendDesignNotify(UINT message, WPARAM wParam, LPARAM lParam) {
  AttrPopupState& s = AttrPopup();
  HITEM item = static_cast<HITEM>(lParam);
  return OutlCall(s.outline, LibSendToItemWindow, s.notify, message, wParam, item, lParam);
}

void AttrMenuPrepare(WORD outline, HITEM item) {
  AttrPopupState& s = AttrPopup();
  s.editable = AttrItemIsEditable(outline, item);
  s.outline = outline;
  s.item = item;
  s.selected = 0;
  s.selectedGrey = FALSE;
  s.buttonDown = FALSE;
  // Drops hidden flags left from before, so a row to be left out of this popup must be hidden
  // after this call and before AttrMenuBuild.
  AttrMenuShowAllRows();
}

void AttrMenuForget() {
  AttrPopupState& s = AttrPopup();
  // The menus may already have been destroyed at WM_EXITMENULOOP, which also zeroes the handles.
  if (s.popup && IsMenu(s.popup)) DestroyMenu(s.popup);
  if (s.verbs && IsMenu(s.verbs)) DestroyMenu(s.verbs);
  s.popup = s.verbs = 0;
  s.records.clear();
  s.item = 0;
  s.notify = 0;
  s.outline = 0;
  s.topPopup = 0;
}

// Opens the popup and returns once it has been closed and its commands delivered. FALSE means that
// no popup was shown: no owner window, no item, a refusal by the notified window or a failed
// build.
BOOL OedPopupMenuRun(WORD outline, HITEM item, UINT trackFlags, BOOL refresh) {
  const AttrShellServices& sv = AttrServices();
  // An edit that refuses to end stops the popup, yet the result is TRUE: the request counts as
  // dealt with.
  if (sv.endLineEdit && !sv.endLineEdit(TRUE)) return TRUE;
  if (!AttrMenuOwner() || !item) return FALSE;
  AttrPopupState& s = AttrPopup();
  HWND notify = s.notify;
  if (sv.resetUpdateRange) sv.resetUpdateRange();
  OutlSelectItemIn(outline, item, TRUE, TRUE, TRUE, 1);
  if (refresh && sv.refreshOutline) sv.refreshOutline(0);
  AttrMenuPrepare(outline, item);
  s.notify = notify;
  if (outline != OutlApplicationIndex()) {
    HWND window = OutlCall(outline, ItemWindow, item);
    // Outside the application outline the design window is told first, and a zero answer calls the
    // popup off.
    if (!AttrSendDesignNotify(kDesignPopupOpening, window, static_cast<LPARAM>(item))) {
      AttrMenuForget();
      return FALSE;
    }
  }
  s.popup = AttrMenuBuild(item);
  if (!s.popup) {
    AttrMenuForget();
    return FALSE;
  }
  POINT at = PopupPoint(trackFlags);
  RepaintLine();
  filterHook = SetWindowsHookEx(WH_MSGFILTER, AttrMenuFilterHook, 0, 0);
  TrackPopupMenu(s.popup, trackFlags & 0x0E, at.x, at.y, 0, ownerWindow, nullptr);
  DeliverPending();
  // Copied out because AttrMenuForget zeroes both, and the line is repainted after it.
  HITEM shown = s.item;
  WORD shownOutline = s.outline;
  AttrMenuForget();
  if (sv.repaintItemLine && shown) sv.repaintItemLine(shownOutline, shown);
  if (filterHook) UnhookWindowsHookEx(filterHook);
  filterHook = 0;
  // The click that closed the popup does not act on the form below.
  MSG m;
  // The click is first looked at without being removed, and taken from the queue only if its
  // window belongs to an item; clicks on other windows stay.
  if (PeekMessage(&m, 0, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE | PM_NOYIELD) && ItemWindowHasItem(m.hwnd))
    PeekMessage(&m, m.hwnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE | PM_NOYIELD);
  // Opens the requested window by a double click at its centre, with the cursor moved there to
  // match: a 200 by 100 client area gets it at (100, 50). The request is cleared first, so it acts
  // once.
  if (HWND again = s.reopenWindow) {
    s.reopenWindow = 0;
    if (IsWindow(again)) {
      RECT r;
      GetClientRect(again, &r);
      POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      POINT screen = centre;
      ClientToScreen(again, &screen);
      SetCursorPos(screen.x, screen.y);
      PostMessage(again, WM_LBUTTONDBLCLK, 0, MAKELPARAM(centre.x, centre.y));
    }
  }
  return TRUE;
}

// With a mouse button still down the popup is put off: the owner window takes the capture, and its
// button-up message calls RunPending. TRUE then means scheduled, not shown.
BOOL OedPopupMenuTrack(WORD outline, HITEM item, HWND notify, UINT trackFlags) {
  AttrPopupState& s = AttrPopup();
  s.notify = notify;
  if (!ButtonDown()) return OedPopupMenuRun(outline, item, trackFlags, FALSE);
  if (!AttrMenuOwner()) return FALSE;
  SetCapture(ownerWindow);
  s.pending = TRUE;
  s.pendingWindow = 0;
  s.pendingOutline = outline;
  s.pendingItem = item;
  s.pendingFlags = trackFlags;
  return TRUE;
}

BOOL OedPopupMenuForWindow(HWND window, UINT trackFlags) {
  const AttrShellServices& sv = AttrServices();
  if (sv.isClassEditorWindow && sv.isClassEditorWindow(window)) return TRUE;
  if (sv.endLineEdit && !sv.endLineEdit(TRUE)) return TRUE;
  HITEM item = ItemOfWindowResolved(window);
  WORD outline = OutlOfWindow(window);
  if (!item) return FALSE;
  // The item is brought into view only if its outline is the current one.
  if (outline == OutlCurrentIndex() && sv.showItem) sv.showItem(item);
  return OedPopupMenuRun(outline, item, trackFlags, TRUE);
}

// Puts off the popup as OedPopupMenuTrack does, but keeps the window, so the item is looked up at
// the release and not now.
void OedPopupMenuButtonUp(HWND window, int trackFlags) {
  if (!ButtonDown()) {
    OedPopupMenuForWindow(window, static_cast<UINT>(trackFlags));
    return;
  }
  if (!AttrMenuOwner()) return;
  AttrPopupState& s = AttrPopup();
  SetCapture(ownerWindow);
  s.pending = TRUE;
  s.pendingWindow = window;
  s.pendingFlags = static_cast<UINT>(trackFlags);
}

// The posted Escape is taken up by the menu loop, so the level is still open when this returns.
void AttrMenuCloseLevel() {
  PostMessage(AttrMenuOwner(), WM_KEYDOWN, VK_ESCAPE, 0);
  AttrPopup().selected = 0;
}

void AttrMenuRepaintPopups(BOOL) {
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (GetClassWord(w, GCW_ATOM) == MENU_POPUP_CLASS_ATOM && IsWindowVisible(w)) InvalidateRect(w, nullptr, TRUE);
}

void AttrMenuNotifyChanged(WORD outline, HITEM item, WORD type) {
  if (outline == OutlApplicationIndex()) return;
  WORD own = OutlCall(outline, ItemGetType, item);
  // A change to the item itself is reported as type 0: either kOwnTypeProperty or a type equal to
  // the item's own.
  WPARAM w = type == kOwnTypeProperty || type == own ? 0 : type;
  AttrSendDesignNotify(kDesignAttrChanged, w, static_cast<LPARAM>(item));
}

// Window procedure of the popup's owner. While the menu is up it draws entries and keeps the
// selection that the hook reads; it also carries out posted commands and starts popups that waited
// for a button release.
LRESULT OEDDIALOGMENUWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AttrPopupState& s = AttrPopup();
  switch (message) {
    case WM_NCCREATE: ownerWindow = hwnd; break;
    case WM_DESTROY:
      AttrMenuClearCustomCmds();
      if (ownerWindow == hwnd) ownerWindow = 0;
      break;
    case WM_MEASUREITEM:
    case WM_DRAWITEM: return AttrMenuOwnerDraw(message, lParam);
    case WM_COMMAND:
      if (!s.selectedGrey) AttrMenuCommand(wParam);
      if (lParam) s.selected = 0;
      return 0;
    case WM_INITMENU:
      s.selected = 0;
      s.topPopup = TopPopupWindow();
      return 0;
    case WM_INITMENUPOPUP: {
      HMENU popup = static_cast<HMENU>(wParam);
      UINT first = GetMenuItemID(popup, 0);
      // The first entry starts out selected. 0xFFFF is no command id but the answer for an entry
      // that opens a submenu, so nothing is selected then.
      s.selected = first == 0xFFFF ? 0 : first;
      return 0;
    }
    case WM_MENUSELECT: {
      UINT flags = LOWORD(static_cast<DWORD>(lParam));
      // A message without a menu handle reports that the menu has closed; skipping it keeps the
      // last selection.
      if (!HIWORD(static_cast<DWORD>(lParam))) return 0;
      if (flags & MF_GRAYED) {
        s.selectedGrey = TRUE;
      } else {
        s.selectedGrey = FALSE;
        // For an entry that opens a submenu wParam is no command id, so nothing is selected. A
        // greyed entry leaves the old id and only sets the flag that blocks commands.
        s.selected = (flags & MF_POPUP) ? 0 : wParam;
      }
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: RunPending(); return 0;
    case WM_EXITMENULOOP:
      if (s.popup && IsMenu(s.popup)) DestroyMenu(s.popup);
      if (s.verbs && IsMenu(s.verbs)) DestroyMenu(s.verbs);
      s.popup = s.verbs = 0;
      return 0;
    case kStoreText: {
      AttrMenuRow* row = &AttrMenuTable[LOWORD(static_cast<DWORD>(lParam))];
      AttrSetFromText(HIWORD(static_cast<DWORD>(lParam)), row->attrItem, row->type, static_cast<HLOCAL>(wParam));
      return 0;
    }
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
