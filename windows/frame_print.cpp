/*
 * Prints a frame, picture or line window into the rectangle of a print record. The width of the
 * pen the caller selected into the printer context serves as one border unit, so it is read before
 * other pens are selected. Client positions are scaled onto the rectangle, outlines and lines are
 * drawn in black, and the saved context state is restored at the end.
 */
#include "windows/frame_print.h"

#include "windows/drawing.h"
#include "windows/frame_painter.h"
#include "windows/pic_content.h"
#include "windows/window_identity.h"

namespace {

// Maps the window's client coordinates onto the printer rectangle.
struct Scale {
  RECT to;
  int fromWidth, fromHeight;
  int X(int x) const { return to.left + Part(x, to.right - to.left, fromWidth); }
  int Y(int y) const { return to.top + Part(y, to.bottom - to.top, fromHeight); }
  // The product is formed in 64 bits so that it cannot overflow. Position 50 of a width of 200,
  // printed on 600 units starting at 100, lands at 100 + 150 = 250. A window without extent maps
  // to the left or top edge.
  static int Part(int v, int to, int from) { return from ? static_cast<int>(static_cast<long long>(v) * to / from) : 0; }
};

Scale ScaleOf(HWND window, const FrmPrintRecord* p) {
  RECT c;
  GetClientRect(window, &c);
  return Scale{RECT{p->left, p->top, p->right, p->bottom}, c.right - c.left, c.bottom - c.top};
}

// Divides the screen's unit out again, as the printed width is counted in printer pens: 3 units
// with a pen of 3 make 9.
int BorderUnits(DWORD style) {
  int unit = GetSystemMetrics(SM_CXBORDER);
  return unit > 0 ? FrmObjectBorderWidth(style) / unit : FrmObjectBorderWidth(style);
}

void PrintFrame(HWND window, const FrmPrintRecord* p, int pw) {
  DWORD style = static_cast<DWORD>(GetWindowLong(window, 0));
  Scale s = ScaleOf(window, p);
  int m = FrmDesignMargin(window);
  // The design margin is in client pixels, so it comes off before scaling.
  RECT object{s.X(m), s.Y(m), s.X(s.fromWidth - m), s.Y(s.fromHeight - m)};
  int pen = BorderUnits(style) * pw;
  if (WndGetItemType(window) == 18) {
    if (WORD content = static_cast<WORD>(GetWindowWord(window, 4))) {
      RECT inner = object;
      InflateRect(&inner, -pen, -pen);
      if (inner.right > inner.left && inner.bottom > inner.top) {
        BOOL disabled = (GetWindowLong(window, GWL_STYLE) & WS_DISABLED) != 0;
        PicDraw(window, content, p->dc, 0, &inner, TRUE, disabled);
      }
    }
  }
  if (pen <= 0) return;
  // PS_INSIDEFRAME keeps a wide pen within the rectangle, where the picture has left room for it.
  HPEN outline = CreatePen(PS_INSIDEFRAME, pen, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(p->dc, outline);
  HGDIOBJ oldBrush = SelectObject(p->dc, GetStockObject(NULL_BRUSH));
  if (style & FRM_OS_ROUND) {
    int corner = WndGetCornerSize(&object);
    RoundRect(p->dc, object.left, object.top, object.right, object.bottom, corner, corner);
  } else {
    Rectangle(p->dc, object.left, object.top, object.right, object.bottom);
  }
  SelectObject(p->dc, oldBrush);
  SelectObject(p->dc, oldPen);
  DeleteObject(outline);
}

void PrintLine(HWND window, const FrmPrintRecord* p, int pw) {
  DWORD style = static_cast<DWORD>(GetWindowLong(window, 0));
  int width = BorderUnits(style) * pw;
  if (width <= 0) return;
  Scale s = ScaleOf(window, p);
  POINT a, b;
  FrmLineEnds(window, &a, &b);
  HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(p->dc, pen);
  MoveTo(p->dc, s.X(a.x), s.Y(a.y));
  LineTo(p->dc, s.X(b.x), s.Y(b.y));
  SelectObject(p->dc, old);
  DeleteObject(pen);
}

}  // namespace

int FrmSelectedPenWidth(HDC dc) {
  // Selecting a stock pen hands back the one in use, which is put back at once.
  HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, pen);
  LOGPEN lp{};
  if (!pen || !GetObject(pen, sizeof lp, &lp)) return 1;
  return lp.lopnWidth.x > 1 ? lp.lopnWidth.x : 1;
}

void FrmPrintObjectWindow(HWND window, const FrmPrintRecord* p) {
  if (!p || !p->dc) return;
  int pw = FrmSelectedPenWidth(p->dc);
  int saved = SaveDC(p->dc);
  if (p->region) SelectClipRgn(p->dc, p->region);
  if (WndGetItemType(window) == 17) PrintLine(window, p, pw);
  else PrintFrame(window, p, pw);
  RestoreDC(p->dc, saved);
}
