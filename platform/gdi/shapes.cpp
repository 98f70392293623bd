/*
 * Draws pixels, lines, outlines and filled shapes on a DC, and fills areas found by colour. A
 * drawing call opens a Canvas, maps its logical coordinates to target pixels, and turns the shape
 * into row runs or regions before it paints. Lines collect in a Stroke, whose dash phase runs on
 * from one segment to the next; closed shapes are split into a frame and an inside that
 * paint_shape fills with pen and brush. Frames come from subtracting regions, so their pixels are
 * exact and are painted once. limit_of bounds the work for shapes far larger than the clipping.
 */
#include "platform/display/display.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/geometry.h"

#include <algorithm>
#include <cmath>

using namespace tarn::gdi;

namespace {

// Expands each band into one run per row, so that filter_spans can judge single pixels: band [2,
// 4) with span [0, 5) gives that run for row 2 and again for row 3.
std::vector<RowSpan> region_rows(const Region& r) {
  std::vector<RowSpan> v;
  for (const Band& bd : r.bands())
    for (int y = bd.top; y < bd.bottom; ++y)
      for (const Span& sp : bd.spans) v.push_back(RowSpan{y, sp.x0, sp.x1});
  return v;
}

// Dash lengths in pixels, on and off by turns.
const std::vector<int>& dash_of(int style) {
  // The empty list stands for an unbroken line. Its lengths add up to 0, which stroke_line takes
  // as having no pattern, and any style without a case below, PS_INSIDEFRAME among them, ends up
  // there.
  static const std::vector<int> solid{}, dash{18, 6}, dot{3, 3}, dashdot{9, 6, 3, 6}, dashdotdot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashdot;
    case PS_DASHDOTDOT: return dashdotdot;
    default: return solid;
  }
}

// The pixels a pen lays along a path: those of the dashes and, for styled
// pens, those of the gaps (which an opaque background fills).
struct Stroke {
  // A pen without a dash pattern puts every pixel in `on`, so `off` stays empty and no background
  // is painted for it.
  std::vector<RowSpan> on, off;
  int phase = 0;  // position in the dash pattern, carried from segment to segment
};

// Cuts a long segment to the limit (Liang-Barsky); false when it misses.
// The ends move to the nearest pixels, which is exact enough for lines
// many times longer than the visible area.
bool cut_segment(POINT& a, POINT& b, const RECT& lim, bool& end_cut) {
  double x0 = a.x, y0 = a.y, dx = b.x - a.x, dy = b.y - a.y, t0 = 0, t1 = 1;
  // Narrows [t0, t1] to the part of the segment where p * t <= q. A negative p means the line is
  // entering at this edge and raises t0, a positive p means it is leaving and lowers t1, and p = 0
  // runs parallel, so q alone decides. With x from -100 to 300 and limits [0, 201), the left edge
  // gives t0 = 100 / 400 = 0.25 and the right edge t1 = 300 / 400 = 0.75, which leaves x from 0 to
  // 200.
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!edge(-dx, x0 - lim.left) || !edge(dx, lim.right - 1 - x0) || !edge(-dy, y0 - lim.top) ||
      !edge(dy, lim.bottom - 1 - y0))
    return false;
  // Tells the caller that b is no longer the true end of the segment. The new ends are computed
  // from the copies in x0, y0, dx and dy, so overwriting b before a does no harm.
  end_cut = t1 < 1;
  b = POINT{static_cast<int>(std::lround(x0 + dx * t1)), static_cast<int>(std::lround(y0 + dy * t1))};
  a = POINT{static_cast<int>(std::lround(x0 + dx * t0)), static_cast<int>(std::lround(y0 + dy * t0))};
  return true;
}

