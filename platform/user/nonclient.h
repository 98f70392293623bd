// The layout of a window's non-client area in screen coordinates.
#pragma once

#include "platform/user/window_internal.h"

namespace tarn::user {

struct NcLayout {
  RECT window{}, client{}, inner{};
  int fx = 0, fy = 0;
  bool thick = false;
  bool has_caption = false, has_sysmenu = false, has_minbox = false, has_maxbox = false;
  bool has_menu = false, has_vscroll = false, has_hscroll = false, has_grip = false;
  RECT caption{}, sysmenu{}, minbox{}, maxbox{}, menu{}, vscroll{}, hscroll{}, grip{};
};

NcLayout nc_layout(const Window& w);
int nc_hit_test(const Window& w, POINT pt);

// Runs the system's move or size loop for `cmd` (SC_MOVE, SC_SIZE and their
// low codes); `pt` is where the mouse went down, in screen coordinates.
void move_size_loop(HWND hwnd, WPARAM cmd, POINT pt);
// Tracks a press on a caption button; true when it was released over it.
bool track_caption_button(HWND hwnd, int hit);

}  // namespace tarn::user
