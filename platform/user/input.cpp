// Turning raw input into messages: keys to the focus, mouse to the window
// under the pointer (or the capture), with hit testing, WM_SETCURSOR,
// WM_MOUSEACTIVATE and double clicks by class style.
#include "platform/kernel/clock.h"
#include "platform/user/raw_input.h"
#include "platform/user/user_internal.h"

#include <cstdlib>
#include <deque>

namespace tarn::user {

// Turns raw input events into window messages in three stages. note_raw_event sets the
// asynchronous key state. next_input_message pops raw events when the cooked queue holds no match,
// and the cook functions choose a target window and queue a message in g_cooked.
// note_message_state then brings the synchronous key state up to a message that has been read.
// Targets depend on focus, capture and window layout when an event is cooked, not when it arrived.
// The cursor position, the clip rectangle and the last click are shared by these steps.
void async_key(BYTE vk, bool down);
void event_key(BYTE vk, bool down);
bool event_down(BYTE vk);
void sync_key(BYTE vk, bool down);
void reset_keyboard();
bool end_session_request();

namespace {

std::deque<MSG> g_cooked;
POINT g_cursor{0, 0};
RECT g_clip{0, 0, 0, 0};
bool g_clipped = false;

struct LastClick {
  DWORD time = 0;
  POINT pt{0, 0};
  HWND hwnd = 0;
  UINT msg = 0;
  bool valid = false;
} g_last;

// The character TranslateMessage made of the last key, for the display's
// own character event of the same key.
int g_translated = -2;  // -2: no key since; -1: the key made no character

bool in_rect(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

WPARAM key_flags() {
  WPARAM f = 0;
  if (event_down(VK_LBUTTON)) f |= MK_LBUTTON;
  if (event_down(VK_RBUTTON)) f |= MK_RBUTTON;
  if (event_down(VK_MBUTTON)) f |= MK_MBUTTON;
  if (event_down(VK_SHIFT)) f |= MK_SHIFT;
  if (event_down(VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

// The window that gets the mouse at `pt` and its hit-test code.
HWND mouse_target(POINT pt, int& hit) {
  // Hit testing walks down from the desktop one level at a time, asking a window under the point
  // with WM_NCHITTEST and descending while the answer is HTCLIENT.
  LPARAM lp = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
  Window* cur = &desktop();
  HWND target = desktop_hwnd();
  hit = HTCLIENT;
  for (;;) {
    // A point on a window's border or caption lies outside its client area, so its children are
    // not searched.
    if (cur->hwnd != desktop_hwnd() && !in_rect(client_rect_screen(*cur), pt)) break;
    HWND next = 0;
    int next_hit = HTNOWHERE;
    // Copied because WM_NCHITTEST runs window procedures, which may create or destroy children
    // during the loop.
    std::vector<HWND> kids = cur->children;
    for (HWND h : kids) {
      Window* c = get_window(h);
      if (!c || !(c->style & WS_VISIBLE) || !in_rect(window_rect_screen(*c), pt)) continue;
      // Leaving the loop with next still 0 keeps the parent and its hit code, and siblings further
      // down the list are not asked.
      if ((c->style & WS_CHILD) && (c->style & WS_DISABLED)) break;  // the parent gets it
      if (c->style & WS_DISABLED) {
        next = h;
        next_hit = HTERROR;
        break;
      }
      // The cast through short keeps negative codes such as HTTRANSPARENT negative.
      int ht = static_cast<int>(static_cast<short>(SendMessage(h, WM_NCHITTEST, 0, lp)));
      if (ht == HTTRANSPARENT) continue;
      next = h;
      next_hit = ht;
      break;
    }
    // The window may have been destroyed while it answered; the parent found so far then stays the
    // target.
    if (!next || !get_window(next)) break;
    target = next;
    hit = next_hit;
    if (hit != HTCLIENT) break;
    cur = get_window(next);
  }
  return target;
}

void push_cooked(const MSG& m) {
  // Moves of the pointer over one window collapse into the latest.
  if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
    // Just the newest entry is compared, so a move before a click stays before it and the order of
    // messages holds.
    if (!g_cooked.empty() && g_cooked.back().message == m.message && g_cooked.back().hwnd == m.hwnd) {
      g_cooked.back() = m;
      return;
    }
  }
  g_cooked.push_back(m);
}

// Each button has a block of three messages: down, up, double click. A right button going up in
// the client area gives WM_LBUTTONDOWN + 3 + 1, which is WM_RBUTTONUP.
UINT button_msg(RawButton b, bool down, bool nc) {
  UINT base = nc ? WM_NCLBUTTONDOWN : WM_LBUTTONDOWN;
  int off = (b == RawButton::Right) ? 3 : (b == RawButton::Middle) ? 6 : 0;
  return base + off + (down ? 0 : 1);
}

BYTE button_vk(RawButton b) {
  bool swap = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  switch (b) {
    case RawButton::Left: return swap ? VK_RBUTTON : VK_LBUTTON;
    case RawButton::Right: return swap ? VK_LBUTTON : VK_RBUTTON;
    case RawButton::Middle: return VK_MBUTTON;
    default: return 0;
  }
}

void cook_mouse(const RawEvent& e, DWORD time) {
  POINT pt{e.x, e.y};
  if (g_clipped) {
    if (pt.x < g_clip.left) pt.x = g_clip.left;
    // Right and bottom are exclusive, as in in_rect: a clip with right 100 lets x reach 99.
    if (pt.x >= g_clip.right) pt.x = g_clip.right - 1;
    if (pt.y < g_clip.top) pt.y = g_clip.top;
    if (pt.y >= g_clip.bottom) pt.y = g_clip.bottom - 1;
  }
  g_cursor = pt;
  bool down = e.kind == RawKind::ButtonDown;
  RawButton button = e.button;
  if (GetSystemMetrics(SM_SWAPBUTTON) && button != RawButton::Middle && button != RawButton::None)
    button = button == RawButton::Left ? RawButton::Right : RawButton::Left;
  // Takes the unswapped e.button, since button_vk does its own swap. It runs before the early
  // returns, so the key state stays right even when no message results, and before key_flags, so a
  // press carries its own MK_ flag.
  if (e.kind != RawKind::MouseMove) event_key(button_vk(e.button), down);

  HWND capture = GetCapture();
  HWND target;
  int hit;
  if (capture) {
    target = capture;
    hit = HTCLIENT;
  } else {
    target = mouse_target(pt, hit);
  }
  if (!IsWindow(target)) return;
  bool nc = hit != HTCLIENT;
  UINT msg = e.kind == RawKind::MouseMove ? (nc ? WM_NCMOUSEMOVE : WM_MOUSEMOVE) : button_msg(button, down, nc);

  // With the mouse captured, neither WM_SETCURSOR nor WM_MOUSEACTIVATE is sent, and coordinates
  // are treated as client ones even outside the window.
  if (!capture) {
    SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(static_cast<short>(hit)),
                                                         e.kind == RawKind::MouseMove ? WM_MOUSEMOVE : button_msg(button, down, false)));
    if (!IsWindow(target)) return;
  }
  if (hit == HTERROR) return;  // a disabled window: the click is lost

  if (down && !capture) {
    HWND top = top_level_of(target);
    if (top && top != GetActiveWindow()) {
      LRESULT r = SendMessage(target, WM_MOUSEACTIVATE, top, MAKELPARAM(static_cast<WORD>(static_cast<short>(hit)), msg));
      // An answer of 0 counts as MA_ACTIVATE. The answer 4 drops the click without activating;
      // MA_ACTIVATEANDEAT activates first and then drops it.
      if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) activate_window(top, WA_CLICKACTIVE);
      if (r == MA_ACTIVATEANDEAT || r == 4) return;
      if (!IsWindow(target)) return;
    }
  }

  if (down) {
    Window* w = get_window(target);
    // Presses outside the client area can double whatever the class style says.
    bool dbl_class = nc || (w && (w->cls->style & CS_DBLCLKS));
    int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // The unsigned subtraction stays right when the tick count wraps. Comparing msg demands the
    // same button and the same kind of area, and half the system metrics are allowed on either
    // side of the first click.
    if (g_last.valid && g_last.hwnd == target && g_last.msg == msg && time - g_last.time <= GetDoubleClickTime() &&
        std::abs(pt.x - g_last.pt.x) <= cx && std::abs(pt.y - g_last.pt.y) <= cy && dbl_class) {
      msg += 2;  // ...BUTTONDOWN to ...BUTTONDBLCLK
      // Forgetting the click makes a third quick press a plain one again: down, double click,
      // down.
      g_last.valid = false;
    } else {
      g_last = LastClick{time, pt, target, msg, true};
    }
  }

  MSG m{target, msg, 0, 0, time, pt};
  if (nc) {
    // Non-client messages carry the hit code and screen coordinates; client messages carry key
    // flags and client coordinates.
    m.wParam = static_cast<WPARAM>(static_cast<short>(hit));
    m.lParam = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
  } else {
    POINT c = pt;
    ScreenToClient(target, &c);
    m.wParam = key_flags();
    m.lParam = MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y));
  }
  push_cooked(m);
}

