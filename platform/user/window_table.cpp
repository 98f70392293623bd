// The table of windows, the desktop window and the start of the window
// manager.
#include "platform/kernel/handle_table.h"
#include "platform/kernel/module.h"
#include "platform/kernel/system.h"
#include "platform/user/dialogs.h"
#include "platform/user/mdi.h"
#include "platform/user/user_exports.h"
#include "platform/user/user_internal.h"

#include "platform/user/controls.h"

#include <algorithm>

namespace tarn::user {

namespace {

// Window handles are even, as the local-heap handles of USER were.
HandleTable<Window>& table() {
  static HandleTable<Window> t(0x0200, 4);
  return t;
}

// Also serves as the started flag: 0 means ensure_started still has work to do.
HWND g_desktop = 0;

LRESULT desktop_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

// The pointer lasts only as long as the window stays in the table, so code that sends messages
// should keep the handle and look it up again.
Window* get_window(HWND hwnd) {
  if (!hwnd) return nullptr;
  return table().get(hwnd);
}

HWND add_window(std::unique_ptr<Window> w) {
  Window* p = w.get();
  HWND h = table().add(std::move(w));
  // The record learns its handle only here, and is touched only if the table accepted it.
  if (h) p->hwnd = h;
  return h;
}

// Ownership returns to the caller; ignoring the result frees the Window.
std::unique_ptr<Window> remove_window(HWND hwnd) { return table().remove(hwnd); }

void for_each_window(void (*f)(Window&, void*), void* data) {
  table().for_each([&](uint16_t, Window& w) { f(w, data); });
}

void ensure_started() {
  // Until add_window below sets g_desktop, a call to desktop_hwnd would enter this function again,
  // so the steps before it must not ask for the desktop.
  if (g_desktop) return;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = desktop_proc;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_BACKGROUND + 1);
  wc.lpszClassName = MAKEINTRESOURCE(32769);
  WndClass* cls = register_class(wc, true);
  // Built by hand and without creation messages. Its parent stays 0, which is where walks up the
  // parent chain end.
  auto w = std::make_unique<Window>();
  w->cls = cls;
  w->proc = desktop_proc;
  w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  w->wnd = RECT{0, 0, screen_width(), screen_height()};
  w->client = w->wnd;
  cls->windows++;
  g_desktop = add_window(std::move(w));
  register_system_classes();
  // Yield lets the screen's back end deliver its input; messages wait
  // for the program's own loop.
  SetYieldHook([] { pump_backend(); });
  redraw_everything();
}

HWND desktop_hwnd() {
  ensure_started();
  return g_desktop;
}

Window& desktop() { return *get_window(desktop_hwnd()); }

void link_child(Window& parent, HWND child, HWND after) {
  auto& v = parent.children;
  // Removing the child first prevents duplicates and lets the same call restack a linked window.
  // With A, B, C, linking C after A gives A, C, B; an unknown reference puts the child on top.
  v.erase(std::remove(v.begin(), v.end(), child), v.end());
  if (after == HWND_TOP) {
    v.insert(v.begin(), child);
  } else if (after == HWND_BOTTOM) {
    v.push_back(child);
  } else {
    auto it = std::find(v.begin(), v.end(), after);
    if (it == v.end()) v.insert(v.begin(), child);
    else v.insert(it + 1, child);
  }
}

void unlink_child(Window& parent, HWND child) {
  auto& v = parent.children;
  v.erase(std::remove(v.begin(), v.end(), child), v.end());
}

bool is_top_level(const Window& w) { return w.parent == g_desktop; }

HWND top_level_of(HWND hwnd) {
  Window* w = get_window(hwnd);
  while (w && w->parent && w->parent != g_desktop) w = get_window(w->parent);
  // The desktop has no parent, so it gives 0, as an unknown handle does.
  return (w && w->parent) ? w->hwnd : 0;
}

bool is_visible_chain(const Window& w) {
  const Window* p = &w;
  while (p && p->hwnd != g_desktop) {
    if (!(p->style & WS_VISIBLE)) return false;
    p = get_window(p->parent);
  }
  // A chain that breaks before reaching the desktop counts as not visible.
  return p != nullptr;
}

// Adds up client offsets to the root: a child's client area at 10,5 inside one at 100,80 starts at
// 110,85.
POINT client_origin_screen(const Window& w) {
  POINT o{0, 0};
  const Window* p = &w;
  while (p) {
    o.x += p->client.left;
    o.y += p->client.top;
    p = get_window(p->parent);
  }
  return o;
}

RECT window_rect_screen(const Window& w) {
  RECT r = w.wnd;
  if (Window* p = get_window(w.parent)) {
    // The parent's origin is used because the rectangle is already relative to the parent's client
    // area.
    POINT o = client_origin_screen(*p);
    r.left += o.x; r.right += o.x; r.top += o.y; r.bottom += o.y;
  }
  return r;
}

RECT client_rect_screen(const Window& w) {
  RECT r = w.client;
  if (Window* p = get_window(w.parent)) {
    POINT o = client_origin_screen(*p);
    r.left += o.x; r.right += o.x; r.top += o.y; r.bottom += o.y;
  }
  return r;
}

void reset_window_table() {
  // Records are dropped without any messages, and the next use of the desktop starts everything
  // again.
  table().clear();
  g_desktop = 0;
}

}  // namespace tarn::user

using namespace tarn::user;

HWND GetDesktopWindow() { return desktop_hwnd(); }

namespace tarn::user {

// The classes the window manager needs itself; the standard controls
// register theirs with the controls.
void register_system_classes() {
  // Library plug-ins find the window functions by name from the start.
  RegisterUserExports();
  tarn::SetModuleUnloadHook(drop_module_classes);
  install_window_message_box();
  register_dialog_class();
  register_mdi_client_class();
  RegisterStandardControls();
}

}  // namespace tarn::user
