// What tests (and tools) use to drive the window manager without a person:
// inject input, pump the queue until it is idle, record the messages that
// windows receive, look at the caret.
#pragma once

#include "platform/user/user.h"

#include <functional>
#include <string>
#include <vector>

namespace tarn::user {

// ---- input --------------------------------------------------------------
void inject_key_down(UINT vk, UINT scan = 0, bool extended = false);
void inject_key_up(UINT vk, UINT scan = 0, bool extended = false);
void inject_key(UINT vk);                 // down, then up
void inject_char(char ch);                // the display's character event
void inject_mouse_move(int x, int y);     // screen coordinates
void inject_button_down(int x, int y, int button = 1);  // 1 left, 2 right, 3 middle
void inject_button_up(int x, int y, int button = 1);
void inject_click(int x, int y, int button = 1);
void inject_quit();                       // the user closed the screen's window

// Dispatches (with TranslateMessage) until nothing waits; answers the number
// of messages dispatched. Stops after `limit` messages, so that a window
// that keeps posting to itself cannot hang a test.
int pump_until_idle(int limit = 10000);

// Called when GetMessage or WaitMessage find the queue empty. The hook may
// inject input or move the clock and answers true to wait again; false
// makes GetMessage answer as though WM_QUIT came. Without a hook, on the
// manual clock, an empty queue does the same (nothing could come); on the
// real clock the wait is real.
void set_idle_hook(std::function<bool()> hook);

// Destroys every window and brings the window manager back to its start:
// empty queue, no timers, hooks, focus or capture, default colours, the
// clock in manual mode at `clock`.
void reset_for_tests(DWORD clock = 1000);

// ---- recording ---------------------------------------------------------
struct Recorded {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

// A window procedure that records every message, then gives it to the
// handler set for the window (or its class), else to DefWindowProc.
LRESULT recording_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Registers a class with recording_proc; answers its atom.
ATOM register_recording_class(const char* name, UINT style = 0, int wnd_extra = 0, int cls_extra = 0);
// handled = false lets DefWindowProc answer.
using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool& handled)>;
void set_handler(HWND hwnd, Handler h);
void set_class_handler(const char* class_name, Handler h);

std::vector<Recorded>& recorded();
void clear_recorded();
// The message numbers `hwnd` received, in order (all windows when 0).
std::vector<UINT> recorded_messages(HWND hwnd = 0);
// The same, without messages that are sent constantly (WM_SETCURSOR,
// WM_NCHITTEST, WM_GETMINMAXINFO, mouse moves, paint and timer messages),
// to keep sequence checks readable.
std::vector<UINT> recorded_sequence(HWND hwnd = 0);
std::string message_name(UINT msg);

// ---- caret ---------------------------------------------------------------
struct CaretState {
  HWND owner = 0;
  HBITMAP bitmap = 0;
  int width = 0, height = 0;
  POINT pos{0, 0};
  int hide_count = 0;
  bool on = false;  // drawn at this moment
};
const CaretState& caret_state();

}  // namespace tarn::user