void cook_key(const RawEvent& e, DWORD time) {
  BYTE vk = static_cast<BYTE>(e.vk);
  bool down = e.kind == RawKind::KeyDown;
  // Read before event_key overwrites it, as bit 30 below needs the earlier state.
  bool was_down = event_down(vk);
  event_key(vk, down);
  bool alt = event_down(VK_MENU);
  HWND target = GetFocus();
  bool sys = false;
  if (!target) {
    target = GetActiveWindow();
    sys = true;  // no focus: the active window hears keys as system keys
  }
  if (!target) return;
  // Ctrl with Alt gives ordinary key messages. VK_MENU is tested by itself because on its release
  // the Alt state is already cleared.
  if ((alt && !event_down(VK_CONTROL)) || vk == VK_F10 || (vk == VK_MENU)) sys = true;
  UINT msg = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  // A first press of scan code 0x1E gives 0x001E0001, and its release 0xC01E0001: bit 30 says the
  // key was down before, bit 31 that it is going up.
  DWORD lp = 1u | (static_cast<DWORD>(e.scan & 0xFF) << 16);
  if (e.extended) lp |= 1u << 24;
  if (alt) lp |= 1u << 29;
  if (down ? (was_down || e.repeat) : true) lp |= 1u << 30;
  if (!down) lp |= 1u << 31;
  push_cooked(MSG{target, msg, vk, static_cast<LPARAM>(lp), time, g_cursor});
}