void stroke_line(Stroke& s, const PenInfo& pen, POINT a, POINT b, const RECT* limit = nullptr) {
  const std::vector<int>& dash = dash_of(pen.style);
  int period = 0;
  for (int d : dash) period += d;
  // Length in pixels along the longer axis, which is also how far the dash pattern moves. The
  // differences are taken in 64 bits because two int coordinates can lie further apart than an int
  // holds.
  long long steps = std::max(std::llabs(static_cast<long long>(b.x) - a.x), std::llabs(static_cast<long long>(b.y) - a.y));
  bool end_cut = false;
  // Only segments longer than 4096 steps are cut; shorter ones are walked whole, and plot drops
  // what lies outside the limit.
  if (limit && steps > 4096) {
    POINT ca = a, cb = b;
    if (!cut_segment(ca, cb, *limit, end_cut)) {
      // A segment that misses the limit still uses up its share of the pattern, so the next one
      // starts at the right dash: with period 24, phase 10 and 5000 steps, the phase becomes 5010
      // % 24 = 18.
      if (period) s.phase = static_cast<int>((s.phase + steps) % period);
      return;
    }
    long long skipped = std::max(std::llabs(static_cast<long long>(ca.x) - a.x), std::llabs(static_cast<long long>(ca.y) - a.y));
    // The hidden front part counts too, so the dashes do not shift when the line is cut.
    if (period) s.phase = static_cast<int>((s.phase + skipped) % period);
    a = ca;
    b = cb;
  }
  auto plot = [&](int x, int y) {
    bool on = true;
    if (period) {
      // Walks the lengths until pos falls inside one; even entries are dashes and odd ones gaps.
      // For {18, 6} and phase 20, pos drops to 2 at k = 1, a gap. The remainder keeps pos below
      // the period, so k cannot run past the end of the list.
      int pos = s.phase % period, k = 0;
      while (pos >= dash[k]) pos -= dash[k++];
      on = (k % 2) == 0;
      ++s.phase;
    }
    // Pixels far outside what can be seen are not kept.
    int r = pen.width / 2 + 1;
    // The phase has already moved on for this pixel, so dropping it here does not disturb the
    // dashes that follow.
    if (!limit || (x + r >= limit->left && x - r < limit->right && y + r >= limit->top && y - r < limit->bottom))
      stamp(x, y, pen.width, on ? s.on : s.off, limit);
  };
  line_points(a, b, plot);
  if (end_cut) plot(b.x, b.y);  // the real end lies further on
}

void paint_stroke(const Canvas& c, const PenInfo& pen, const Stroke& s) {
  uint8_t rop = dc_rop(*c.dc);
  // Neighbouring stamps of a wide pen overlap. Merging them into one region paints each pixel
  // once, which matters for modes such as XOR.
  Region on = Region::from_row_spans(s.on);
  c.fill(on, solid_pattern(pen.color), rop);
  // Gaps are painted only over an opaque background, and a pixel that is in both a gap and a dash
  // belongs to the dash.
  if (!s.off.empty() && c.dc->st.bk_mode == OPAQUE)
    c.fill(Region::from_row_spans(s.off) - on, solid_pattern(dc_pixel(*c.dc, c.t, c.dc->st.bk)), rop);
}

// Paints a closed shape: `fill` with the brush, then `frame` with the pen,
// the brush never under the frame so that XOR modes act once per pixel.
void paint_shape(const Canvas& c, const Region& fill, const Region& frame, const PenInfo& pen) {
  uint8_t rop = dc_rop(*c.dc);
  Pattern brush = brush_pattern(*c.dc, c.t, c.dc->st.brush);
  if (!brush.none) c.fill(fill - frame, brush, rop);
  if (!pen.null && !frame.empty()) c.fill(frame, solid_pattern(pen.color), rop);
}

// The outer box of a frame drawn with `pen` around `box`: wide pens are
// centred on the edge except PS_INSIDEFRAME, which stays inside.
RECT outer_box(const RECT& box, const PenInfo& pen) {
  if (pen.null || pen.style == PS_INSIDEFRAME || pen.width <= 1) return box;
  // For an even width the extra pixel goes to the left and top. Edge [10, 20) with width 4 gives a
  // = 2 and b = 1, so [8, 21); taking 4 off each side then leaves [12, 17), and the left frame
  // covers 8 to 11 around edge pixel 10.
  int a = pen.width / 2, b = (pen.width - 1) / 2;
  return RECT{box.left - a, box.top - a, box.right + b, box.bottom + b};
}

