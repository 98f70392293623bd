// What the window manager uses to hand out DCs on the screen: a DC has an
// origin (the top-left of its window or client area in screen coordinates)
// and a visible region in screen coordinates, both given by its owner.
// Device coordinates of such a DC are relative to its origin; drawing never
// leaves the visible region, whatever the application's clipping says.
#pragma once

#include "platform/display/display.h"
#include "platform/gdi/pixmap.h"
#include "platform/gdi/region.h"
#include "platform/kernel/wintypes.h"

namespace tarn::gdi {

// A DC on the screen with origin (0, 0) and the whole screen visible.
HDC create_screen_dc();
// Both answer FALSE for a handle that is no screen DC.
BOOL set_dc_origin(HDC hdc, POINT origin);
BOOL set_dc_visible_region(HDC hdc, const Region& visible);
// Gives the DC its default attributes and objects again (no clipping, MM_TEXT,
// stock pen, brush and font), as a DC taken anew from a cache has them.
BOOL reset_dc(HDC hdc);

// Regions between HRGN handles and the window manager's own Region values
// (update and visible regions). region_of answers null for a handle that is
// no region; the pointer is valid until the region changes or is deleted.
const Region* region_of(HRGN rgn);
HRGN create_region_handle(const Region& r);
BOOL set_region(HRGN rgn, const Region& r);

// The masks of an icon or cursor, for drawing the pointer: `and_mask` is
// monochrome, `xor_image` colour (or monochrome for a cursor).
struct IconImage {
  int width = 0, height = 0;
  POINT hotspot{0, 0};
  bool cursor = false;
  const Pixmap* and_mask = nullptr;
  const Pixmap* xor_image = nullptr;
};
bool get_icon_image(HICON icon, IconImage& out);

// A cursor or icon as a pointer shape for the screen: AND 1 / XOR 0 is
// transparent, AND 0 takes the image's colour, and AND 1 / XOR 1 (inverting
// the screen, which a pointer image cannot do) becomes black. False for a
// handle that is neither.
bool pointer_image(HCURSOR cursor, display::PointerImage& out);

}  // namespace tarn::gdi