// A display character whose key is still waiting to be read: what
// TranslateMessage makes of that key decides whether it becomes a WM_CHAR.
// A peek for other messages cooks the input ahead of the reading, and
// must not decide it before then.
constexpr UINT kUndecidedChar = 0xFFF0;  // never handed out: the top of the registered range

bool is_key_down(UINT m) { return m == WM_KEYDOWN || m == WM_SYSKEYDOWN; }

template <typename It>
bool key_down_before(It end) {
  for (auto it = g_cooked.begin(); it != end; ++it)
    if (is_key_down(it->message)) return true;
  return false;
}

// The character once its key has been read: a WM_CHAR to the focus when
// TranslateMessage made none of the key, else nothing.
bool decide_char(MSG& m) {
  int translated = g_translated;
  g_translated = -2;
  if (translated != -1) return false;  // the key's character came from TranslateMessage, or no key came
  HWND target = GetFocus();
  if (!target) return false;
  m = MSG{target, WM_CHAR, m.wParam, 1, m.time, m.pt};
  return true;
}

void cook_char(const RawEvent& e, DWORD time) {
  MSG m{0, kUndecidedChar, e.ch, 1, time, g_cursor};
  if (g_translated == -2 && key_down_before(g_cooked.end())) {
    g_cooked.push_back(m);
    return;
  }
  if (decide_char(m)) push_cooked(m);
}

void cook(const RawEvent& e) {
  DWORD time = e.time ? e.time : GetTickCount();
  switch (e.kind) {
    case RawKind::KeyDown:
    case RawKind::KeyUp: cook_key(e, time); break;
    case RawKind::Char: cook_char(e, time); break;
    case RawKind::MouseMove:
    case RawKind::ButtonDown:
    case RawKind::ButtonUp: cook_mouse(e, time); break;
    case RawKind::Wheel: break;  // no wheel messages in this system
    case RawKind::Quit: end_session_request(); break;
  }
}

// Picks the messages offered to the keyboard hook; WM_CHAR and WM_SYSCHAR lie inside the numeric
// range and are left out.
bool is_key_message(UINT m) { return m >= WM_KEYDOWN && m <= WM_SYSDEADCHAR && m != WM_CHAR && m != WM_SYSCHAR; }

}  // namespace

