/*
 * Runs one drag at a time and reports its steps to a host callback. FedDragDetect holds back a
 * left press and starts a timer; when that fires with the mouse still in place, FedDragStart gives
 * the capture to the nearest container, and FedDragTrack then turns that container's mouse
 * messages into moves, a drop and the end. The press still undecided lives in pending, the running
 * drag in drag, and a non-zero drag.source is what says that a drag runs. The host may end the
 * drag from inside a callback, so drag.source is tested again after such calls.
 */
#include "designer/drag_drop.h"

#include <cstdlib>

#include "designer/run_cursor.h"
#include "platform/user/controls.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"

namespace {

enum : WORD { kStart = 1, kEnter = 2, kMove = 3, kExit = 4, kDrop = 5, kCanAutoStart = 6, kEnd = 7 };

// One drag for the program.
struct DragState {
  HWND source = 0;
  POINT sourcePoint{};
  HWND target = 0;
  POINT targetPoint{};
  HWND holder = 0;  // the container holding the mouse
  BOOL dropAllowed = FALSE;
  BOOL stopping = FALSE;
  LONG data = 0;
} drag;

// Automatic detection: the press held until the timer decides.
struct Pending {
  HWND window = 0;
  HWND object = 0;
  POINT press{};
  HWND replaying = 0;
} pending;

// Without a callback the answer is FALSE, so kCanAutoStart refuses and presses are not held back.
// The point travels as two 16-bit words.
BOOL Host(WORD code, HWND source, POINT point, HWND target) {
  auto host = reinterpret_cast<HostDragDropProc>(WndGetHostCallback(42));
  return host ? host(code, source, MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)), target) : FALSE;
}

// The casts to short keep the sign, since a captured mouse can be left of or above the window: a
// low word of 0xFFFB is -5, not 65531.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// The tolerance is two border widths each way. With a border of 1 pixel, a move of 2 pixels is
// still near and one of 3 is not.
bool Near(POINT a, POINT b) {
  return std::abs(a.x - b.x) <= 2 * GetSystemMetrics(SM_CXBORDER) &&
         std::abs(a.y - b.y) <= 2 * GetSystemMetrics(SM_CYBORDER);
}

void ClearPending() {
  if (pending.window && IsWindow(pending.window)) KillTimer(pending.window, FED_DRAG_TIMER);
  pending.window = pending.object = 0;
}

// The held press reaches the control as an ordinary one.
void Replay(HWND window, POINT press) {
  // While this is set, FedDragDetect lets the press through to the window; otherwise it would hold
  // the same press again and start a new timer.
  pending.replaying = window;
  SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
  pending.replaying = 0;
}

bool ButtonDown() { return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 || GetKeyState(VK_MBUTTON) < 0; }

// The item of a list under a point: the first whose rectangle ends below it.
int ListItemAt(HWND list, POINT p) {
  int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)); i >= 0 && i < count; ++i) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    // A point above the top of the first item found belongs to no item and gives -1.
    if (r.bottom > p.y) return r.top <= p.y ? i : -1;
  }
  return -1;
}

HWND NearestContainer(HWND window) {
  for (HWND w = window; w; w = GetParent(w))
    if (WndIsOwnWindow(w) && WndIsWindowContainer(w)) return w;
  return 0;
}

void Enter(HWND target) {
  // Another program's window takes no drop; the application may change that.
  drag.dropAllowed = WndIsOwnWindow(target) || (GetParent(target) && WndIsOwnWindow(GetParent(target)));
  Host(kEnter, drag.source, drag.sourcePoint, target);
}

void MoveTo(POINT screen) {
  HWND under = WindowFromPoint(screen);
  POINT local = screen;
  if (under) ScreenToClient(under, &local);
  HWND previous = drag.target;
  // The new target is stored before the host is called, so FedDragGetTarget already names it
  // during the exit call for the previous window. As FedDragStart makes the source the first
  // target, moving over the source sends kMove without a kEnter.
  drag.target = under;
  drag.targetPoint = local;
  if (previous) {
    if (previous == under)
      Host(kMove, drag.source, drag.sourcePoint, under);
    else
      Host(kExit, drag.source, drag.sourcePoint, previous);
  }
  if (under && under != previous) Enter(under);
  if (drag.source) FedSetItemCursor(drag.source);
}

}  // namespace

BOOL FedDragDetect(LRESULT* result, HWND object, HWND window, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      // A replayed press must reach the control, and a press during a running drag starts no
      // second detection.
      if (window == pending.replaying || drag.source) return FALSE;
      POINT p = PointOf(lParam);
      if (!Host(kCanAutoStart, object, p, 0)) return FALSE;
      ClearPending();
      pending.window = window;
      pending.object = object;
      pending.press = p;
      SetTimer(window, FED_DRAG_TIMER, GetDoubleClickTime(), FEDDRAGDROPTIMERPROC);
      *result = 0;
      return TRUE;
    }
    case WM_MOUSEMOVE:
      // Moving away before the timer fires means an ordinary mouse action such as selecting text.
      // The press is replayed first, then FALSE lets the move follow it.
      if (window != pending.window || Near(PointOf(lParam), pending.press)) return FALSE;
      {
        POINT press = pending.press;
        ClearPending();
        if (GetKeyState(VK_LBUTTON) < 0) Replay(window, press);
      }
      return FALSE;
    case WM_LBUTTONUP:
      if (window != pending.window) return FALSE;
      {
        POINT press = pending.press;
        ClearPending();
        // The button came up before the timer: the control now gets its press, and FALSE lets the
        // release follow, so it sees a normal click.
        Replay(window, press);
      }
      return FALSE;
    case WM_DESTROY:
      if (window == pending.window) ClearPending();
      return FALSE;
    default: return FALSE;
  }
}