RECT deflate(const RECT& r, int n) { return RECT{r.left + n, r.top + n, r.right - n, r.bottom - n}; }

// Box of a shape call in target coordinates; a null pen leaves the right
// and bottom edges one pixel in.
RECT shape_box(const Canvas& c, int l, int t, int r, int b, const PenInfo& pen) {
  RECT box = lp_rect_to_target(*c.dc, l, t, r, b);
  if (pen.null) {
    box.right -= 1;
    box.bottom -= 1;
  }
  return box;
}

// Pixels of r whose neighbours up to n away along both axes are in r too:
// what stays inside a frame n pixels wide, so that the frame is closed.
Region erode(const Region& r, int n) {
  Region out = r;
  for (int k = 1; k <= n && !out.empty(); ++k) {
    // Each distance shifts the original r, not the shrinking result, which would wear away more
    // than n pixels. Only the two axes are tested, so a pixel missing on the diagonal alone does
    // not count.
    Region a = r, b = r, c = r, d = r;
    a.offset(k, 0);
    b.offset(-k, 0);
    c.offset(0, k);
    d.offset(0, -k);
    out = out & a & b & c & d;
  }
  return out;
}

// What a drawing call needs to make of a shape: the clipping's box with room
// for the widest frame.
RECT limit_of(const Canvas& c) {
  RECT b = c.clip.box();
  // The margin is wider than the pen on purpose: eroding a shape that was cut at this limit makes
  // a false frame along the cut, at most one pen width deep, and the margin keeps it outside the
  // clipping.
  int m = 4 + c.pen().width;
  return RECT{b.left - m, b.top - m, b.right + m, b.bottom + m};
}

// The inside of a frame w pixels wide: a thin frame is exactly the pixels
// with a neighbour outside; wider ones follow the shape drawn w smaller.
Region inside_frame(const Region& outer, const Region& smaller, int w) {
  // Intersecting with the eroded shape keeps the frame at least w pixels thick along both axes,
  // even where the smaller shape comes closer to the outer edge.
  return w <= 1 ? erode(outer, 1) : smaller & erode(outer, w);
}

Region ellipse_region(const RECT& box, const RECT& limit) {
  std::vector<RowSpan> s;
  ellipse_spans(box, s, &limit);
  return Region::from_row_spans(std::move(s));
}

Region round_rect_region(const RECT& box, int ew, int eh, const RECT& limit) {
  std::vector<RowSpan> s;
  round_rect_spans(box, ew, eh, s, &limit);
  return Region::from_row_spans(std::move(s));
}

std::vector<POINT> to_target(const Canvas& c, const POINT* pts, int n) {
  std::vector<POINT> out(n);
  for (int i = 0; i < n; ++i) out[i] = lp_to_target(*c.dc, pts[i].x, pts[i].y);
  return out;
}

void draw_polyline(const Canvas& c, const std::vector<POINT>& pts, bool close, Stroke& s) {
  PenInfo pen = c.pen();
  if (pen.null) return;
  RECT lim = limit_of(c);
  for (size_t i = 0; i + 1 < pts.size(); ++i) stroke_line(s, pen, pts[i], pts[i + 1], &lim);
  // With only two points, the closing segment would run back over the line just drawn.
  if (close && pts.size() > 2) stroke_line(s, pen, pts.back(), pts.front(), &lim);
}

enum class ArcKind { Arc, Pie, Chord };

