// What a design window shows when no designer paints it.
#include "platform/gdi/gdi.h"
#include "windows/containers.h"
#include "windows/design_hooks.h"
#include "windows/drawn_objects.h"
#include "windows/form_services.h"
#include "windows/geometry.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

// One dot at every grid point of the paint rectangle, the grid fixed to the
// form's canvas so that it scrolls with the objects on it.
void PaintGrid(HWND window, HDC dc, const RECT& paint) {
  POINT cell{};
  WndGetGridSize(window, &cell);
  if (cell.x < 2 || cell.y < 2) return;
  POINT scroll{};
  WndGetScrollOffset(window, 1, &scroll);
  COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  int x0 = paint.left - ((paint.left + scroll.x) % cell.x + cell.x) % cell.x;
  int y0 = paint.top - ((paint.top + scroll.y) % cell.y + cell.y) % cell.y;
  for (int y = y0; y < paint.bottom; y += cell.y)
    for (int x = x0; x < paint.right; x += cell.x)
      if (x >= paint.left) SetPixel(dc, x, y, ink);
}

}  // namespace

void WndPaintDesignWindowLeast(const RECT* paint, HDC dc, HWND window) {
  RECT all{};
  if (!paint) GetClientRect(window, &all), paint = &all;
  HPALETTE palette = WndGetOwnerPalette(window);
  HPALETTE old = palette ? SelectPalette(dc, palette, FALSE) : 0;
  if (palette) RealizePalette(dc);
  BOOL graphic = FALSE;
  if (!WndIsRunMode(window) && WndFormHasFlag(window, WND_FF_GRID) && !WndGetTiledChildType(window, &graphic))
    PaintGrid(window, dc, *paint);
  if (WndGetPropLong(window, WND_FIX_DRAWN_OBJECTS)) FrmPaintDrawnObjects(window, dc, paint);
  if (old) SelectPalette(dc, old, FALSE);
}
