/*
 * Turns a form's grid setting into pixels, rounds coordinates to that grid and paints its dots.
 * The cell is derived from the character size of the form's font, so the grid scales with the
 * font. Painting takes its starting point from the same snapping functions, which keeps the dots
 * on the snap positions.
 */
#include "designer/grid.h"

#include "designer/tools.h"
#include "designer/tracking.h"
#include "windows/colours.h"
#include "windows/containers.h"
#include "windows/fonts.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {
constexpr WORD kEtchedGrid = 0x0200;

// Even with the form's snap flag on, an active sizing snaps only while an object tool is current.
BOOL Snaps(HWND form, BOOL force) {
  if (force) return TRUE;
  if (!WndFormHasFlag(form, WND_FF_SNAP)) return FALSE;
  return !FedSizingActive() || FedIsObjectToolType(FedCurrentTool());
}

int Snap(int v, int cell, int offset) {
  if (cell <= 0) return v;
  // Rounds to the nearest multiple, less one pixel. With a cell of 8 and offset 0, 21 gives 23 and
  // 19 gives 15.
  return offset + cell * ((v + cell / 2) / cell) - 1;
}
}  // namespace

POINT FedFormCharSize(HWND form) {
  POINT size{0, 0};
  HFONT font = form && IsWindow(form) ? static_cast<HFONT>(SendMessage(form, WM_GETFONT, 0, 0)) : 0;
  WndGetFontCharSize(font, &size);
  if (size.x <= 0 || size.y <= 0) size = wndCharSize;
  return size;
}

POINT FedGridCell(HWND form) {
  POINT setting{2, 2};
  WndGetGridSize(form, &setting);
  POINT ch = FedFormCharSize(form);
  // The setting counts half characters across and quarter characters down: 2 by 2 with an 8 by 16
  // font gives a cell of 8 by 8.
  return POINT{(setting.x * ch.x) / 2, (setting.y * ch.y) / 4};
}

int FedSnapX(int value, HWND form, int offset, BOOL force) {
  return Snaps(form, force) ? Snap(value, FedGridCell(form).x, offset) : value;
}

int FedSnapY(int value, HWND form, int offset, BOOL force) {
  return Snaps(form, force) ? Snap(value, FedGridCell(form).y, offset) : value;
}

void FedPaintGrid(HDC dc, HWND form, const RECT* paint) {
  POINT cell = FedGridCell(form);
  if (cell.x <= 0 || cell.y <= 0) return;
  BOOL etched = WndFormHasFlag(form, kEtchedGrid);
  COLORREF text = 0, back = 0;
  FrmGetWindowColors(form, &text, &back);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  for (int y = FedSnapY(paint->top, form, 0, TRUE); y < paint->bottom; y += cell.y)
    for (int x = FedSnapX(paint->left, form, 0, TRUE); x < paint->right; x += cell.x) {
      if (etched) {
        SetPixel(dc, x, y, light);
        SetPixel(dc, x + 1, y + 1, dark);
      } else {
        SetPixel(dc, x, y, text);
      }
    }
}
