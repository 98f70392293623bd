// Painting until the drawing library is part of the build: nothing is
// invalid and nothing is drawn.
#include "platform/user/test_support.h"
#include "platform/user/user_internal.h"

namespace tarn::user {

bool next_paint_message(MSG&, HWND) { return false; }
void paint_forget_window(HWND) {}
void paint_done_after_dispatch(HWND) {}
LRESULT def_paint_message(HWND, UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}
void expose_after_change(HWND, const RECT&, bool, UINT, bool) {}
void redraw_everything() {}
void redraw_caption(HWND) {}
void sys_color_brushes_changed() {}
void draw_drag_frame(const RECT&, bool) {}
void draw_caret(const CaretState&) {}
void message_beep() {}

}  // namespace tarn::user
