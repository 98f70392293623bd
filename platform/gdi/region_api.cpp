/*
 * Region calls of the API over the Region class: each looks up the object behind a handle with
 * get_region and works on the Region value inside it. Creating calls pass a finished value through
 * new_region, while changing calls replace the value and leave the handle as it is. The drawing
 * calls open a Canvas on the DC, bring the region from logical units into target coordinates and
 * hand it to Canvas::fill. A handle that is no region ends a call before anything is changed or
 * painted.
 */
#include "platform/gdi/canvas.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/screen_dc.h"

using namespace tarn::gdi;

namespace {

HRGN new_region(Region r) {
  auto o = std::make_unique<RegionObj>();
  o->rgn = std::move(r);
  return add_object(std::move(o));
}

// A region given in logical units, in target coordinates of the DC.
Region to_target(const DCObj& dc, const Region& r) {
  // Equal extents mean a scale of one, so the region only moves by where logical (0, 0) lands: if
  // that is (10, 20), span [0, 5) of row 0 becomes [10, 15) of row 20.
  const DCState& st = dc.st;
  if (st.win_ext.cx == st.view_ext.cx && st.win_ext.cy == st.view_ext.cy) {
    Region out = r;
    POINT o = lp_to_target(dc, 0, 0);
    out.offset(o.x, o.y);
    return out;
  }
  Region out;
  // With scaling, every span is mapped as a rectangle of its own, and the union joins pieces that
  // meet or overlap once mapped.
  for (const Band& b : r.bands())
    for (const Span& s : b.spans) out = out | Region::from_rect(lp_rect_to_target(dc, s.x0, b.top, s.x1, b.bottom));
  return out;
}

Region shifted(const Region& r, int dx, int dy) {
  Region o = r;
  o.offset(dx, dy);
  return o;
}

}  // namespace

namespace tarn::gdi {

const Region* region_of(HRGN h) {
  RegionObj* o = get_region(h);
  return o ? &o->rgn : nullptr;
}

HRGN create_region_handle(const Region& r) { return new_region(r); }

BOOL set_region(HRGN h, const Region& r) {
  RegionObj* o = get_region(h);
  if (!o) return FALSE;
  o->rgn = r;
  return TRUE;
}

}  // namespace tarn::gdi

HRGN WINAPI CreateRectRgn(int l, int t, int r, int b) { return new_region(Region::from_rect(l, t, r, b)); }

HRGN WINAPI CreateRectRgnIndirect(const RECT* r) {
  return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : 0;
}

HRGN WINAPI CreateEllipticRgn(int l, int t, int r, int b) {
  std::vector<RowSpan> s;
  ellipse_spans(RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}, s);
  return new_region(Region::from_row_spans(std::move(s)));
}

HRGN WINAPI CreateEllipticRgnIndirect(const RECT* r) {
  return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : 0;
}

HRGN WINAPI CreateRoundRectRgn(int l, int t, int r, int b, int ew, int eh) {
  std::vector<RowSpan> s;
  round_rect_spans(RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}, ew, eh, s);
  return new_region(Region::from_row_spans(std::move(s)));
}

HRGN WINAPI CreatePolyPolygonRgn(const POINT* pts, const int* counts, int polygons, int mode) {
  if (!pts || !counts || polygons <= 0) return 0;
  std::vector<std::vector<POINT>> polys;
  const POINT* p = pts;
  for (int i = 0; i < polygons; ++i) {
    // A negative count would move p backwards, so the call gives up before reading those points; a
    // count of 0 adds an empty polygon.
    if (counts[i] < 0) return 0;
    polys.emplace_back(p, p + counts[i]);
    p += counts[i];
  }
  std::vector<RowSpan> s;
  polygon_spans(polys, mode == WINDING ? WINDING : ALTERNATE, s);
  return new_region(Region::from_row_spans(std::move(s)));
}

HRGN WINAPI CreatePolygonRgn(const POINT* pts, int n, int mode) { return CreatePolyPolygonRgn(pts, &n, 1, mode); }

void WINAPI SetRectRgn(HRGN h, int l, int t, int r, int b) {
  if (RegionObj* o = get_region(h)) o->rgn = Region::from_rect(l, t, r, b);
}

