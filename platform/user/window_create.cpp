// Creating and destroying windows, with the messages of both in the order
// Windows 3.x sends them.
#include "platform/user/test_support.h"
#include "platform/user/user_internal.h"
#include "platform/user/clipboard.h"
#include "platform/user/menus.h"

#include <algorithm>

namespace tarn::user {

namespace {

// Creation and destruction both run as a chain of messages to the window's own procedure, which
// may destroy the window along the way, so the record is looked up again by handle after messages.
// CreateWindowEx fills in a Window, links it under its parent and then sends the creation
// messages. DestroyWindow hides the window, destroys the windows it owns and leaves the window and
// its children to destroy_tree. The counter here staggers default-placed windows until
// reset_cascade clears it.
int g_cascade = 0;

// The original child and its id are reported at each level: for a button inside a child panel, the
// panel hears of it first, then the panel's parent. A parent that is gone after its message ends
// the walk.
void notify_parents(HWND hwnd, WORD event) {
  Window* w = get_window(hwnd);
  if (!w) return;
  WORD id = w->id;
  HWND child = hwnd;
  // Up the chain while the window is a child that lets its parents know.
  while (w && (w->style & WS_CHILD) && !(w->exstyle & WS_EX_NOPARENTNOTIFY)) {
    HWND parent = w->parent;
    SendMessage(parent, WM_PARENTNOTIFY, event, MAKELPARAM(child, id));
    w = get_window(parent);
  }
}

void destroy_tree(HWND hwnd) {
  Window* w = get_window(hwnd);
  if (!w) return;
  // Set before the message goes out, so a DestroyWindow call from the WM_DESTROY handler returns
  // at once instead of starting over.
  w->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  if (!(w = get_window(hwnd))) return;
  // A copy, because each child unlinks itself from the parent's list as it goes. Children are
  // finished between the parent's WM_DESTROY and its WM_NCDESTROY.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    Window* cw = get_window(c);
    if (cw && cw->parent == hwnd) destroy_tree(c);
  }
  // Windows owned by this one that still exist go with it.
  if (get_window(hwnd)) SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  if (!(w = get_window(hwnd))) return;
  // This has to come before remove_window, since props_clear needs the handle to find its record.
  forget_window_everywhere(hwnd);
  if (Window* p = get_window(w->parent)) unlink_child(*p, hwnd);
  w->cls->windows--;
  remove_window(hwnd);
}

}  // namespace

void reset_cascade() { g_cascade = 0; }

void forget_window_everywhere(HWND hwnd) {
  queue_forget_window(hwnd);
  timers_forget_window(hwnd);
  focus_forget_window(hwnd);
  paint_forget_window(hwnd);
  if (caret_state().owner == hwnd) DestroyCaret();
  menus_forget_window(hwnd);
  clipboard_forget_window(hwnd);
  if (Window* w = get_window(hwnd)) props_clear(*w);
}

}  // namespace tarn::user

using namespace tarn::user;

HWND CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu,
                  HINSTANCE inst, void* param) {
  return CreateWindowEx(0, cls, name, style, x, y, cx, cy, parent, menu, inst, param);
}

