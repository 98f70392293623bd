// The task's message queue: posted messages, the quit flag, and the order in
// which GetMessage and PeekMessage take what is waiting (posted, quit,
// input, paint, timers).
#include "platform/kernel/atoms.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/system.h"
#include "platform/user/test_support.h"
#include "platform/user/user_internal.h"

#include <algorithm>
#include <climits>
#include <deque>

namespace tarn::user {

namespace {


// Holds posted messages and the quit flag in a single queue object and hands them out through
// peek_message, on which both PeekMessage and GetMessage rest. The first source with a message
// that passes the filters wins; a message taken with PM_REMOVE also becomes the current one, from
// which GetMessageTime and GetMessagePos answer. When nothing is found, GetMessage waits on the
// idle hook or the backend and looks again. TranslateMessage puts the character it makes at the
// front of the queue, so it comes out before older posted messages.
struct Queue {
  std::deque<MSG> posted;
  size_t capacity = 8;
  bool quit = false;
  int quit_code = 0;
  MSG current{};
};

Queue& q() {
  static Queue queue;
  return queue;
}

std::function<bool()> g_idle_hook;

// Takes the oldest message that passes both filters, so a filtered call may overtake older
// messages, which keep their order.
bool take_posted(MSG& out, HWND filter, UINT first, UINT last, bool remove) {
  auto& p = q().posted;
  for (auto it = p.begin(); it != p.end(); ++it) {
    if (!window_matches(it->hwnd, filter) || !message_in_range(it->message, first, last)) continue;
    out = *it;
    if (remove) p.erase(it);
    return true;
  }
  return false;
}

// A full queue refuses the message: with the starting capacity of 8 the ninth unread post fails.
// Time and pointer position are those of the posting, not of the retrieval.
bool post(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto& qq = q();
  if (qq.posted.size() >= qq.capacity) return false;
  MSG m{hwnd, msg, wp, lp, GetTickCount(), current_cursor_pos()};
  qq.posted.push_back(m);
  return true;
}

}  // namespace

// Both zero means no filter; otherwise both ends belong to the range.
bool message_in_range(UINT msg, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return msg >= first && msg <= last;
}

bool window_matches(HWND msg_hwnd, HWND filter) { return filter == 0 || msg_hwnd == filter; }

void queue_forget_window(HWND hwnd) {
  auto& p = q().posted;
  for (auto it = p.begin(); it != p.end();) {
    if (it->hwnd == hwnd) it = p.erase(it);
    else ++it;
  }
}

void reset_queue() {
  q() = Queue{};
  g_idle_hook = nullptr;
}

void set_current_message(const MSG& msg) { q().current = msg; }

// Skips the capacity check, so a character is not lost when the queue is full. It takes its time
// and position from the current message, normally the key press it was made from.
bool post_front(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  MSG m{hwnd, msg, wp, lp, q().current.time, q().current.pt};
  q().posted.push_front(m);
  return true;
}

bool peek_message(MSG& msg, HWND hwnd, UINT first, UINT last, UINT flags) {
  ensure_started();
  bool remove = (flags & PM_REMOVE) != 0;
  if (!(flags & PM_NOYIELD)) pump_backend();
  // The quit is a flag, not a queue entry, so posted messages come out ahead of it. The window
  // filter does not apply to it, but the message range does.
  auto take_quit = [&] {
    if (!q().quit || !message_in_range(WM_QUIT, first, last)) return false;
    msg = MSG{0, WM_QUIT, static_cast<WPARAM>(q().quit_code), 0, GetTickCount(), current_cursor_pos()};
    if (remove) q().quit = false;
    return true;
  };
  bool found = take_posted(msg, hwnd, first, last, remove) || take_quit();
  // Reading input can end the session, which posts the quit.
  if (!found) found = next_input_message(msg, hwnd, first, last, remove) || take_quit();
  if (!found && message_in_range(WM_PAINT, first, last)) found = next_paint_message(msg, hwnd);
  if (!found && message_in_range(WM_TIMER, first, last)) found = next_timer_message(msg, hwnd, remove);
  if (!found) {
    present_screen();  // idle: show what was drawn
    return false;
  }
  // A peek without PM_REMOVE must not touch the current message, or GetMessageTime would answer
  // for a message not yet taken.
  if (remove) {
    set_current_message(msg);
    note_message_state(msg);
  }
  return true;
}

bool anything_waiting() {
  MSG m;
  return peek_message(m, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD);
}

void set_idle_hook(std::function<bool()> hook) { g_idle_hook = std::move(hook); }

// TRUE means something is waiting, though not that it passes a caller's filter. An idle hook, when
// set, replaces both the clock test and the backend wait.
bool wait_for_message() {
  for (;;) {
    if (anything_waiting()) return true;
    if (g_idle_hook) {
      if (!g_idle_hook()) return false;  // the hook gave up
      continue;
    }
    // On the manual clock nothing comes by itself: waiting would never end.
    if (ClockIsManual()) return false;
    // Blocks until input, a wake or the next timer; without timers only
    // input or a wake can end it.
    long ms = ms_until_next_timer();
    // A negative delay, meaning no timers, becomes -1; one beyond INT_MAX is cut, which is
    // harmless because an early wake just goes round the loop again.
    wait_backend(ms < 0 ? -1 : static_cast<int>(std::min<long>(ms, INT_MAX)));
  }
}

}  // namespace tarn::user

