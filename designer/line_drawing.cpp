/*
 * Draws line objects with GDI pens, each stroke through one helper that leaves the context's pen
 * as it was. The screen version chooses between a solid and an etched look from the style bits,
 * while the other draws in black at a scaled width.
 */
#include "designer/line_drawing.h"

#include <cstdlib>

#include "platform/user/user.h"
#include "windows/frame_painter.h"
#include "windows/frame_print.h"

namespace {

void Stroke(HDC dc, int style, int width, COLORREF colour, POINT a, POINT b) {
  HPEN pen = CreatePen(style, width, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveTo(dc, a.x, a.y);
  // The pen has to leave the context before it can be deleted.
  LineTo(dc, b.x, b.y);
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

void FedDrawLine(HDC dc, POINT end, POINT start, DWORD style, BOOL keepColour) {
  if (!dc) return;
  WORD kind = LOWORD(style) & FRM_OS_BORDER_BITS;
  WORD high = HIWORD(style) & 3;
  bool solid = kind == FRM_OS_SOLID && high == 0;
  bool etched = kind == 0 && high == FRM_OS_ETCHED;
  if (!solid && !etched) return;
  COLORREF oldText = keepColour ? 0 : SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // Read after the optional colour change, so both settings of keepColour share the drawing code
  // below.
  COLORREF ink = GetTextColor(dc);
  if (solid) {
    Stroke(dc, PS_INSIDEFRAME, FrmObjectBorderWidth(style), ink, start, end);
  } else {
    Stroke(dc, PS_SOLID, GetSystemMetrics(SM_CXBORDER), ink, start, end);
    // The light edge lies right of a steep line and below a flat one.
    bool steep = std::abs(end.y - start.y) > std::abs(end.x - start.x);
    // A vertical line at x 10 gets its white partner at x 11; a line at exactly 45 degrees counts
    // as flat.
    POINT a = start, b = end;
    (steep ? a.x : a.y) += 1;
    (steep ? b.x : b.y) += 1;
    Stroke(dc, PS_SOLID, GetSystemMetrics(SM_CXBORDER), RGB(255, 255, 255), a, b);
  }
  if (!keepColour) SetTextColor(dc, oldText);
}

void FedDrawFrameLine(HDC dc, POINT end, POINT start, DWORD style) {
  if (!dc) return;
  int width = FrmObjectBorderWidth(style);
  // CreatePen takes a width of 0 as one pixel, so without this test a borderless style would still
  // draw.
  if (width <= 0) return;
  Stroke(dc, PS_INSIDEFRAME, width * FrmSelectedPenWidth(dc), RGB(0, 0, 0), start, end);
}
