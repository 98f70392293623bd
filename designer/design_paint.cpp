// A design window's own surface: its palette, the grid unless a tiled
// child covers it, the page marks, the drawn objects, and the mark of a
// selected container. Frames, lines and pictures paint themselves.
#include "designer/design_filter.h"
#include "designer/grid.h"
#include "designer/page_marks.h"
#include "designer/selection.h"
#include "platform/gdi/gdi.h"
#include "windows/containers.h"
#include "windows/drawn_objects.h"
#include "windows/form_services.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

void FedPaintDesignWindow(const RECT* paint, HDC dc, HWND window) {
  RECT all{};
  if (!paint) GetClientRect(window, &all), paint = &all;
  HPALETTE palette = WndGetOwnerPalette(window);
  HPALETTE old = palette ? SelectPalette(dc, palette, FALSE) : 0;
  if (palette) RealizePalette(dc);
  BOOL graphic = FALSE;
  BOOL tiled = WndGetTiledChildType(window, &graphic) != 0;
  if (!WndIsRunMode(window) && WndFormHasFlag(window, WND_FF_GRID) && !tiled) {
    int saved = SaveDC(dc);
    FedPaintGrid(dc, window, paint);
    RestoreDC(dc, saved);
  }
  if (!tiled) FedPaintPageMarks(window, dc);
  if (WndGetPropLong(window, WND_FIX_DRAWN_OBJECTS)) FrmPaintDrawnObjects(window, dc, paint);
  if (!WndIsRunMode(window) && FedNeedsSelectionMark(window)) FedDrawContainerMark(window, dc);
  if (old) SelectPalette(dc, old, FALSE);
}
