/*
 * Finds the relatives of a window in nested containers, shows, enables and raises items according
 * to their kind, and keeps the designer's state. That state (tool, flag bits, pending field,
 * in-place edit, selection rectangle) sits in file-level variables, so the whole layer shares one
 * of each. A stored window may be destroyed at any time, so the getters of stored handles pass
 * them through Live and answer 0 for a dead one. Table columns, type 13, are shown and enabled by
 * messages instead of the usual window calls. A selection is cleared, grown window by window, and
 * then scrolled into view by WndSelectionToHost.
 */
#include "windows/containers.h"

#include "platform/kernel/global_memory.h"
#include "platform/kernel/local_heap.h"
#include "platform/user/controls.h"
#include "windows/geometry.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"
#include "windows/window_lists.h"
#include "windows/windows.h"

namespace {
// Tool 23 is the pointer. It lies outside the selectable range of 1 to 22, so unlocking has
// nothing to reset while it is current.
WORD designTool = 23, designSub = 0, columnSub = 0;
BOOL columnTool = FALSE;
WORD globalFlags = 0;
HWND pendingField = 0;
LONG pendingValue = 0;
HWND inPlaceEdit = 0, inPlaceObject = 0;
// An empty rectangle stands for no selection.
RECT selectionRect{0, 0, 0, 0};
// The table window's message that scrolls a row and column into view.
constexpr UINT kTableScrollIntoView = 1051;

HWND Live(HWND w) { return w && IsWindow(w) ? w : 0; }
}  // namespace

HWND WndGetClientChild(HWND window) { return Live(window) ? GetDlgItem(window, WND_CLIENT_CHILD_ID) : 0; }

// A client child sits directly in its frame; for other windows a client window is taken to lie
// between, so the frame is the grandparent.
HWND WndGetContainerFrame(HWND window) {
  HWND parent = Live(window) ? GetParent(window) : 0;
  if (!parent) return 0;
  return WndIsClientChild(window) ? parent : GetParent(parent);
}

HWND WndGetActiveMdiChild(HWND mdi) {
  HWND client = WndGetClientChild(mdi);
  if (!client) return 0;
  return Live(static_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)));
}

BOOL WndIsActiveMdiChild(HWND window) {
  HWND parent = Live(window) ? GetParent(window) : 0;
  return parent && static_cast<HWND>(SendMessage(parent, WM_MDIGETACTIVE, 0, 0)) == window;
}

// A form that is a frame's client child does not count, because the frame stands for it.
BOOL WndIsTopLevelDesignWindow(HWND window) {
  if (!WndIsTopLevelItem(window) || WndIsRunMode(window)) return FALSE;
  WORD t = WndGetItemType(window);
  if (t == 19 || t == 403) return TRUE;
  return WndIsFormClass(window) && !WndIsClientChild(window);
}

// Finds the form that a top-level design window stands for: the active child of an MDI window, the
// client child of a type 403 frame if that is a form, or the form itself. The answer is 0 when
// there is none.
HWND WndGetTabOrderTarget(HWND window) {
  if (!WndIsTopLevelDesignWindow(window)) return 0;
  WORD t = WndGetItemType(window);
  if (t == 19) return WndGetActiveMdiChild(window);
  if (t == 403) {
    HWND client = WndGetClientChild(window);
    return WndIsFormClass(client) ? client : 0;
  }
  return window;
}

void WndBringItemToTop(HWND window) {
  if (!Live(window)) return;
  if (WndIsMdiChildItem(window)) {
    // The grandparent is the MDI frame, past the client window. It is raised first, then the child
    // among its siblings.
    BringWindowToTop(GetParent(GetParent(window)));
    BringWindowToTop(window);
  } else if (WndIsClientChild(window)) {
    // The recursion matters because the frame may itself be an MDI child, which needs both of its
    // levels raised.
    WndBringItemToTop(GetParent(window));
  } else {
    BringWindowToTop(window);
  }
}

