/*
 * Changes and queries the clipping of a DC. The clip region is stored in device coordinates,
 * relative to the DC's origin, while drawing works in target coordinates, so the origin is
 * subtracted on the way in and added for the target. Intersecting and excluding take current_clip,
 * combine it with the mapped rectangle and store the result through set_clip. The queries ask
 * dc_clip for the region that drawing would use.
 */
#include "platform/gdi/dc_internal.h"

using namespace tarn::gdi;

namespace {

// The DC's clipping region in device coordinates, or its whole surface when
// it has none.
Region current_clip(DCObj& dc) {
  if (dc.st.has_clip) return dc.st.clip;
  Target t = dc_target(dc);
  int w = t.valid() ? t.width : display_caps(HORZRES);
  int h = t.valid() ? t.height : display_caps(VERTRES);
  // The visible region stays the owner's: the clip region made here must
  // not keep a copy of it when the owner changes it later.
  if (dc.type == DCType::Screen)
    return Region::from_rect(-dc.origin.x, -dc.origin.y, w - dc.origin.x, h - dc.origin.y);
  if (!t.valid() && dc.driver) {
    w = dc.driver->device_caps(HORZRES);
    h = dc.driver->device_caps(VERTRES);
  }
  return Region::from_rect(0, 0, w, h);
}

int set_clip(DCObj& dc, Region r) {
  dc.st.clip = std::move(r);
  dc.st.has_clip = true;
  Target t = dc_target(dc);
  if (!t.valid()) return dc.st.clip.kind();
  // The answer describes the region dc_clip gives for the target, not the one just stored.
  return dc_clip(dc, t).kind();
}

}  // namespace

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return ERROR;
  if (!hrgn) {
    // has_clip decides whether there is a clip at all; an empty region with it set would hide
    // everything.
    dc->st.has_clip = false;
    dc->st.clip = Region();
    return SIMPLEREGION;
  }
  RegionObj* r = get_region(hrgn);
  if (!r) return ERROR;
  return set_clip(*dc, r->rgn);  // a copy: the region stays the caller's
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return ERROR;
  RECT d = lp_rect_to_target(*dc, left, top, right, bottom);
  Region r = Region::from_rect(d.left - dc->origin.x, d.top - dc->origin.y, d.right - dc->origin.x,
                               d.bottom - dc->origin.y);
  // Without a clip this starts from the whole surface, so the first call leaves just the
  // rectangle's part of it.
  return set_clip(*dc, current_clip(*dc) & r);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return ERROR;
  RECT d = lp_rect_to_target(*dc, left, top, right, bottom);
  Region r = Region::from_rect(d.left - dc->origin.x, d.top - dc->origin.y, d.right - dc->origin.x,
                               d.bottom - dc->origin.y);
  return set_clip(*dc, current_clip(*dc) - r);
}

int WINAPI OffsetClipRgn(HDC hdc, int dx, int dy) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return ERROR;
  if (!dc->st.has_clip) return SIMPLEREGION;
  // The offset is a distance, not a point: mapping zero as well cancels the origins. If 0 maps to
  // 10 and 5 to 20, the region moves by 10.
  POINT a = lp_to_dp(dc->st, 0, 0), b = lp_to_dp(dc->st, dx, dy);
  dc->st.clip.offset(b.x - a.x, b.y - a.y);
  return dc->st.clip.kind();
}

int WINAPI GetClipBox(HDC hdc, RECT* box) {
  DCObj* dc = get_dc(hdc);
  if (!dc || !box) return ERROR;
  Target t = dc_target(*dc);
  Region r;
  if (t.valid()) {
    r = dc_clip(*dc, t);
    r.offset(-dc->origin.x, -dc->origin.y);
  } else {
    r = current_clip(*dc);
  }
  RECT d = r.box();
  // An axis that runs the other way swaps the mapped corners, so they are sorted to keep left <=
  // right and top <= bottom.
  POINT a = dp_to_lp(dc->st, d.left, d.top), b = dp_to_lp(dc->st, d.right, d.bottom);
  *box = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return r.kind();
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return FALSE;
  Target t = dc_target(*dc);
  if (!t.valid()) return FALSE;
  POINT p = lp_to_target(*dc, x, y);
  return dc_clip(*dc, t).contains(p.x, p.y);
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* r) {
  DCObj* dc = get_dc(hdc);
  if (!dc || !r) return FALSE;
  Target t = dc_target(*dc);
  if (!t.valid()) return FALSE;
  // One visible pixel is enough; the rectangle need not lie wholly inside.
  return dc_clip(*dc, t).intersects(lp_rect_to_target(*dc, r->left, r->top, r->right, r->bottom));
}