void FEDDRAGDROPTIMERPROC(HWND window, UINT, UINT id, DWORD) {
  if (id != FED_DRAG_TIMER || window != pending.window) return;
  HWND object = pending.object;
  POINT press = pending.press;
  ClearPending();
  if (GetKeyState(VK_LBUTTON) >= 0) return;
  POINT now;
  GetCursorPos(&now);
  ScreenToClient(window, &now);
  if (!Near(now, press)) {
    Replay(window, press);
    return;
  }
  // The list never saw the held press, so the item under it is selected by hand before the drag
  // starts. Multiple-selection lists keep their selection.
  if (WndIsListBoxClass(window) && !WndIsMultiSelList(window)) {
    int item = ListItemAt(window, press);
    if (item >= 0) WndSendItemMessage(window, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
  } else if (WndIsComboBoxClass(object)) {
    // With the list dropped down, the item under the mouse is chosen. The point goes through
    // screen coordinates because it was taken relative to another window.
    HWND list = WndGetLinkedWindow(object);
    if (list && IsWindowVisible(list)) {
      POINT screen = now;
      ClientToScreen(window, &screen);
      RECT lr;
      GetWindowRect(list, &lr);
      if (screen.x >= lr.left && screen.x < lr.right && screen.y >= lr.top && screen.y < lr.bottom) {
        ScreenToClient(list, &screen);
        int item = ListItemAt(list, screen);
        if (item >= 0) WndSendItemMessage(object, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
      }
    }
  }
  // The press is relative to the window that got it, while FedDragStart wants the object's client
  // coordinates; the two differ for a child inside the object.
  if (window != object) MapWindowPoints(window, object, &press, 1);
  FedDragStart(object, press);
}

BOOL FedDragStart(HWND object, POINT point) {
  if (!object || !IsWindow(object) || !WndIsOwnWindow(object) || !ButtonDown() || drag.source) return FALSE;
  HWND holder = NearestContainer(object);
  if (!holder) return TRUE;
  // The fresh record also zeroes the data long, so a value set before the start is lost; it can be
  // attached from the kStart call onwards.
  drag = DragState{};
  drag.source = drag.target = object;
  drag.sourcePoint = drag.targetPoint = point;
  drag.holder = holder;
  drag.dropAllowed = TRUE;
  SetCapture(holder);
  Host(kStart, object, point, 0);
  if (drag.source) FedSetItemCursor(drag.source);
  return TRUE;
}

BOOL FedDragStop() {
  if (!drag.source) return FALSE;
  // Set before kEnd is sent, so that during the call FedDragStopping answers TRUE and the source
  // can still be read. The record is wiped only afterwards.
  drag.stopping = TRUE;
  HWND source = drag.source;
  Host(kEnd, source, drag.sourcePoint, 0);
  if (GetCapture() == drag.holder) ReleaseCapture();
  drag = DragState{};
  return TRUE;
}

// The setting lasts until the mouse enters another window, where Enter works it out afresh.
BOOL FedDragSetDropAllowed(BOOL allowed) {
  if (!drag.source) return FALSE;
  drag.dropAllowed = allowed ? TRUE : FALSE;
  FedSetItemCursor(drag.source);
  return TRUE;
}

HWND FedDragGetSource(POINT* point) {
  if (point) *point = drag.sourcePoint;
  return drag.source;
}

HWND FedDragGetTarget(POINT* point) {
  if (!drag.source) return 0;
  if (point) *point = drag.targetPoint;
  return drag.target;
}

BOOL FedDragIsSource(HWND window) { return window && window == drag.source; }
BOOL FedDragActive() { return drag.source != 0; }
void FedDragSetData(LONG data) { drag.data = data; }
LONG FedDragGetData() { return drag.data; }
BOOL FedDragDropAllowed() { return drag.dropAllowed; }
BOOL FedDragStopping() { return drag.stopping; }

BOOL FedDragTrack(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!drag.source || window != drag.holder || GetCapture() != window) return FALSE;
  *result = 0;
  switch (message) {
    case WM_MOUSEMOVE: {
      POINT p = PointOf(lParam);
      ClientToScreen(window, &p);
      MoveTo(p);
      return TRUE;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      POINT p = PointOf(lParam);
      ClientToScreen(window, &p);
      // The release point is handled as a last move, so the drop goes to the window under the
      // mouse now and the host gets any exit and enter first.
      MoveTo(p);
      if (!drag.source) return TRUE;
      drag.stopping = TRUE;
      // kDrop is sent only over a window that allows it; the FedDragStop that follows sends kEnd
      // in either case.
      if (drag.dropAllowed && drag.target) Host(kDrop, drag.source, drag.sourcePoint, drag.target);
      FedDragStop();
      return TRUE;
    }
    case WM_CANCELMODE:
      FedDragStop();
      return TRUE;
    case WM_PARENTNOTIFY:
      // The source is being destroyed, so the drag ends here. FALSE still lets the container
      // handle the notification.
      if (LOWORD(wParam) == WM_DESTROY && static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))) == drag.source)
        FedDragStop();
      return FALSE;
    case WM_SETCURSOR:
      FedSetItemCursor(drag.source);
      *result = TRUE;
      return TRUE;
    default: return FALSE;
  }
}
