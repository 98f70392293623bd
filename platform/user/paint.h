// Painting between the window manager's modules.
#pragma once

#include "platform/gdi/region.h"
#include "platform/user/window_internal.h"

namespace tarn::user {

gdi::Region visible_region(const Window& w, bool client);
void invalidate_screen(HWND hwnd, const gdi::Region& rgn, bool erase, bool children, bool frame);
void invalidate_window_all(HWND hwnd, bool erase);
void offset_update(HWND hwnd, int dx, int dy);
// Pair each call with release_window_dc, which keeps the DC for reuse by later callers.
HDC window_dc(HWND hwnd, bool whole_window, const gdi::Region* clip_screen);
void release_window_dc(HDC dc);
// The cache owns the brush, so callers must not delete it; an index out of range gives 0.
HBRUSH sys_color_brush(int index);
void paint_frame(HWND hwnd);
void reset_paint();

}  // namespace tarn::user