BOOL arc_shape(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, ArcKind kind) {
  Canvas c;
  if (!c.begin(hdc)) return FALSE;
  PenInfo pen = c.pen();
  RECT box = lp_rect_to_target(*c.dc, l, t, r, b);
  // Too small to hold an arc; the call succeeds without drawing.
  if (box.right - box.left < 2 || box.bottom - box.top < 2) return TRUE;
  POINT ps = lp_to_target(*c.dc, xs, ys), pe = lp_to_target(*c.dc, xe, ye);
  // Logical y may run upward; the direction stays counter-clockwise on paper.
  bool flipped = (c.dc->st.view_ext.cy < 0) != (c.dc->st.win_ext.cy < 0);
  if (flipped) std::swap(ps, pe);
  // Each mirrored axis reverses the direction of travel, so with both mirrored the two swaps
  // cancel out.
  if ((c.dc->st.view_ext.cx < 0) != (c.dc->st.win_ext.cx < 0)) std::swap(ps, pe);
  Sector sec = make_sector(box, ps, pe);
  // Pixels are judged by their centres, hence the half.
  auto in_sector = [&](int x, int y) { return sec.contains(x + 0.5, y + 0.5); };

  RECT outer = outer_box(box, pen);
  int w = pen.null ? 1 : pen.width;
  RECT lim = limit_of(c);
  Region outer_rgn = ellipse_region(outer, lim);
  Region inner_rgn = inside_frame(outer_rgn, ellipse_region(deflate(outer, w), lim), w);
  // The frame is first made as a ring around the whole ellipse and then reduced to the pixels
  // inside the sector.
  Region arc = Region::from_row_spans(filter_spans(region_rows(outer_rgn - inner_rgn), in_sector));
  POINT p0 = ellipse_point(outer, ps), p1 = ellipse_point(outer, pe);
  POINT centre{(box.left + box.right - 1) / 2, (box.top + box.bottom - 1) / 2};
  Stroke s;
  if (!pen.null) {
    PenInfo solid = pen;
    // The straight edges are drawn solid, whatever the pen's style, to match the arc, which has no
    // dashes.
    solid.style = PS_SOLID;
    if (kind == ArcKind::Pie) {
      stroke_line(s, solid, centre, p0, &lim);
      stroke_line(s, solid, centre, p1, &lim);
      stamp(p0.x, p0.y, solid.width, s.on);
      stamp(p1.x, p1.y, solid.width, s.on);
    } else if (kind == ArcKind::Chord) {
      stroke_line(s, solid, p1, p0, &lim);
      stamp(p0.x, p0.y, solid.width, s.on);
    }
  }
  Region frame = pen.null ? Region() : (arc | Region::from_row_spans(s.on));
  if (kind == ArcKind::Arc) {
    if (!pen.null) c.fill(frame, solid_pattern(pen.color), dc_rop(*c.dc));
  } else {
    // Without a pen the inside loses one pixel at the right and bottom, the same rule shape_box
    // applies to the other shapes.
    Region inside = pen.null ? ellipse_region(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, lim) : inner_rgn;
    std::vector<RowSpan> v = region_rows(inside);
    Region fill;
    if (kind == ArcKind::Pie) {
      fill = Region::from_row_spans(filter_spans(v, in_sector));
    } else {
      // The side of the chord that holds the middle of the arc.
      double nx = p0.y - p1.y, ny = p1.x - p0.x;
      // Adding 4 pi before the remainder keeps a negative difference positive: from 3/2 pi to 1/2
      // pi gives -pi + 4 pi = 3 pi, which wraps to a span of pi.
      double span = std::fmod(sec.a1 - sec.a0 + 4 * M_PI, 2 * M_PI);
      if (sec.full) span = 2 * M_PI;
      double mid = sec.a0 + span / 2;
      // A point in the direction of the arc's middle, twice the half-axes from the centre and so
      // beyond the ellipse. The sine is subtracted because y grows downward in the target.
      double mx = sec.cx + std::cos(mid) * (box.right - box.left), my = sec.cy - std::sin(mid) * (box.bottom - box.top);
      double mside = (mx - p1.x) * nx + (my - p1.y) * ny;
      fill = Region::from_row_spans(filter_spans(v, [&](int x, int y) {
        double side = (x + 0.5 - p1.x) * nx + (y + 0.5 - p1.y) * ny;
        // Zero is kept as well. When both ends fall on the same pixel the normal is (0, 0), each
        // product is 0, and the whole ellipse is filled.
        return side * mside >= 0;
      }));
    }
    paint_shape(c, fill, frame, pen);
  }
  return TRUE;
}

}  // namespace

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Canvas c;
  if (!c.begin(hdc)) return CLR_INVALID;
  POINT p = lp_to_target(*c.dc, x, y);
  // The clip test also guards the direct access to the row below, since this call does not go
  // through Canvas::fill.
  if (!c.clip.contains(p.x, p.y)) return CLR_INVALID;
  uint32_t px = dc_pixel(*c.dc, c.t, color);
  c.t.row(p.y)[p.x] = px;
  c.t.changed(RECT{p.x, p.y, p.x + 1, p.y + 1});
  return tarn::display::colorref_from_pixel(px);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  Canvas c;
  if (!c.begin(hdc)) return CLR_INVALID;
  POINT p = lp_to_target(*c.dc, x, y);
  if (!c.clip.contains(p.x, p.y)) return CLR_INVALID;
  return tarn::display::colorref_from_pixel(c.t.row(p.y)[p.x]);
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, POINT* old) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.pos;
  // The position is kept in logical units and mapped only when a line is drawn, so a later change
  // of mapping applies to it.
  dc->st.pos = POINT{x, y};
  return TRUE;
}