using namespace tarn::user;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  ensure_started();
  // A broadcast is not all or nothing: with room for two messages and three top-level windows, the
  // first two get theirs and the answer is FALSE.
  if (hwnd == HWND_BROADCAST) {
    BOOL ok = TRUE;
    std::vector<HWND> tops = desktop().children;
    for (HWND h : tops)
      if (!post(h, msg, wp, lp)) ok = FALSE;
    return ok;
  }
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  return post(hwnd, msg, wp, lp) ? TRUE : FALSE;
}

BOOL PostAppMessage(HTASK task, UINT msg, WPARAM wp, LPARAM lp) {
  if (task != GetCurrentTask() && task != 0) return FALSE;
  return post(0, msg, wp, lp) ? TRUE : FALSE;
}

// Needs no room in the queue. A second call before the quit is taken replaces the exit code.
void PostQuitMessage(int code) {
  q().quit = true;
  q().quit_code = code;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) {
  // Reading into a local leaves the caller's MSG untouched when nothing is found and allows a null
  // pointer; with PM_REMOVE the message is used up even then.
  MSG tmp;
  if (!peek_message(tmp, hwnd, first, last, flags)) return FALSE;
  if (msg) *msg = tmp;
  return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  MSG tmp;
  while (!peek_message(tmp, hwnd, first, last, PM_REMOVE)) {
    if (!wait_for_message() || !anything_waiting()) {
      // Nothing can come (a test's idle hook gave up, or the manual clock
      // stands still): answer as if the program were told to end.
      tmp = MSG{0, WM_QUIT, 0, 0, GetTickCount(), current_cursor_pos()};
      break;
    }
  }
  if (msg) *msg = tmp;
  return tmp.message != WM_QUIT;
}

LONG GetMessageTime() { return static_cast<LONG>(q().current.time); }

// x goes in the low word and y in the high: (100, 50) gives 0x00320064.
DWORD GetMessagePos() {
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(q().current.pt.x), static_cast<WORD>(q().current.pt.y)));
}

LONG GetMessageExtraInfo() { return 0; }

BOOL SetMessageQueue(int size) {
  if (size <= 0 || size > 120) return FALSE;
  // A new queue: whatever the old one held is lost, as in Windows.
  q().posted.clear();
  q().capacity = static_cast<size_t>(size);
  return TRUE;
}

void WaitMessage() { wait_for_message(); }

DWORD GetQueueStatus(UINT flags) {
  DWORD st = 0;
  if (!q().posted.empty()) st |= QS_POSTMESSAGE;
  MSG m;
  if (input_pending()) st |= QS_KEY | QS_MOUSEBUTTON;
  if (next_paint_message(m, 0)) st |= QS_PAINT;
  if (ms_until_next_timer() == 0) st |= QS_TIMER;
  st &= flags;
  return (st << 16) | st;
}

BOOL GetInputState() { return input_pending() ? TRUE : FALSE; }

// The one task is the kernel's.
HTASK GetWindowTask(HWND hwnd) { return IsWindow(hwnd) ? GetCurrentTask() : 0; }

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name) return 0;
  return GlobalAddAtom(name);
}

// The answer tells whether this was a key message, not whether a character came of it: key
// releases answer TRUE and post nothing.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
    return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  }
  int ch = char_for_key(msg->wParam, msg->message == WM_SYSKEYDOWN);
  note_translated_char(ch);
  if (ch >= 0)
    post_front(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(ch), msg->lParam);
  return TRUE;
}

LONG DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a procedure is called directly, ahead of the window test, because it may have no
  // window.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(GetTickCount()));
    return 0;
  }
  if (!IsWindow(msg->hwnd)) return 0;
  // Counted before the send, since the window procedure may raise the count by calling BeginPaint.
  unsigned begins = msg->message == WM_PAINT ? paint_begin_count(msg->hwnd) : 0;
  LRESULT r = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) paint_done_after_dispatch(msg->hwnd, begins);
  return static_cast<LONG>(r);
}