POINT current_cursor_pos() { return g_cursor; }

// The asynchronous key state changes as input comes in, before it is read.
void note_raw_event(const RawEvent& e) {
  switch (e.kind) {
    case RawKind::KeyDown: case RawKind::KeyUp: async_key(static_cast<BYTE>(e.vk), e.kind == RawKind::KeyDown); break;
    case RawKind::ButtonDown: case RawKind::ButtonUp:
      async_key(button_vk(e.button), e.kind == RawKind::ButtonDown);
      break;
    default: break;
  }
}

void note_translated_char(int ch) { g_translated = ch; }

void reset_input() {
  g_cooked.clear();
  raw_clear();
  g_cursor = POINT{0, 0};
  g_clipped = false;
  g_last = LastClick{};
  g_translated = -2;
  reset_keyboard();
}

// True does not promise a message: a raw event may be dropped when it is cooked, or fail the
// caller's filter.
bool input_pending() { return !g_cooked.empty() || !raw_empty(); }

bool next_input_message(MSG& out, HWND filter, UINT first, UINT last, bool remove) {
  for (;;) {
    for (auto it = g_cooked.begin(); it != g_cooked.end();) {
      if (it->message == kUndecidedChar) {
        if (key_down_before(it)) {
          ++it;
          continue;
        }
        if (!decide_char(*it)) {
          it = g_cooked.erase(it);
          continue;
        }
      }
      if (!IsWindow(it->hwnd)) {
        it = g_cooked.erase(it);
        continue;
      }
      if (!window_matches(it->hwnd, filter) || !message_in_range(it->message, first, last)) {
        ++it;
        continue;
      }
      if (is_key_message(it->message) && call_keyboard_hook(it->wParam, it->lParam, remove)) {
        it = g_cooked.erase(it);  // the hook ate the key
        continue;
      }
      out = *it;
      if (remove) g_cooked.erase(it);
      return true;
    }
    RawEvent e;
    if (!raw_pop(e)) return false;
    // Moves of the pointer that follow each other count as the last one.
    RawEvent next;
    while (e.kind == RawKind::MouseMove && raw_peek(next) && next.kind == RawKind::MouseMove) raw_pop(e);
    cook(e);
  }
}

void note_message_state(const MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
      sync_key(static_cast<BYTE>(m.wParam), true);
      // cook_char treats this like -2 and drops the display's character until note_translated_char
      // reports -1.
      g_translated = -3;  // a key read, not (yet) translated
      break;
    case WM_KEYUP: case WM_SYSKEYUP: sync_key(static_cast<BYTE>(m.wParam), false); break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
      sync_key(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: case WM_NCLBUTTONUP: sync_key(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
      sync_key(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: case WM_NCRBUTTONUP: sync_key(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
      sync_key(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: case WM_NCMBUTTONUP: sync_key(VK_MBUTTON, false); break;
    default: break;
  }
  // The flags were recorded when the message was cooked, so they correct buttons whose own
  // messages were not read here. Non-client messages are excluded because their wParam is a hit
  // code.
  if (m.message == WM_MOUSEMOVE || (m.message >= WM_LBUTTONDOWN && m.message <= WM_MBUTTONDBLCLK)) {
    WPARAM f = m.wParam;
    sync_key(VK_LBUTTON, f & MK_LBUTTON);
    sync_key(VK_RBUTTON, f & MK_RBUTTON);
    sync_key(VK_MBUTTON, f & MK_MBUTTON);
  }
}

}  // namespace tarn::user

using namespace tarn::user;

void GetCursorPos(POINT* pt) {
  if (pt) *pt = g_cursor;
}

void SetCursorPos(int x, int y) {
  // The queued move lets windows hear of the change, while setting g_cursor makes it visible to
  // GetCursorPos at once.
  RawEvent e;
  e.kind = RawKind::MouseMove;
  e.x = x;
  e.y = y;
  raw_push(e);
  g_cursor = POINT{x, y};
}

void ClipCursor(const RECT* r) {
  if (!r) {
    g_clipped = false;
    return;
  }
  g_clip = *r;
  g_clipped = true;
}

// With no clip set, the answer is the whole screen.
void GetClipCursor(RECT* r) {
  if (!r) return;
  *r = g_clipped ? g_clip : RECT{0, 0, screen_width(), screen_height()};
}