DWORD WINAPI MoveTo(HDC hdc, int x, int y) {
  POINT old{0, 0};
  if (!MoveToEx(hdc, x, y, &old)) return 0;
  // x goes in the low word and y in the high word, each cut to 16 bits: (5, 7) becomes 0x00070005.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y)));
}

DWORD WINAPI GetCurrentPosition(HDC hdc) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return 0;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->st.pos.x), static_cast<WORD>(dc->st.pos.y)));
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return FALSE;
  POINT from = dc->st.pos;
  // The position moves before the canvas is opened, so it advances even when nothing can be drawn;
  // the old one has to be read first.
  dc->st.pos = POINT{x, y};
  Canvas c;
  if (!c.begin(hdc)) return dc->type == DCType::Info ? FALSE : TRUE;
  POINT pts[2] = {from, POINT{x, y}};
  Stroke s;
  draw_polyline(c, to_target(c, pts, 2), false, s);
  paint_stroke(c, c.pen(), s);
  return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* pts, int n) {
  Canvas c;
  if (!c.begin(hdc) || !pts || n < 2) return FALSE;
  Stroke s;
  draw_polyline(c, to_target(c, pts, n), false, s);
  paint_stroke(c, c.pen(), s);
  return TRUE;
}

BOOL WINAPI PolyPolygon(HDC hdc, const POINT* pts, const int* counts, int polygons) {
  Canvas c;
  if (!c.begin(hdc) || !pts || !counts || polygons <= 0) return FALSE;
  std::vector<std::vector<POINT>> polys;
  const POINT* p = pts;
  for (int i = 0; i < polygons; ++i) {
    // One polygon with too few points rejects the whole call, before anything has been painted.
    if (counts[i] < 2) return FALSE;
    polys.push_back(to_target(c, p, counts[i]));
    p += counts[i];
  }
  PenInfo pen = c.pen();
  std::vector<RowSpan> fill;
  RECT lim = limit_of(c);
  polygon_spans(polys, c.dc->st.poly_fill, fill, &lim);
  Stroke s;
  // One Stroke serves all polygons, so the frame is the union of their outlines and the fill of
  // one never covers the outline of another.
  for (const auto& poly : polys) draw_polyline(c, poly, true, s);
  Region frame = Region::from_row_spans(s.on);
  paint_shape(c, Region::from_row_spans(fill), frame, pen);
  if (!s.off.empty() && c.dc->st.bk_mode == OPAQUE)
    c.fill(Region::from_row_spans(s.off) - frame, solid_pattern(dc_pixel(*c.dc, c.t, c.dc->st.bk)), dc_rop(*c.dc));
  return TRUE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT* pts, int n) { return PolyPolygon(hdc, pts, &n, 1); }