BOOL WndShowItem(HWND window, int show) {
  if (!Live(window)) return FALSE;
  // The focus is given up before hiding, so that a hidden window does not go on taking the
  // keyboard.
  if (GetFocus() == window && !show) SetFocus(0);
  WORD type = WndGetItemType(window);
  if (type == 15 && !show) SendMessage(window, 1039, 0, 0);
  if (type == 13) {
    // The old state is read before it is changed. In these two messages 1 selects visibility, and
    // 2 selects the enabled state in the functions below.
    BOOL was = static_cast<BOOL>(SendMessage(window, 1073, 1, 0));
    SendMessage(window, 1074, show != 0, 1);
    return was;
  }
  BOOL was = IsWindowVisible(window);
  if (!WndIsMdiChildItem(window)) {
    ShowWindow(window, show);
    return was;
  }
  HWND client = GetParent(window);
  // This must be read before ShowWindow, since hiding the window can change which child is active.
  bool wasActive = WndIsActiveMdiChild(window);
  ShowWindow(window, show);
  // The MDI client is told only of a real change: showing a visible child again neither activates
  // it nor refreshes the menu.
  if (was != IsWindowVisible(window)) {
    if (!show && wasActive) SendMessage(client, WM_MDINEXT, window, 1);
    if (show) SendMessage(client, WM_MDIACTIVATE, window, 0);
    HWND frame = GetParent(client);
    if (frame && GetMenu(frame)) SendMessage(client, WM_MDISETMENU, 1, 0);
  }
  return was;
}

BOOL WndEnableItem(HWND window, BOOL enable) {
  if (!Live(window)) return FALSE;
  if (WndGetItemType(window) == 13) return static_cast<BOOL>(SendMessage(window, 1074, enable, 2));
  // EnableWindow answers whether the window was disabled before, not whether the call worked.
  return EnableWindow(window, enable);
}

BOOL WndIsItemEnabled(HWND window) {
  if (!Live(window)) return FALSE;
  if (WndGetItemType(window) == 13) return static_cast<BOOL>(SendMessage(window, 1073, 2, 0));
  return IsWindowEnabled(window);
}

// Looks at direct children only, in z-order, and takes the first that is a tab stop, visible and
// enabled.
HWND WndFindFirstTabStop(HWND window) {
  for (HWND c = Live(window) ? GetWindow(window, GW_CHILD) : 0; c; c = GetWindow(c, GW_HWNDNEXT)) {
    LONG style = GetWindowLong(c, GWL_STYLE);
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return c;
  }
  return 0;
}

// Makes a window lay itself out again at its present size. An iconic window gets no message, and
// its style is returned instead. The client rectangle starts at 0, 0, so right and bottom are the
// width and height.
LRESULT WndResendSize(HWND window) {
  if (IsIconic(window)) return GetWindowLong(window, GWL_STYLE);
  RECT r;
  GetClientRect(window, &r);
  return SendMessage(window, WM_SIZE, (GetWindowLong(window, GWL_STYLE) & WS_MAXIMIZE) ? 2 : 0,
                     MAKELPARAM(r.right, r.bottom));
}

WORD WndGetDesignToolType() { return designTool; }
WORD WndGetEffectiveDesignTool() { return columnTool ? 13 : designTool; }
// Answers the sub value and not the tool type, which comes from WndGetEffectiveDesignTool.
DWORD WndGetDesignTool() { return columnTool ? columnSub : designSub; }

void WndSetDesignTool(WORD tool, WORD sub, BOOL column, WORD colSub) {
  designTool = tool;
  designSub = sub;
  columnTool = column;
  columnSub = colSub;
}

void WndSetGlobalFlags(WORD bits, BOOL set) {
  bits &= 3;
  // Flags of 3 with bit 1 cleared become 2; if tool 4 was current then, the next step replaces it
  // with 23.
  globalFlags = static_cast<WORD>(set ? globalFlags | bits : globalFlags & ~bits);
  // Unlocking the drawing tool goes back to the pointer.
  if (!set && (bits & 1) && WndIsDesignToolSelectable(designTool)) WndSetDesignTool(23, 0, FALSE, 0);
}

BOOL WndTestGlobalFlags(WORD bits) { return (globalFlags & bits & 3) != 0; }

void WndResetDesignState() {
  globalFlags = 0;
  WndSetDesignTool(23, 0, FALSE, 0);
}
BOOL WndIsObjectTool(WORD type) { return type >= 1 && type <= 25; }
BOOL WndIsDesignToolSelectable(WORD type) { return type >= 1 && type <= 22; }

WORD WndGetTabOrderState(HWND window) {
  return WndIsTopLevelDesignWindow(window) ? WndGetPropWord(window, WND_FIX_TAB_ORDER) : 0;
}
WORD WndIsTopLevelEditable(HWND window) { return WndGetTabOrderState(window); }

// Climbs to the top-level window that holds the tab order word: the parent for a client child, the
// grandparent for an MDI child, which must also be the active one. The answer is that word itself,
// so test it for nonzero and not against TRUE.
WORD WndIsFormEditable(HWND window) {
  if (!WndIsFormClass(window)) return 0;
  if (WndIsClientChild(window)) return WndIsTopLevelEditable(GetParent(window));
  if (WndIsMdiChildItem(window))
    return WndIsActiveMdiChild(window) ? WndIsTopLevelEditable(GetParent(GetParent(window))) : 0;
  return WndIsTopLevelEditable(window);
}

