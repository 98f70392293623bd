// What the drawing functions need from a DC: its target pixels, its clipping
// in target coordinates, its coordinate mapping and its colours resolved for
// the target.
#pragma once

#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

namespace tarn::gdi {

// Null px when the DC cannot be drawn on (an information context).
Target dc_target(DCObj& dc);
// Where drawing may go, in target coordinates: the target's bounds, the
// visible region of a screen DC and the DC's clipping region.
Region dc_clip(DCObj& dc, const Target& t);

// Logical to device coordinates of the DC (without the screen origin).
POINT lp_to_dp(const DCState& st, int x, int y);
POINT dp_to_lp(const DCState& st, int x, int y);
// Logical to target coordinates (device plus the screen DC's origin).
POINT lp_to_target(const DCObj& dc, int x, int y);
// A logical rectangle in target coordinates, ordered (left <= right ...).
RECT lp_rect_to_target(const DCObj& dc, int left, int top, int right, int bottom);
// Lengths along x and y from logical to device units (absolute values).
int scale_x(const DCState& st, int len);
int scale_y(const DCState& st, int len);
int unscale_x(const DCState& st, int len);
int unscale_y(const DCState& st, int len);

// A COLORREF (palette indexes resolved through the selected palette) as a
// pixel of the target.
uint32_t dc_pixel(const DCObj& dc, const Target& t, COLORREF c);
// The brush as a pattern for the target; none for a null brush or handle 0.
Pattern brush_pattern(const DCObj& dc, const Target& t, HBRUSH brush);
// The ROP3 index of the DC's ROP2 mode.
uint8_t dc_rop(const DCObj& dc);

int display_caps(int index);

}  // namespace tarn::gdi
