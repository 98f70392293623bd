#include "designer/size_bar.h"

#include "platform/gdi/gdi.h"
#include "windows/lib_startup.h"

void FedDrawSizeBar(HWND window, WORD side, BOOL highlighted) {
  if (!window || !IsWindow(window)) return;
  RECT w;
  GetWindowRect(window, &w);
  int width = w.right - w.left, height = w.bottom - w.top;
  int b = GetSystemMetrics(SM_CXBORDER), c = GetSystemMetrics(SM_CYBORDER);
  RECT band{}, line{};
  switch (side) {
    case 128: band = {0, height - c, width, height}; line = {0, height - 2 * c, width, height - c}; break;
    case 16: band = {width - b, 0, width, height}; line = {width - 2 * b, 0, width - b, height}; break;
    case 32: line = {0, 0, b, height}; band = {b, 0, 2 * b, height}; break;
    case 64: line = {0, 0, width, c}; band = {0, c, width, 2 * c}; break;
    default: return;
  }
  HDC dc = GetWindowDC(window);
  if (!dc) return;
  if (highlighted) {
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  } else {
    // Unlit the bar is one border wide: the line in the frame colour at
    // the very edge, where the band lies for the top and left sides.
    HBRUSH frame = wndShared.windowFrameBrush ? wndShared.windowFrameBrush : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(dc, side == 128 || side == 16 ? &band : &line, frame);
  }
  ReleaseDC(window, dc);
}