WORD WndCanDesignForm(HWND window) {
  if (!WndIsFormClass(window)) return 0;
  if (WndIsMdiChildItem(window) && !WndIsActiveMdiChild(window)) return 0;
  return WndIsFormEditable(window);
}

HWND WndGetPendingField(LONG* value) {
  // The value is written even when the field has been destroyed, so it means something only if the
  // returned handle is not 0.
  if (value) *value = pendingValue;
  return Live(pendingField);
}
void WndSetPendingField(HWND field, LONG value) {
  pendingField = field;
  pendingValue = value;
}
void WndClearPendingField() { WndSetPendingField(0, 0); }
HWND WndGetInPlaceEdit() { return Live(inPlaceEdit); }
// The object counts only while its edit lives, so a handle left over from a finished edit is not
// reported.
HWND WndGetInPlaceObject() { return Live(inPlaceEdit) ? Live(inPlaceObject) : 0; }
void WndSetInPlaceEdit(HWND edit, HWND object) {
  inPlaceEdit = edit;
  inPlaceObject = object;
}

void WndClearSelectionRect() {
  selectionRect = RECT{0, 0, 0, 0};
  // The column list goes with the rectangle, because WndSelectionToHost looks at the list first
  // and a leftover column would win.
  WndListClear(WndSelectionList());
}

void WndAddToSelectionRect(HWND window) {
  if (!Live(window) || WndIsTopLevelItem(window)) return;
  // A column is represented by the rectangle of its whole table.
  HWND shown = WndGetItemType(window) == 13 ? GetParent(window) : window;
  RECT r;
  GetWindowRect(shown, &r);
  // The first window replaces the empty rectangle, and later ones widen it: (10,10,50,30) and
  // (40,20,90,60) give (10,10,90,60).
  if (IsRectEmpty(&selectionRect)) selectionRect = r;
  else if (!IsRectEmpty(&r)) UnionRect(&selectionRect, &selectionRect, &r);
}

void WndGetSelectionRect(RECT* out) {
  if (out) *out = selectionRect;
}

BOOL WndSelectionToHost(HWND window) {
  if (!Live(window) || !WndIsOwnWindow(window)) return FALSE;
  if (WndIsRunMode(window)) return TRUE;
  HWND target = window;
  WndList* list = WndSelectionList();
  if (HWND column = list ? WndListGet(list, 1) : 0) {
    // The last selected column is brought into its table's view; a child
    // table's form then scrolls to the selection.
    HWND table = GetParent(column);
    if (!table) return TRUE;
    SendMessage(table, kTableScrollIntoView, 0, MAKELPARAM(0xFFFF, column));
    // Only a child table goes on, with its form as the window to scroll; for other tables the
    // column's own scroll is enough.
    if (WndGetItemType(table) != 3 || !GetParent(table)) return TRUE;
    target = GetParent(table);
  }
  if (IsRectEmpty(&selectionRect)) return TRUE;
  // ScreenToClient converts in place, so a copy keeps the stored rectangle in screen coordinates.
  // Each corner is two neighbouring fields of the RECT and can be passed as a POINT.
  RECT r = selectionRect;
  ScreenToClient(target, reinterpret_cast<POINT*>(&r.left));
  ScreenToClient(target, reinterpret_cast<POINT*>(&r.right));
  POINT units{0, 0};
  WndGetScrollUnits(target, &units);
  WndEnsureVisible(target, r.left, r.top, r.right, r.bottom, 0, 0, WS_HSCROLL | WS_VSCROLL, units.x, units.y);
  return TRUE;
}

BOOL WndGetToolBarBorder(HWND window, POINT* pair) {
  if (!(WndGetPropWord(window, WND_FIX_FORM_FLAGS) & 1024)) return FALSE;
  pair->x = 2 * wndSys.cxBorder;
  pair->y = 2 * wndSys.cyBorder;
  return TRUE;
}

BOOL WndSetGridSize(HWND form, int width, int height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  // The sizes are stored less 2, so a property of 0 reads as a grid of 2 by 2. A size of 8 by 1 is
  // stored as 6 and -1.
  LONG value = MAKELONG(width - 2, height - 2);
  if (WndGetPropLong(form, WND_FIX_GRID_SIZE) != value) {
    WndSetPropLong(form, WND_FIX_GRID_SIZE, value);
    if (WndGetPropWord(form, WND_FIX_FORM_FLAGS) & WND_FF_GRID) InvalidateRect(form, nullptr, TRUE);
  }
  return TRUE;
}