int WINAPI CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  RegionObj* d = get_region(dst);
  RegionObj* ra = get_region(a);
  if (!d || !ra) return ERROR;
  // RGN_COPY is settled before b is looked up, so b need not be a region here.
  if (mode == RGN_COPY) {
    d->rgn = ra->rgn;
    return d->rgn.kind();
  }
  RegionObj* rb = get_region(b);
  if (!rb) return ERROR;
  Region::Op op;
  switch (mode) {
    case RGN_AND: op = Region::Op::And; break;
    case RGN_OR: op = Region::Op::Or; break;
    case RGN_XOR: op = Region::Op::Xor; break;
    case RGN_DIFF: op = Region::Op::Diff; break;
    default: return ERROR;
  }
  // combine returns a new value before the assignment, so dst may be the same region as a or b.
  d->rgn = Region::combine(ra->rgn, rb->rgn, op);
  return d->rgn.kind();
}

int WINAPI OffsetRgn(HRGN h, int dx, int dy) {
  RegionObj* o = get_region(h);
  if (!o) return ERROR;
  o->rgn.offset(dx, dy);
  return o->rgn.kind();
}

int WINAPI GetRgnBox(HRGN h, RECT* box) {
  RegionObj* o = get_region(h);
  if (!o || !box) return ERROR;
  *box = o->rgn.box();
  return o->rgn.kind();
}

BOOL WINAPI PtInRegion(HRGN h, int x, int y) {
  RegionObj* o = get_region(h);
  return o && o->rgn.contains(x, y);
}

BOOL WINAPI RectInRegion(HRGN h, const RECT* r) {
  RegionObj* o = get_region(h);
  if (!o || !r) return FALSE;
  RECT n{std::min(r->left, r->right), std::min(r->top, r->bottom), std::max(r->left, r->right),
         std::max(r->top, r->bottom)};
  return o->rgn.intersects(n);
}

BOOL WINAPI EqualRgn(HRGN a, HRGN b) {
  RegionObj* ra = get_region(a);
  RegionObj* rb = get_region(b);
  return ra && rb && ra->rgn == rb->rgn;
}

BOOL WINAPI FillRgn(HDC hdc, HRGN h, HBRUSH brush) {
  Canvas c;
  RegionObj* o = get_region(h);
  if (!o || !c.begin(hdc)) return FALSE;
  Pattern p = brush_pattern(*c.dc, c.t, brush);
  // A brush that paints nothing still counts as success, while a handle that is no brush gives
  // FALSE.
  if (p.none) return get_brush(brush) ? TRUE : FALSE;
  c.fill(to_target(*c.dc, o->rgn), p, 0xF0);
  return TRUE;
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN h) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return FALSE;
  Canvas c;
  RegionObj* o = get_region(h);
  if (!o || !c.begin(hdc)) return FALSE;
  Pattern p = brush_pattern(*c.dc, c.t, c.dc->st.brush);
  c.fill(to_target(*c.dc, o->rgn), p, dc_rop(*c.dc));
  return TRUE;
}

BOOL WINAPI InvertRgn(HDC hdc, HRGN h) {
  Canvas c;
  RegionObj* o = get_region(h);
  if (!o || !c.begin(hdc)) return FALSE;
  c.fill(to_target(*c.dc, o->rgn), Pattern{}, 0x55);
  return TRUE;
}

BOOL WINAPI FrameRgn(HDC hdc, HRGN h, HBRUSH brush, int width, int height) {
  Canvas c;
  RegionObj* o = get_region(h);
  if (!o || !c.begin(hdc) || width <= 0 || height <= 0) return FALSE;
  Pattern p = brush_pattern(*c.dc, c.t, brush);
  if (p.none) return get_brush(brush) ? TRUE : FALSE;
  Region r = to_target(*c.dc, o->rgn);
  // A width that scales down to 0 still gives a frame one pixel wide.
  int w = std::max(1, scale_x(c.dc->st, width)), hh = std::max(1, scale_y(c.dc->st, height));
  // What stays of the region when each pixel needs the region w pixels to
  // either side and h above and below: the frame is the rest.
  Region inner = r;
  // Every distance up to w is tested, not just w itself: in a row [0, 10) with pixel 5 missing and
  // w = 2, pixel 4 has both 2 and 6, and only the step k = 1 shows that it borders the hole.
  for (int k = 1; k <= w && !inner.empty(); ++k) inner = inner & shifted(r, k, 0) & shifted(r, -k, 0);
  for (int k = 1; k <= hh && !inner.empty(); ++k) inner = inner & shifted(r, 0, k) & shifted(r, 0, -k);
  c.fill(r - inner, p, 0xF0);
  return TRUE;
}