BOOL WINAPI Rectangle(HDC hdc, int l, int t, int r, int b) {
  Canvas c;
  if (!c.begin(hdc)) return FALSE;
  PenInfo pen = c.pen();
  RECT box = shape_box(c, l, t, r, b, pen);
  if (box.right <= box.left || box.bottom <= box.top) return TRUE;
  if (pen.null) {
    paint_shape(c, Region::from_rect(box), Region(), pen);
    return TRUE;
  }
  RECT outer = outer_box(box, pen);
  Region all = Region::from_rect(outer), inner = Region::from_rect(deflate(outer, pen.width));
  if (pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME) {
    // Styled frames run their dashes round the four edges.
    std::vector<POINT> corners = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                                  {box.left, box.bottom - 1}};
    Stroke s;
    RECT lim = limit_of(c);
    // The shared phase carries the dashes round the corners, and the remainder leads the last edge
    // back to the first corner.
    for (int i = 0; i < 4; ++i) stroke_line(s, pen, corners[i], corners[(i + 1) % 4], &lim);
    Region frame = Region::from_row_spans(s.on);
    paint_shape(c, inner, frame, pen);
    if (c.dc->st.bk_mode == OPAQUE)
      c.fill(Region::from_row_spans(s.off) - frame, solid_pattern(dc_pixel(*c.dc, c.t, c.dc->st.bk)), dc_rop(*c.dc));
    return TRUE;
  }
  paint_shape(c, inner, all - inner, pen);
  return TRUE;
}

BOOL WINAPI RoundRect(HDC hdc, int l, int t, int r, int b, int ew, int eh) {
  Canvas c;
  if (!c.begin(hdc)) return FALSE;
  PenInfo pen = c.pen();
  RECT box = shape_box(c, l, t, r, b, pen);
  int dew = scale_x(c.dc->st, ew), deh = scale_y(c.dc->st, eh);
  RECT lim = limit_of(c);
  if (box.right <= box.left || box.bottom <= box.top) return TRUE;
  if (pen.null) {
    paint_shape(c, round_rect_region(box, dew, deh, lim), Region(), pen);
    return TRUE;
  }
  RECT outer = outer_box(box, pen);
  Region all = round_rect_region(outer, dew, deh, lim);
  // The inner corners lose two pen widths because the pen takes one on each side: a corner 20 wide
  // with a pen of 3 becomes 14, and its radius goes from 10 to 7, the same 3 pixels.
  Region inner = inside_frame(
      all, round_rect_region(deflate(outer, pen.width), dew - 2 * pen.width, deh - 2 * pen.width, lim), pen.width);
  paint_shape(c, inner, all - inner, pen);
  return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int l, int t, int r, int b) {
  Canvas c;
  if (!c.begin(hdc)) return FALSE;
  PenInfo pen = c.pen();
  RECT box = shape_box(c, l, t, r, b, pen);
  if (box.right <= box.left || box.bottom <= box.top) return TRUE;
  if (pen.null) {
    paint_shape(c, ellipse_region(box, limit_of(c)), Region(), pen);
    return TRUE;
  }
  RECT outer = outer_box(box, pen);
  RECT lim = limit_of(c);
  Region all = ellipse_region(outer, lim);
  Region inner = inside_frame(all, ellipse_region(deflate(outer, pen.width), lim), pen.width);
  paint_shape(c, inner, all - inner, pen);
  return TRUE;
}

BOOL WINAPI Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return arc_shape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Arc);
}
BOOL WINAPI Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return arc_shape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Pie);
}
BOOL WINAPI Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return arc_shape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Chord);
}

int WINAPI FillRect(HDC hdc, const RECT* r, HBRUSH brush) {
  Canvas c;
  if (!r || !c.begin(hdc)) return FALSE;
  Pattern p = brush_pattern(*c.dc, c.t, brush);
  if (p.none) return get_brush(brush) ? TRUE : FALSE;
  c.fill(Region::from_rect(lp_rect_to_target(*c.dc, r->left, r->top, r->right, r->bottom)), p, 0xF0);
  return TRUE;
}

int WINAPI FrameRect(HDC hdc, const RECT* r, HBRUSH brush) {
  Canvas c;
  if (!r || !c.begin(hdc)) return FALSE;
  Pattern p = brush_pattern(*c.dc, c.t, brush);
  if (p.none) return get_brush(brush) ? TRUE : FALSE;
  RECT box = lp_rect_to_target(*c.dc, r->left, r->top, r->right, r->bottom);
  if (box.right <= box.left || box.bottom <= box.top) return TRUE;
  Region all = Region::from_rect(box);
  // The frame is one target pixel wide whatever the mapping, because the box is shrunk after it
  // has been mapped.
  c.fill(all - Region::from_rect(deflate(box, 1)), p, 0xF0);
  return TRUE;
}

