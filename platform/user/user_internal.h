// Calls between the window manager's modules.
#pragma once

#include "platform/user/window_internal.h"

#include <string>

namespace tarn::user {

// classes
std::string name_from_arg(LPCSTR name);
WndClass* find_class(LPCSTR name, HINSTANCE inst);
WndClass* register_class(const WNDCLASS& wc, bool system);
void unregister_all_classes(bool keep_system);
bool drop_module_classes(HINSTANCE module);  // the unload hook: TRUE while windows of its classes live
// The registered class at a place of the registration order; null past the end.
const WndClass* class_at(size_t index);
WORD get_extra_word(const std::vector<BYTE>& bytes, int index);
bool set_extra_word(std::vector<BYTE>& bytes, int index, WORD v, WORD& old);
LONG get_extra_long(const std::vector<BYTE>& bytes, int index);
bool set_extra_long(std::vector<BYTE>& bytes, int index, LONG v, LONG& old);

// window table
void register_system_classes();
void reset_window_table();
HWND add_window(std::unique_ptr<Window> w);
std::unique_ptr<Window> remove_window(HWND hwnd);
void for_each_window(void (*f)(Window&, void*), void* data);
void link_child(Window& parent, HWND child, HWND after);  // after: HWND_TOP, HWND_BOTTOM or a sibling
void unlink_child(Window& parent, HWND child);

// positions
bool set_window_pos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
void constrain_windowpos(HWND hwnd, WINDOWPOS* wp);
void reset_defer();
// Default positions of overlapped windows start again at the corner.
void reset_cascade();
void set_window_rects(Window& w, const RECT& wnd, const RECT& client);
void send_size_move(HWND hwnd);
RECT calc_client(HWND hwnd, const RECT& wnd);
void minmax_info(HWND hwnd, MINMAXINFO& mmi);

// queue
bool peek_message(MSG& msg, HWND hwnd, UINT first, UINT last, UINT flags);
bool post_front(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
bool anything_waiting();
// False when nothing can come: the idle hook gave up or the clock is manual.
bool wait_for_message();
// BeginPaint calls the window has made; DispatchMessage of WM_PAINT takes
// the count before and hands it to paint_done_after_dispatch.
unsigned paint_begin_count(HWND hwnd);
void paint_done_after_dispatch(HWND hwnd, unsigned begins_before);
// The raw input source: the display's back end.
void pump_backend();
void present_screen();
void use_headless_screen(int width, int height);
void wait_backend(int timeout_ms);
POINT current_cursor_pos();
// WM_CHAR for a key, -1 when the key makes none.
int char_for_key(WPARAM vk, bool alt);
void note_translated_char(int ch);
void queue_forget_window(HWND hwnd);
void post_quit_pending_reset();
void reset_queue();

// timers
UINT set_timer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc, bool system);
bool kill_timer(HWND hwnd, UINT id, bool system);
void timers_forget_window(HWND hwnd);
bool next_timer_message(MSG& msg, HWND filter, bool remove);
long ms_until_next_timer();
void reset_timers();

// focus and activation
void focus_forget_window(HWND hwnd);
bool activate_window(HWND hwnd, WORD how, bool set_focus = true);
void reset_focus();

// input
void reset_input();
bool next_input_message(MSG& msg, HWND filter, UINT first, UINT last, bool remove);
bool input_pending();
void note_message_state(const MSG& msg);

// hooks
bool call_keyboard_hook(WPARAM vk, LPARAM lp, bool remove);
void reset_hooks();

// props
void props_clear(Window& w);

// painting: pending paint for the filter, and the WM_PAINT for it
bool next_paint_message(MSG& msg, HWND filter);
void paint_forget_window(HWND hwnd);

// messages
bool message_in_range(UINT msg, UINT first, UINT last);
bool window_matches(HWND msg_hwnd, HWND filter);
void set_current_message(const MSG& msg);

// the default colour scheme again
void reset_sys_colors();
// colour brushes follow the scheme; the screen is redrawn
void sys_color_brushes_changed();
void redraw_everything();
void redraw_caption(HWND hwnd);
// what moving, sizing, showing or hiding uncovered or changed
void expose_after_change(HWND hwnd, const RECT& old_screen, bool was_visible, UINT flags, bool client_moved);

// An icon or cursor of a module's resources by its group name; 0 when
// there is none.
HICON load_resource_icon(HINSTANCE inst, LPCSTR name, bool cursor);

}  // namespace tarn::user