void WndGetGridSize(HWND form, POINT* pair) {
  DWORD v = static_cast<DWORD>(WndGetPropLong(form, WND_FIX_GRID_SIZE));
  // The cast to SHORT restores the sign: a stored 0xFFFF is -1 and reads back as 1, where an
  // unsigned word would give 65537.
  pair->x = static_cast<SHORT>(LOWORD(v)) + 2;
  pair->y = static_cast<SHORT>(HIWORD(v)) + 2;
}

BOOL WndHasInsetEditRect(HWND window) {
  // The rectangle starts zeroed, so a window that does not answer the message counts as not inset.
  RECT r{};
  SendMessage(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  return r.top != 0;
}

BOOL WndHas3dBorder(HWND window, WORD type) {
  switch (type) {
    case 3: case 14: case 15: case 21: return TRUE;
    case 4: case 5: return WndHasInsetEditRect(window);
    case 22: return WndTestCustomFlags(window, 2);
    default: return FALSE;
  }
}

namespace {
bool IsRadioLike(HWND button, WORD type) {
  // An option button acts as a radio button unless the low four bits of its style are 2, the same
  // test that AlreadyOn makes.
  if (type == 20) return (SendMessage(button, 1606, 0, 0) & 0xF) != 2;
  return type == 7;
}
}  // namespace

// Answers TRUE only when the state changed. A radio button can only be turned on here, since its
// group turns it off; -1 counts as on for it, but flips other buttons.
BOOL WndSetRadioCheck(HWND button, int check) {
  WORD type = WndGetItemType(button);
  if (IsRadioLike(button, type)) {
    if (!check || SendMessage(button, BM_GETCHECK, 0, 0)) return FALSE;
    HWND first = button;
    // Walks back to the sibling that starts the group, or to the first sibling if none is marked.
    // With A and D marked among A, B, C, D, checking C clears A and B and leaves D alone.
    while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
      HWND prev = GetWindow(first, GW_HWNDPREV);
      if (!prev) break;
      first = prev;
    }
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (w != first && (GetWindowLong(w, GWL_STYLE) & WS_GROUP)) break;
      SendMessage(w, BM_SETCHECK, w == button, 0);
    }
    return TRUE;
  }
  int now = static_cast<int>(SendMessage(button, BM_GETCHECK, 0, 0));
  int want = check == -1 ? !now : check;
  if (want == now) return FALSE;
  SendMessage(button, BM_SETCHECK, want, 0);
  return TRUE;
}

BOOL WndNeedsClickEvent(HWND button) {
  return !(IsRadioLike(button, WndGetItemType(button)) && SendMessage(button, BM_GETCHECK, 0, 0));
}

BOOL WndFlushMessages(HWND window, UINT first, UINT last) {
  // PeekMessage cannot remove a WM_PAINT while the window has an invalid area, so the area is
  // validated first.
  if (window) ValidateRect(window, nullptr);
  MSG msg;
  int removed = 0;
  while (PeekMessage(&msg, window, first, last, PM_REMOVE | PM_NOYIELD)) {
    // TRUE means the loop gave up, at a paint message or at the 1001st removed one, so messages
    // may remain. FALSE means the range is empty.
    if (msg.message == WM_PAINT || ++removed > 1000) return TRUE;
  }
  return FALSE;
}

LONG WndCallHost(HWND window, WORD code, WORD a, WORD b, WORD c, WORD d) {
  auto f = reinterpret_cast<HostEventProc>(WndGetHostCallback(14));
  if (!f) return 0;
  // For codes 1 and 2 the host is given the top-level item in place of the window passed in.
  if (code == 1 || code == 2) window = WndGetTopLevelItem(window);
  return f(window, code, a, b, c, d);
}

LONG WndItemEvent(HWND window, WORD code, WORD word, LONG value) {
  auto f = reinterpret_cast<HostItemEventProc>(WndGetHostCallback(32));
  return f ? f(window, code, word, value) : 0;
}

// ComboSelectedText uses LocalLock and LocalFree on the result, so the host's allocator has to
// hand out real local heap handles.
HLOCAL WndLocalAlloc(UINT flags, UINT size) {
  auto f = reinterpret_cast<HostLocalAllocProc>(WndGetHostCallback(17));
  return f ? f(flags, size) : LocalAlloc(flags, size);
}

HGLOBAL WndGlobalAlloc(UINT flags, DWORD size) {
  auto f = reinterpret_cast<HostGlobalAllocProc>(WndGetHostCallback(19));
  return f ? f(flags, size) : GlobalAlloc(flags, size);
}

void WndClearLong(HWND, LONG* value) {
  if (value) *value = 0;
}