HWND CreateWindowEx(DWORD exstyle, LPCSTR cls_name, LPCSTR name, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menu, HINSTANCE inst, void* param) {
  ensure_started();
  WndClass* cls = find_class(cls_name, inst);
  if (!cls) return 0;
  HWND parent_h = desktop_hwnd(), owner = 0;
  if (style & WS_CHILD) {
    if (!get_window(parent)) return 0;
    parent_h = parent;
  } else if (parent) {
    if (!get_window(parent)) return 0;
    // An owner is a top-level window, so a child passed as parent is replaced by the top-level
    // window that holds it.
    owner = top_level_of(parent);
  }
  bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  if (overlapped) style |= WS_CAPTION | WS_CLIPSIBLINGS;

  int sw = screen_width(), sh = screen_height();
  if (overlapped && x == CW_USEDEFAULT) {
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // The offsets repeat after eight windows: the ninth gets 8 % 8 = 0 and starts in the corner
    // again. The caller's y is ignored here.
    int n = g_cascade++ % 8;
    x = y = n * step;
  } else if (x == CW_USEDEFAULT) {
    x = y = 0;
  }
  if (cx == CW_USEDEFAULT) {
    if (overlapped) {
      cx = sw * 3 / 4;
      cy = sh * 3 / 4;
    } else {
      cx = cy = 0;
    }
  }

  auto wp = std::make_unique<Window>();
  Window* w = wp.get();
  w->cls = cls;
  w->proc = cls->proc;
  // These three bits stay out of the record until the end, where ShowWindow applies them together
  // with their messages.
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exstyle = exstyle;
  w->parent = parent_h;
  w->owner = owner;
  w->id = menu;
  w->inst = inst;
  w->extra.assign(cls->wnd_extra, 0);
  // A value up to 0xFFFF is a number in a pointer's place and must not be read as text.
  if (name && reinterpret_cast<uintptr_t>(name) > 0xFFFF) w->text = name;
  HWND hwnd = add_window(std::move(wp));
  if (!hwnd) return 0;
  cls->windows++;
  link_child(*get_window(parent_h), hwnd, (style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP);

  if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO mmi;
    minmax_info(hwnd, mmi);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow, whatever the WM_GETMINMAXINFO handler answered.
    cx = std::clamp(cx, static_cast<int>(mmi.ptMinTrackSize.x), std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    cy = std::clamp(cy, static_cast<int>(mmi.ptMinTrackSize.y), std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    if (!(w = get_window(hwnd))) return 0;
  }
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;
  w->wnd = RECT{x, y, x + cx, y + cy};
  w->client = w->wnd;
  w->normal = w->wnd;

  CREATESTRUCT cs{param, inst, menu, parent, cy, cx, y, x, static_cast<LONG>(style), name, cls_name, exstyle};
  // Zero refuses the window. It then gets WM_NCDESTROY but no WM_DESTROY, and its parents are not
  // notified.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (get_window(hwnd)) {
      SendMessage(hwnd, WM_NCDESTROY, 0, 0);
      if ((w = get_window(hwnd))) {
        forget_window_everywhere(hwnd);
        unlink_child(*get_window(w->parent), hwnd);
        w->cls->windows--;
        remove_window(hwnd);
      }
    }
    return 0;
  }
  if (!(w = get_window(hwnd))) return 0;
  w->client = calc_client(hwnd, w->wnd);
  if (!(w = get_window(hwnd))) return 0;

  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (!(w = get_window(hwnd))) return 0;
  // The flag is already set if the messages went out while WM_CREATE was being handled.
  if (!w->sent_size_move) send_size_move(hwnd);
  if (!(w = get_window(hwnd))) return 0;

  if (style & WS_MINIMIZE) ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
  else if (style & WS_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  if (!get_window(hwnd)) return 0;
  // A hidden window minimised or maximised at creation stays hidden.
  if (!(style & WS_VISIBLE)) {
    if (Window* ww = get_window(hwnd); ww && (ww->style & WS_VISIBLE)) ww->style &= ~WS_VISIBLE;
  }

  notify_parents(hwnd, WM_CREATE);
  if (!get_window(hwnd)) return 0;
  if ((style & WS_VISIBLE) && !(get_window(hwnd)->style & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOW);
  return get_window(hwnd) ? hwnd : 0;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = get_window(hwnd);
  if (!w || hwnd == desktop_hwnd()) return FALSE;
  // A nested call for a window already on its way out reports success and does nothing.
  if (w->destroying) return TRUE;
  w->destroying = true;
  notify_parents(hwnd, WM_DESTROY);
  if (!(w = get_window(hwnd))) return TRUE;
  if (w->style & WS_VISIBLE)
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  if (!(w = get_window(hwnd))) return TRUE;
  if (is_top_level(*w)) {
    // Owned windows go first.
    std::vector<HWND> owned;
    for (HWND c : desktop().children)
      if (Window* cw = get_window(c); cw && cw->owner == hwnd) owned.push_back(c);
    for (HWND o : owned) DestroyWindow(o);
  }
  if (!get_window(hwnd)) return TRUE;
  focus_forget_window(hwnd);
  destroy_tree(hwnd);
  return TRUE;
}
