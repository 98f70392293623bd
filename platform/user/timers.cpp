// Window and callback timers on the platform clock. A timer that is due
// yields one WM_TIMER at a time, generated when the queue is read, as in
// Windows; removing it starts the next period.
#include "platform/kernel/clock.h"
#include "platform/user/user_internal.h"

#include <algorithm>

namespace tarn::user {

namespace {

struct Timer {
  HWND hwnd;
  UINT id;
  UINT elapse;
  TIMERPROC proc;
  DWORD due;
  bool system;  // the caret's blink timer
};

std::vector<Timer>& timers() {
  static std::vector<Timer> v;
  return v;
}

UINT g_next_id = 1;

bool is_due(const Timer& t, DWORD now) { return static_cast<int32_t>(now - t.due) >= 0; }

}  // namespace

void timers_forget_window(HWND hwnd) {
  auto& v = timers();
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == hwnd; }), v.end());
}

void reset_timers() {
  timers().clear();
  g_next_id = 1;
}

UINT set_timer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc, bool system) {
  if (hwnd && !IsWindow(hwnd)) return 0;
  if (elapse == 0) elapse = 1;
  DWORD now = GetTickCount();
  auto& v = timers();
  if (!hwnd) {
    // A timer without a window gets an id of its own.
    do { id = g_next_id++; if (!g_next_id) g_next_id = 1; } while (
        std::any_of(v.begin(), v.end(), [&](const Timer& t) { return !t.hwnd && t.id == id; }));
  }
  for (auto& t : v) {
    if (t.hwnd == hwnd && t.id == id && t.system == system) {
      t.elapse = elapse;
      t.proc = proc;
      t.due = now + elapse;
      return hwnd ? TRUE : id;
    }
  }
  v.push_back(Timer{hwnd, id, elapse, proc, now + elapse, system});
  return hwnd ? (id ? id : TRUE) : id;
}

bool kill_timer(HWND hwnd, UINT id, bool system) {
  auto& v = timers();
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->hwnd == hwnd && it->id == id && it->system == system) {
      v.erase(it);
      return true;
    }
  }
  return false;
}

bool next_timer_message(MSG& msg, HWND filter, bool remove) {
  DWORD now = GetTickCount();
  for (auto& t : timers()) {
    if (!is_due(t, now) || !window_matches(t.hwnd, filter)) continue;
    msg = MSG{t.hwnd, static_cast<UINT>(t.system ? WM_SYSTIMER : WM_TIMER), static_cast<WPARAM>(t.id),
              reinterpret_cast<LPARAM>(t.proc), now, current_cursor_pos()};
    if (remove) t.due = now + t.elapse;
    return true;
  }
  return false;
}

long ms_until_next_timer() {
  DWORD now = GetTickCount();
  long best = -1;
  for (auto& t : timers()) {
    long d = static_cast<int32_t>(t.due - now);
    if (d < 0) d = 0;
    if (best < 0 || d < best) best = d;
  }
  return best;
}

}  // namespace tarn::user

using namespace tarn::user;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) { return set_timer(hwnd, id, elapse, proc, false); }

BOOL KillTimer(HWND hwnd, UINT id) { return kill_timer(hwnd, id, false) ? TRUE : FALSE; }
