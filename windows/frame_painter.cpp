/*
 * Paints frames, picture borders and lines from an object style long. FrmPaintFrame cuts the
 * rectangle into an outer and an inner shape, draws the border chosen by the style's high word,
 * then fills the inner shape or lets the picture content draw there. The shadowed and etched looks
 * need only two colours: the frame colour, taken from the context's text colour, and a highlight
 * picked against the background brush. Widths are counted in units of SM_CXBORDER.
 */
#include "windows/frame_painter.h"

#include "windows/drawing.h"
#include "windows/pic_content.h"

namespace {
// A null brush, or one that GetObject cannot describe, counts as white, which makes Highlight
// choose grey.
COLORREF BrushColor(HBRUSH brush) {
  LOGBRUSH lb{};
  if (!brush || !GetObject(brush, sizeof lb, &lb)) return RGB(255, 255, 255);
  return lb.lbColor;
}

// White, or light grey where white would not show against the background.
COLORREF Highlight(HBRUSH background) {
  return BrushColor(background) == RGB(255, 255, 255) ? RGB(0xC0, 0xC0, 0xC0) : RGB(255, 255, 255);
}

HRGN ShapeRegion(const RECT& r, bool round) {
  if (!round) return CreateRectRgnIndirect(&r);
  int c = WndGetCornerSize(&r);
  return CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom + 1, c, c);
}
}  // namespace

// Etched borders take two units whatever the thickness bits say. With a high word of 0 the
// thickness counts only beside the solid or shadow flag: with a unit of 1 pixel, style 0x0203
// gives 3 and 0x0003 gives 0.
int FrmObjectBorderWidth(DWORD style) {
  int unit = GetSystemMetrics(SM_CXBORDER);
  int thickness = static_cast<int>(style & FRM_OS_THICKNESS);
  switch (HIWORD(style)) {
    case FRM_OS_ETCHED: return 2 * unit;
    case FRM_OS_RAISED: return thickness * unit;
    default: break;
  }
  return (LOWORD(style) & (FRM_OS_SOLID | FRM_OS_DROP_SHADOW)) ? thickness * unit : 0;
}

// Draws the border twice, each time clipped to one half of its box, the upper left or the lower
// right. With inset the upper left takes the frame colour and the lower right the highlight,
// otherwise the other way round. The ring passed in is the whole outer shape; FrameRgn draws just
// its edge.
void FrmDrawBorder3D(HDC dc, HRGN clip, HRGN ring, HBRUSH background, HBRUSH frame, BOOL inset, BOOL round, int w,
                     int h) {
  RECT b;
  GetRgnBox(ring, &b);
  int saved = SaveDC(dc);
  RECT box;
  // SelectClipRgn below replaces the clip of the context, so the box of the old clip is cut into
  // each part by hand.
  GetClipBox(dc, &box);
  HRGN boxRgn = CreateRectRgnIndirect(&box);
  HBRUSH light = CreateSolidBrush(Highlight(background));
  POINT upper[7], lower[5];
  int nUpper, nLower;
  if (!round) {
    // Both polygons share the inner points, w and h in from the top right and bottom left corners,
    // so the two colours meet there in a slanted joint.
    POINT u[5] = {{b.left, b.bottom}, {b.left, b.top}, {b.right, b.top}, {b.right - w, b.top + h},
                  {b.left + w, b.bottom - h}};
    POINT l[5] = {{b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}, {b.right - w, b.top + h},
                  {b.left + w, b.bottom - h}};
    for (int i = 0; i < 5; ++i) upper[i] = u[i], lower[i] = l[i];
    nUpper = nLower = 5;
  } else {
    int u = GetSystemMetrics(SM_CXBORDER);
    int midY = (b.top + b.bottom) / 2, midX = (b.left + b.right) / 2;
    POINT up[7] = {{b.right, b.top + u + h}, {b.right, b.top}, {b.left, b.top}, {b.left, b.bottom},
                   {b.left + u + w, b.bottom}, {b.left + u + w, midY}, {midX, b.top + u + h}};
    POINT lo[5] = {{b.right, b.top + u + h}, {b.right, b.bottom}, {b.left + u + w, b.bottom},
                   {b.left + u + w, midY}, {midX, b.top + u + h}};
    for (int i = 0; i < 7; ++i) upper[i] = up[i];
    for (int i = 0; i < 5; ++i) lower[i] = lo[i];
    nUpper = 7;
    nLower = 5;
  }
  struct Part {
    const POINT* points;
    int count;
    HBRUSH colour, other;
  } parts[2] = {{upper, nUpper, inset ? frame : light, inset ? light : frame},
                {lower, nLower, inset ? light : frame, inset ? frame : light}};
  for (const Part& p : parts) {
    HRGN part = CreatePolygonRgn(p.points, p.count, ALTERNATE);
    CombineRgn(part, part, boxRgn, RGN_AND);
    if (clip) CombineRgn(part, part, clip, RGN_AND);
    SelectClipRgn(dc, part);
    FrameRgn(dc, ring, p.colour, w, h);
    // A border wider than 3 pixels also gets a thin outer line in the opposite colour.
    if (w > 3 && h > 3) FrameRgn(dc, ring, p.other, 1, 1);
    DeleteObject(part);
  }
  RestoreDC(dc, saved);
  DeleteObject(boxRgn);
  DeleteObject(light);
}

