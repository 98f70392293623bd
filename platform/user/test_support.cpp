// Test driving: input injection, pumping, message recording and the reset
// to a fresh window manager.
#include "platform/user/test_support.h"

#include "platform/kernel/clock.h"
#include "platform/user/raw_input.h"
#include "platform/user/user_internal.h"
#include "platform/user/clipboard.h"
#include "platform/user/menus.h"

#include <strings.h>

#include <map>

namespace tarn::user {

void reset_cursor();
void reset_caret();
void reset_paint();

namespace {

std::vector<Recorded> g_log;
std::map<HWND, Handler> g_handlers;
// Keyed by lower-case class name, since class names are compared without case.
std::map<std::string, Handler> g_class_handlers;

// Only queues the raw event; windows see nothing until messages are pumped. The time stays 0, so
// the event takes the clock's value when it is read.
void push_key(RawKind kind, UINT vk, UINT scan, bool extended) {
  RawEvent e;
  e.kind = kind;
  e.vk = static_cast<uint16_t>(vk);
  e.scan = static_cast<uint16_t>(scan);
  e.extended = extended;
  raw_push(e);
}

void push_mouse(RawKind kind, int x, int y, int button) {
  RawEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  // Callers pass the RawButton numbers: 1 left, 2 right, 3 middle, 0 for a plain move.
  e.button = static_cast<RawButton>(button);
  raw_push(e);
}

std::string lower(const std::string& s) {
  std::string r = s;
  // tolower needs an unsigned char value; passing a negative char would be undefined.
  for (auto& c : r) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace

void inject_key_down(UINT vk, UINT scan, bool extended) { push_key(RawKind::KeyDown, vk, scan, extended); }
void inject_key_up(UINT vk, UINT scan, bool extended) { push_key(RawKind::KeyUp, vk, scan, extended); }
void inject_key(UINT vk) {
  inject_key_down(vk);
  inject_key_up(vk);
}
void inject_char(char ch) {
  RawEvent e;
  e.kind = RawKind::Char;
  // Kept as an unsigned byte, so a character above 127 such as 0xE9 arrives as 233, not as a
  // negative number.
  e.ch = static_cast<uint8_t>(ch);
  raw_push(e);
}
void inject_mouse_move(int x, int y) { push_mouse(RawKind::MouseMove, x, y, 0); }
void inject_button_down(int x, int y, int button) { push_mouse(RawKind::ButtonDown, x, y, button); }
void inject_button_up(int x, int y, int button) { push_mouse(RawKind::ButtonUp, x, y, button); }
void inject_click(int x, int y, int button) {
  inject_button_down(x, y, button);
  inject_button_up(x, y, button);
}
void inject_quit() {
  RawEvent e;
  e.kind = RawKind::Quit;
  raw_push(e);
}

// Runs the message loop until nothing is left or limit messages were dispatched, and returns how
// many. The limit ends a run that would otherwise go on forever, such as with a window that never
// validates its paint area.
int pump_until_idle(int limit) {
  int n = 0;
  MSG m;
  while (n < limit && PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));  // leave it for the program's own loop
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    ++n;
  }
  return n;
}

// The steps depend on their order. Handlers go first, so that destroying the old windows does not
// call into an earlier test; the windows go before their classes; the log is cleared last,
// dropping what the teardown and redraw recorded.
void reset_for_tests(DWORD clock) {
  g_handlers.clear();
  g_class_handlers.clear();
  SetManualClock(clock);
  use_headless_screen(1024, 768);
  ensure_started();
  // Read after the headless screen is set, so the desktop takes its size.
  desktop().wnd = desktop().client = RECT{0, 0, screen_width(), screen_height()};
  // A copy, since destroying a window takes it out of the desktop's list.
  std::vector<HWND> tops = desktop().children;
  for (HWND h : tops) DestroyWindow(h);
  reset_queue();
  reset_timers();
  reset_focus();
  reset_input();
  reset_hooks();
  reset_defer();
  reset_cascade();
  reset_cursor();
  reset_caret();
  reset_menus();
  reset_clipboard();
  reset_paint();
  unregister_all_classes(true);
  reset_sys_colors();
  SetDoubleClickTime(500);
  SwapMouseButton(FALSE);
  redraw_everything();
  pump_until_idle();
  g_log.clear();
}

// Records the message, then lets a handler answer it. A window's own handler hides the class
// handler, even when it is empty. A handler that sets handled to false, or none at all, leaves the
// message to DefWindowProc.
LRESULT recording_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Logged before any handler runs, so messages a handler sends appear after the one that caused
  // them.
  g_log.push_back(Recorded{hwnd, msg, wp, lp});
  Handler* h = nullptr;
  auto it = g_handlers.find(hwnd);
  if (it != g_handlers.end()) {
    h = &it->second;
  } else if (!g_class_handlers.empty()) {
    char name[256];
    if (GetClassName(hwnd, name, sizeof name)) {
      auto ct = g_class_handlers.find(lower(name));
      if (ct != g_class_handlers.end()) h = &ct->second;
    }
  }
  if (h && *h) {
    Handler copy = *h;  // the handler may replace itself
    bool handled = true;
    LRESULT r = copy(hwnd, msg, wp, lp, handled);
    if (handled) return r;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

ATOM register_recording_class(const char* name, UINT style, int wnd_extra, int cls_extra) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = recording_proc;
  wc.cbWndExtra = wnd_extra;
  wc.cbClsExtra = cls_extra;
  // The added 1 keeps a system colour number apart from a null brush, which colour 0 would
  // otherwise look like.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = name;
  return RegisterClass(&wc);
}

void set_handler(HWND hwnd, Handler h) { g_handlers[hwnd] = std::move(h); }
// Creation messages come before CreateWindow returns the handle, so a test can answer them only
// through the class.
void set_class_handler(const char* class_name, Handler h) { g_class_handlers[lower(class_name)] = std::move(h); }

// The live log, not a copy: pumping more messages may move its entries, so hold no references to
// them across a pump.
std::vector<Recorded>& recorded() { return g_log; }
void clear_recorded() { g_log.clear(); }

std::vector<UINT> recorded_messages(HWND hwnd) {
  std::vector<UINT> v;
  for (auto& r : g_log)
    if (!hwnd || r.hwnd == hwnd) v.push_back(r.msg);
  return v;
}

// Leaves out messages such as pointer moves, painting and timers, so that a test can compare the
// remaining ones in exact order.
std::vector<UINT> recorded_sequence(HWND hwnd) {
  std::vector<UINT> v;
  for (auto& r : g_log) {
    if (hwnd && r.hwnd != hwnd) continue;
    switch (r.msg) {
      case WM_SETCURSOR: case WM_NCHITTEST: case WM_GETMINMAXINFO: case WM_MOUSEMOVE: case WM_NCMOUSEMOVE:
      case WM_PAINT: case WM_NCPAINT: case WM_ERASEBKGND: case WM_TIMER: case WM_SYSTIMER: case WM_CTLCOLOR:
      case WM_GETTEXT: case WM_GETTEXTLENGTH:
        continue;
      default: v.push_back(r.msg);
    }
  }
  return v;
}

std::string message_name(UINT msg) {
  static const std::map<UINT, const char*> names = {
      {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"},
      {WM_QUIT, "WM_QUIT"}, {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
      {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"}, {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_NCCALCSIZE, "WM_NCCALCSIZE"}, {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_SYSCHAR, "WM_SYSCHAR"},
      {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_TIMER, "WM_TIMER"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"}, {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
      {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"}, {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
      {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"}, {WM_ENDSESSION, "WM_ENDSESSION"}, {WM_CANCELMODE, "WM_CANCELMODE"},
      {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"}, {WM_QUERYOPEN, "WM_QUERYOPEN"}, {WM_CTLCOLOR, "WM_CTLCOLOR"},
      {WM_ICONERASEBKGND, "WM_ICONERASEBKGND"}, {WM_QUERYDRAGICON, "WM_QUERYDRAGICON"},
  };
  auto it = names.find(msg);
  if (it != names.end()) return it->second;
  char buf[16];
  // An unlisted number is shown in hexadecimal, so 1024 gives 0x0400.
  snprintf(buf, sizeof buf, "0x%04X", msg);
  return buf;
}

}  // namespace tarn::user
