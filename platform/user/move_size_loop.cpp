// The system's move and size loops: a modal loop under the mouse capture
// that drags an outline and moves or sizes the window when the button goes
// up (or Enter is pressed); Escape leaves the window where it was.
#include "platform/user/nonclient.h"
#include "platform/user/user_internal.h"

#include <algorithm>

namespace tarn::user {

// Runs the modal loops that take over the message queue while the user drags a window or holds a
// caption button. move_size_loop turns pointer and arrow-key movement into an offset from the
// starting point, has track_rect make the outline from it, and calls SetWindowPos just once, at
// the end, if the drag was accepted. track_caption_button follows the pointer until the button is
// released and answers whether that happened over the same part of the frame. Both hold the mouse
// capture meanwhile and post a WM_QUIT they meet again.
void draw_drag_frame(const RECT& screen_rect, bool thick);

namespace {

// Edges of SC_SIZE + n: 1 left, 2 right, 3 top, 4 top left, 5 top right,
// 6 bottom, 7 bottom left, 8 bottom right.
bool edge_left(int e) { return e == 1 || e == 4 || e == 7; }
bool edge_right(int e) { return e == 2 || e == 5 || e == 8; }
bool edge_top(int e) { return e == 3 || e == 4 || e == 5; }
bool edge_bottom(int e) { return e == 6 || e == 7 || e == 8; }

// Works from the starting rectangle and the whole offset, not from the last outline, so a drag
// past a limit and back leaves no error behind. A move ignores the size limits.
RECT track_rect(const RECT& start, int edge, bool moving, int dx, int dy, const MINMAXINFO& mmi) {
  RECT r = start;
  if (moving) {
    r.left += dx; r.right += dx; r.top += dy; r.bottom += dy;
    return r;
  }
  int minx = mmi.ptMinTrackSize.x, miny = mmi.ptMinTrackSize.y;
  // The maximum is raised to at least the minimum, because std::clamp needs its bounds in order.
  int maxx = std::max<int>(minx, mmi.ptMaxTrackSize.x), maxy = std::max<int>(miny, mmi.ptMaxTrackSize.y);
  // The opposite edge stays put and the limits are measured from it: with left 100, right 300 and
  // a minimum width of 100, a dx of 150 asks for 250 but gets 200.
  if (edge_left(edge)) r.left = std::clamp(start.left + dx, start.right - maxx, start.right - minx);
  if (edge_right(edge)) r.right = std::clamp(start.right + dx, start.left + minx, start.left + maxx);
  if (edge_top(edge)) r.top = std::clamp(start.top + dy, start.bottom - maxy, start.bottom - miny);
  if (edge_bottom(edge)) r.bottom = std::clamp(start.bottom + dy, start.top + miny, start.top + maxy);
  return r;
}

}  // namespace

void move_size_loop(HWND hwnd, WPARAM cmd, POINT pt) {
  Window* w = get_window(hwnd);
  if (!w) return;
  // The low four bits say how the command was started, so they are masked off: 0xF012 is SC_MOVE
  // by mouse, 0xF002 is SC_SIZE on the right edge.
  bool moving = (cmd & 0xFFF0) == SC_MOVE;
  int sub = cmd & 0x000F;
  if (!moving && (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
  if (moving && (w->style & WS_MAXIMIZE)) return;
  int edge = moving ? 0 : sub;
  bool by_mouse = moving ? sub == (SC_DRAGMOVE & 0xF) : sub != 0;
  MINMAXINFO mmi;
  minmax_info(hwnd, mmi);
  // Fetched again in case the window went while its limits were being asked for.
  if (!(w = get_window(hwnd))) return;

  RECT start_screen = window_rect_screen(*w);
  RECT start_parent = w->wnd;
  POINT origin = pt;
  if (!by_mouse) {
    // From the keyboard: the pointer goes to the middle of the window (or
    // of the caption when moving) and the arrow keys drag it.
    origin = POINT{(start_screen.left + start_screen.right) / 2,
                   moving ? start_screen.top + GetSystemMetrics(SM_CYCAPTION) / 2
                          : (start_screen.top + start_screen.bottom) / 2};
    SetCursorPos(origin.x, origin.y);
  }
  bool thick = (w->style & WS_THICKFRAME) != 0;
  RECT cur = start_screen;
  HWND old_capture = SetCapture(hwnd);
  (void)old_capture;
  // Each outline is drawn once to show it and again to take it off, so every call needs its
  // partner with the same rectangle and thickness.
  draw_drag_frame(cur, thick);
  bool accept = false, done = false;
  POINT last = origin;
  while (!done) {
    MSG m;
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      wait_for_message();
      if (!anything_waiting()) break;  // nothing will come: leave as cancelled
      continue;
    }
    if (CallMsgFilter(&m, moving ? MSGF_MOVE : MSGF_SIZE)) continue;
    // The filter or a message dispatched earlier may have destroyed the window.
    if (!IsWindow(hwnd)) break;
    POINT p = last;
    bool moved = false;
    switch (m.message) {
      case WM_MOUSEMOVE:
        p = m.pt;
        moved = true;
        break;
      case WM_LBUTTONUP:
        p = m.pt;
        moved = true;
        accept = done = true;
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        switch (m.wParam) {
          case VK_RETURN: accept = done = true; break;
          case VK_ESCAPE: done = true; break;
          case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: {
            int step = 8;
            // Sizing from the keyboard starts without an edge: the first arrow only picks one, and
            // later arrows move it by 8 pixels each.
            if (!moving && edge == 0) {
              edge = m.wParam == VK_LEFT ? 1 : m.wParam == VK_RIGHT ? 2 : m.wParam == VK_UP ? 3 : 6;
            } else {
              if (m.wParam == VK_LEFT) p.x -= step;
              if (m.wParam == VK_RIGHT) p.x += step;
              if (m.wParam == VK_UP) p.y -= step;
              if (m.wParam == VK_DOWN) p.y += step;
              moved = true;
            }
            break;
          }
          default: break;
        }
        break;
      case WM_QUIT:
        // The quit has been taken off the queue here, so it is posted again for the program's own
        // loop to end on.
        PostQuitMessage(static_cast<int>(m.wParam));
        done = true;
        break;
      case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_LBUTTONDOWN: case WM_KEYUP: case WM_SYSKEYUP: case WM_CHAR:
      case WM_SYSCHAR:
        break;
      default:
        TranslateMessage(&m);
        DispatchMessage(&m);
        break;
    }
    if (moved) {
      last = p;
      RECT next = track_rect(start_screen, edge, moving, p.x - origin.x, p.y - origin.y, mmi);
      if (next.left != cur.left || next.top != cur.top || next.right != cur.right || next.bottom != cur.bottom) {
        draw_drag_frame(cur, thick);
        cur = next;
        draw_drag_frame(cur, thick);
      }
    }
  }
  draw_drag_frame(cur, thick);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!accept || !IsWindow(hwnd)) return;
  // The outline is in screen coordinates but SetWindowPos gets coordinates of the parent, so only
  // the offset carries over: an outline going from 100 to 130 takes a window at 20 in its parent
  // to 50.
  int dx = cur.left - start_screen.left, dy = cur.top - start_screen.top;
  int cw = cur.right - cur.left, ch = cur.bottom - cur.top;
  if (moving)
    SetWindowPos(hwnd, 0, start_parent.left + dx, start_parent.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else
    SetWindowPos(hwnd, 0, start_parent.left + dx, start_parent.top + dy, cw, ch, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool track_caption_button(HWND hwnd, int hit) {
  SetCapture(hwnd);
  bool over = true;
  bool result = false;
  for (;;) {
    MSG m;
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      wait_for_message();
      if (!anything_waiting()) break;
      continue;
    }
    if (!IsWindow(hwnd)) return false;
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      Window* w = get_window(hwnd);
      // Judged afresh at each mouse message, so sliding off the button and back before the release
      // still counts as a press.
      over = w && nc_hit_test(*w, m.pt) == hit;
      if (m.message == WM_LBUTTONUP) {
        result = over;
        break;
      }
    } else if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    } else if (m.message == WM_PAINT || m.message == WM_TIMER || m.message == WM_SYSTIMER) {
      DispatchMessage(&m);
    }
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  return result;
}

}  // namespace tarn::user