// Draws the outline in the highlight one unit down and to the right, then in the frame colour over
// it, so that a light line runs beside the dark one.
void FrmDrawEtchedBorder(HDC dc, HRGN ring, HBRUSH frame, HBRUSH background, BOOL round) {
  int u = GetSystemMetrics(SM_CXBORDER);
  HPEN light = CreatePen(PS_SOLID, u, Highlight(background));
  HPEN dark = CreatePen(PS_SOLID, u, BrushColor(frame));
  RECT b;
  GetRgnBox(ring, &b);
  int c = 0;
  if (round) {
    RECT wider{b.left, b.top, b.right + 1, b.bottom + 1};
    c = WndGetCornerSize(&wider);
  }
  // The null brush keeps Rectangle and RoundRect from painting over the inside.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, light);
  auto outline = [&](int l, int t, int r, int bt) {
    if (round) RoundRect(dc, l, t, r, bt, c, c);
    else Rectangle(dc, l, t, r, bt);
  };
  outline(b.left + u, b.top + u, b.right, b.bottom);
  SelectObject(dc, dark);
  outline(b.left, b.top, b.right - u, b.bottom - u);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(light);
  DeleteObject(dark);
}

void FrmPaintFrame(WORD content, HWND window, HRGN region, HBRUSH brush, DWORD style, const RECT* rect, HWND parent, HDC dc) {
  int saved = SaveDC(dc);
  // Remembers a brush made here, so that one passed in by the caller is not deleted at the end.
  HBRUSH own = 0;
  if (!brush) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    brush = own = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    if (parent) WndAlignBrush(parent, dc, brush);
  }
  bool round = (style & FRM_OS_ROUND) != 0;
  int width = FrmObjectBorderWidth(style);
  HRGN outer = ShapeRegion(*rect, round);
  RECT in = *rect;
  InflateRect(&in, -width, -width);
  // A border too wide for the rectangle leaves an empty inside rather than a reversed one: 10
  // pixels from 0 with a width of 6 give left 6 and right 4, and right becomes 6.
  if (in.right < in.left) in.right = in.left;
  if (in.bottom < in.top) in.bottom = in.top;
  HRGN inner = ShapeRegion(in, round);
  if (width) {
    HBRUSH frame = CreateSolidBrush(GetTextColor(dc));
    HRGN ring = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(ring, outer, inner, RGN_DIFF);
    bool plainBits = (LOWORD(style) & FRM_OS_BORDER_BITS) != 0;
    switch (HIWORD(style)) {
      case 0:
        // The shadow is drawn only when it is the sole border bit: 0x0400 is shadowed, 0x0600
        // plain.
        if ((LOWORD(style) & FRM_OS_BORDER_BITS) == FRM_OS_DROP_SHADOW)
          FrmDrawBorder3D(dc, region, outer, brush, frame, TRUE, round, width, width);
        else FrameRgn(dc, outer, frame, width, width);
        break;
      case FRM_OS_RAISED:
        if (!plainBits) FrmDrawBorder3D(dc, region, outer, brush, frame, FALSE, round, width, width);
        else FrameRgn(dc, outer, frame, width, width);
        break;
      case FRM_OS_ETCHED:
        if (!plainBits) FrmDrawEtchedBorder(dc, outer, frame, brush, round);
        else FrameRgn(dc, outer, frame, width, width);
        break;
      default: FrameRgn(dc, outer, frame, width, width); break;
    }
    DeleteObject(ring);
    DeleteObject(frame);
  }
  if (!content) {
    FillRgn(dc, inner, brush);
  } else {
    SelectClipRgn(dc, inner);
    if (region) {
      HRGN both = CreateRectRgn(0, 0, 0, 0);
      CombineRgn(both, inner, region, RGN_AND);
      // The context keeps its own copy of the clip region, so this one can be deleted at once.
      SelectClipRgn(dc, both);
      DeleteObject(both);
    }
    const PicContent* c = PicGetContent(content);
    // Pictures of more than one frame are not drawn in the disabled look.
    BOOL disabled = window && (GetWindowLong(window, GWL_STYLE) & WS_DISABLED) && c && c->frames <= 1;
    PicDraw(window, content, dc, brush, &in, FALSE, disabled);
  }
  RestoreDC(dc, saved);
  DeleteObject(outer);
  DeleteObject(inner);
  if (own) DeleteObject(own);
}

void FrmDrawLine(HDC dc, int x1, int y1, int x2, int y2, DWORD style) {
  int width = static_cast<int>(style & FRM_OS_THICKNESS) * GetSystemMetrics(SM_CXBORDER);
  // A thickness of 0 still draws a line one pixel wide.
  if (width < 1) width = 1;
  HPEN pen = CreatePen(PS_SOLID, width, GetTextColor(dc));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  if (HIWORD(style) == FRM_OS_ETCHED) {
    // The etched look: a highlight line beside the dark one.
    HPEN light = CreatePen(PS_SOLID, width, RGB(255, 255, 255));
    SelectObject(dc, light);
    // The highlight moves down for a horizontal line and to the right for any other.
    bool flat = (y1 == y2);
    MoveToEx(dc, x1 + (flat ? 0 : width), y1 + (flat ? width : 0), nullptr);
    LineTo(dc, x2 + (flat ? 0 : width), y2 + (flat ? width : 0));
    SelectObject(dc, pen);
    DeleteObject(light);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}