void WINAPI InvertRect(HDC hdc, const RECT* r) {
  Canvas c;
  if (!r || !c.begin(hdc)) return;
  c.fill(Region::from_rect(lp_rect_to_target(*c.dc, r->left, r->top, r->right, r->bottom)), Pattern{}, 0x55);
}

void WINAPI DrawFocusRect(HDC hdc, const RECT* r) {
  Canvas c;
  if (!r || !c.begin(hdc)) return;
  RECT box = lp_rect_to_target(*c.dc, r->left, r->top, r->right, r->bottom);
  if (box.right <= box.left || box.bottom <= box.top) return;
  // Dotted: every other pixel inverted, so drawing it again removes it.
  Pattern dots;
  dots.solid = false;
  // A chequerboard of 8 by 8 cells: i = 0 and i = 9 have an even sum and invert, i = 1 and i = 8
  // have an odd sum and change nothing.
  for (int i = 0; i < 64; ++i) dots.cells[i] = ((i / 8 + i % 8) % 2) ? 0 : 0x00FFFFFF;
  // The dots are tied to the brush origin, so drawing again removes them only if the origin is
  // still the same.
  dots.org_x = c.dc->st.brush_org.x;
  dots.org_y = c.dc->st.brush_org.y;
  c.fill(Region::from_rect(box) - Region::from_rect(deflate(box, 1)), dots, 0x5A);
}

BOOL WINAPI ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
  Canvas c;
  if (!c.begin(hdc)) return FALSE;
  POINT p = lp_to_target(*c.dc, x, y);
  if (!c.clip.contains(p.x, p.y)) return FALSE;
  uint32_t ref = dc_pixel(*c.dc, c.t, color);
  auto fillable = [&](int px, int py) {
    // FLOODFILLSURFACE spreads over pixels of the given colour, any other type over everything up
    // to that colour.
    uint32_t v = c.t.row(py)[px];
    return type == FLOODFILLSURFACE ? v == ref : v != ref;
  };
  if (!fillable(p.x, p.y)) return FALSE;
  RECT bounds = c.clip.box();
  int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  // One flag for each pixel of the clipping's box, so indices are taken relative to its top-left
  // corner.
  std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
  std::vector<RowSpan> spans;
  std::vector<POINT> stack{p};
  while (!stack.empty()) {
    POINT q = stack.back();
    stack.pop_back();
    auto visited = [&](int px, int py) -> uint8_t& {
      return seen[static_cast<size_t>(py - bounds.top) * w + (px - bounds.left)];
    };
    // A pixel can be pushed by several runs before it is popped, and an earlier pop may have
    // covered it already.
    if (visited(q.x, q.y)) continue;
    // Grows the run both ways from the popped pixel, so a whole row segment is handled at once.
    int x0 = q.x, x1 = q.x;
    while (x0 - 1 >= bounds.left && !visited(x0 - 1, q.y) && c.clip.contains(x0 - 1, q.y) && fillable(x0 - 1, q.y)) --x0;
    while (x1 + 1 < bounds.right && !visited(x1 + 1, q.y) && c.clip.contains(x1 + 1, q.y) && fillable(x1 + 1, q.y)) ++x1;
    for (int i = x0; i <= x1; ++i) visited(i, q.y) = 1;
    spans.push_back(RowSpan{q.y, x0, x1 + 1});
    for (int ny : {q.y - 1, q.y + 1}) {
      if (ny < bounds.top || ny >= bounds.bottom) continue;
      // Every open neighbour is pushed; the first one popped claims its whole run, and the check
      // at the top of the loop discards the rest.
      for (int i = x0; i <= x1; ++i)
        if (!visited(i, ny) && c.clip.contains(i, ny) && fillable(i, ny)) stack.push_back(POINT{i, ny});
    }
  }
  Pattern brush = brush_pattern(*c.dc, c.t, c.dc->st.brush);
  // Painting waits until the search is over, because fillable reads the same pixels that the fill
  // changes.
  c.fill(spans, brush, 0xF0);
  return TRUE;
}

BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color) { return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER); }
