/*
 * Resolves a DC into target, clipping and pen for one drawing call and sends fills through that
 * clipping; begin must succeed before the rest is used.
 */
#include "platform/gdi/canvas.h"

namespace tarn::gdi {

bool Canvas::begin(HDC hdc) {
  dc = get_dc(hdc);
  if (!dc) return false;
  t = dc_target(*dc);
  if (!t.valid()) return false;
  clip = dc_clip(*dc, t);
  return true;
}

PenInfo Canvas::pen() const {
  PenInfo p;
  const PenObj* pen = get_pen(dc->st.pen);
  if (!pen || pen->lp.lopnStyle == PS_NULL) return p;
  p.null = false;
  p.style = static_cast<int>(pen->lp.lopnStyle);
  // A width of 0 or less means one pixel at any scale.
  p.width = pen->lp.lopnWidth.x <= 0 ? 1 : std::max(1, scale_x(dc->st, pen->lp.lopnWidth.x));
  // Wider than any target: as good as filling, and bounded work.
  p.width = std::min(p.width, 2 * std::max(t.width, t.height) + 2);
  // Wide pens are solid whatever their style.
  if (p.width > 1 && p.style != PS_INSIDEFRAME) p.style = PS_SOLID;
  p.color = dc_pixel(*dc, t, pen->lp.lopnColor);
  return p;
}

void Canvas::fill(const std::vector<RowSpan>& spans, const Pattern& pat, uint8_t rop) const {
  if (spans.empty()) return;
  fill(Region::from_row_spans(spans), pat, rop);
}

void Canvas::fill(const Region& rgn, const Pattern& pat, uint8_t rop) const {
  fill_region(t, rgn & clip, pat, rop);
}

}  // namespace tarn::gdi
