// Focus, activation and capture, with the messages of each change in the
// order Windows 3.x sends them.
#include "platform/user/user_internal.h"

namespace tarn::user {

namespace {
// The focus, the active window and the capture are each one handle, changed here together with the
// messages that report the change. SetFocus first activates the top-level window that holds its
// target, and focus_forget_window passes focus and activation on when a window goes. Any message
// sent may run code that destroys windows or moves the focus again, so handles are checked anew
// after sending. The flag marks an activation in progress and turns a nested one away.
HWND g_focus = 0, g_active = 0, g_capture = 0;
bool g_activating = false;
}  // namespace

void reset_focus() { g_focus = g_active = g_capture = 0; g_activating = false; }

bool activate_window(HWND hwnd, WORD how, bool set_focus) {
  if (hwnd == desktop_hwnd()) hwnd = 0;
  Window* w = get_window(hwnd);
  if (hwnd && (!w || !is_top_level(*w))) return false;
  HWND old = g_active;
  if (old == hwnd) return true;
  if (g_activating) return false;  // no activation from inside another
  g_activating = true;
  // The destructor clears the flag on every return from here on, including the early ones.
  struct Done { ~Done() { g_activating = false; } } done;

  if (Window* ow = get_window(old)) {
    // The old window can refuse by answering 0, but only if another window is to take over and the
    // old one still exists.
    if (SendMessage(old, WM_NCACTIVATE, FALSE, 0) == 0 && hwnd && get_window(old)) return false;
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, (ow = get_window(old)) && (ow->style & WS_MINIMIZE)));
  }
  g_active = hwnd;
  if (!old || !hwnd) {
    // The task gains or loses the activation as a whole.
    std::vector<HWND> tops = desktop().children;
    // The list is a copy, because handlers may create or destroy top-level windows during the
    // loop.
    for (HWND h : tops)
      if (IsWindow(h)) SendMessage(h, WM_ACTIVATEAPP, hwnd ? TRUE : FALSE, 0);
  }
  if (!hwnd) {
    if (g_focus) {
      HWND f = g_focus;
      // Cleared before the message, so that a handler asking for the focus finds none.
      g_focus = 0;
      if (IsWindow(f)) SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
    return true;
  }
  if (!IsWindow(hwnd) || g_active != hwnd) return false;
  if (Window* ow = get_window(w->owner)) ow->last_active = hwnd;
  // The window is raised only if it is not in front already; SWP_NOACTIVATE keeps the raising from
  // activating it again.
  if (desktop().children.empty() || desktop().children.front() != hwnd)
    set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!IsWindow(hwnd)) return false;
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  if (!(w = get_window(hwnd))) return false;
  // The flag is lifted before WM_ACTIVATE, so that a handler may itself activate another window.
  g_activating = false;
  SendMessage(hwnd, WM_ACTIVATE, how, MAKELPARAM(old, (w->style & WS_MINIMIZE) ? 1 : 0));
  // DefWindowProc's WM_ACTIVATE gives the focus to the new window.
  (void)set_focus;
  return true;
}

void focus_forget_window(HWND hwnd) {
  Window* w = get_window(hwnd);
  if (g_capture == hwnd) g_capture = 0;
  if (g_focus && (g_focus == hwnd || IsChild(hwnd, g_focus))) {
    HWND f = g_focus;
    // A child leaves the focus to its parent, unless the parent is being destroyed too; otherwise
    // the focus is simply dropped.
    if (w && (w->style & WS_CHILD) && IsWindow(w->parent) && !get_window(w->parent)->destroying) {
      SetFocus(w->parent);
    } else {
      g_focus = 0;
      if (IsWindow(f)) SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
  }
  if (g_active == hwnd) {
    // The window goes while active: pass the activation on, or end it.
    HWND next = 0;
    // The owner comes first, if it can be used; after it the first visible, enabled top-level
    // window in the desktop's order.
    if (w && w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner)) next = w->owner;
    if (!next) {
      for (HWND h : desktop().children) {
        Window* c = get_window(h);
        if (h != hwnd && c && !c->destroying && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) {
          next = h;
          break;
        }
      }
    }
    // A refused activation must not leave the going window recorded as active.
    if (!activate_window(next, WA_ACTIVE)) g_active = 0;
  }
}

}  // namespace tarn::user

using namespace tarn::user;

HWND SetFocus(HWND hwnd) {
  HWND old = g_focus;
  if (hwnd && !IsWindow(hwnd)) return 0;
  if (hwnd == old) return old;
  if (hwnd) {
    HWND top = top_level_of(hwnd);
    if (top && top != g_active) {
      activate_window(top, WA_ACTIVE, false);
      if (!IsWindow(hwnd)) return old;
      // Activating the top-level window may already have given the focus to this window; going on
      // would send the focus messages twice.
      if (g_focus == hwnd) return old;
    }
  }
  HWND prev = g_focus;  // activation may have moved it already
  // Set before WM_KILLFOCUS, so that the old window already sees the new focus.
  g_focus = hwnd;
  if (prev && IsWindow(prev)) SendMessage(prev, WM_KILLFOCUS, hwnd, 0);
  if (g_focus != hwnd) return old;  // the old window moved it elsewhere
  if (hwnd && IsWindow(hwnd)) SendMessage(hwnd, WM_SETFOCUS, prev, 0);
  return old;
}

HWND GetFocus() {
  if (!IsWindow(g_focus)) g_focus = 0;
  return g_focus;
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = g_active;
  Window* w = get_window(hwnd);
  if (!w || !is_top_level(*w)) return old;
  activate_window(hwnd, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() {
  if (!IsWindow(g_active)) g_active = 0;
  return g_active;
}

HWND SetCapture(HWND hwnd) {
  HWND old = g_capture;
  // An invalid or null handle ends the capture.
  g_capture = IsWindow(hwnd) ? hwnd : 0;
  return old;
}

void ReleaseCapture() { g_capture = 0; }

HWND GetCapture() {
  if (!IsWindow(g_capture)) g_capture = 0;
  return g_capture;
}
