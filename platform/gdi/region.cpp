/*
 * Keeps a region as bands from top to bottom, each with sorted, half-open spans that hold for all
 * its rows. Regions are built from a rectangle or from row spans, and combine merges two of them
 * by cutting both into common strips and joining the spans of each strip. append_band is where the
 * strips and rows come together again: it drops empty bands and joins equal neighbours. Queries
 * rely on that order and on no band being without spans.
 */
#include "platform/gdi/region.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <climits>

namespace tarn::gdi {

namespace {

// Every operation gives false when a point is in neither region, so combine_spans ends outside and
// combine can skip empty strips.
bool op_keeps(Region::Op op, bool in_a, bool in_b) {
  switch (op) {
    case Region::Op::And: return in_a && in_b;
    case Region::Op::Or: return in_a || in_b;
    case Region::Op::Xor: return in_a != in_b;
    case Region::Op::Diff: return in_a && !in_b;
  }
  return false;
}

// Combines two sorted span lists with a boolean operation.
std::vector<Span> combine_spans(const std::vector<Span>* a, const std::vector<Span>* b, Region::Op op) {
  // A null list means that the region has no band in this strip.
  static const std::vector<Span> none;
  const std::vector<Span>& sa = a ? *a : none;
  const std::vector<Span>& sb = b ? *b : none;
  std::vector<Span> out;
  size_t i = 0, j = 0;
  bool in_a = false, in_b = false;
  int start = 0;
  bool inside = false;
  // Walk the edges of both lists in x order.
  while (i < sa.size() * 2 || j < sb.size() * 2) {
    // i and j count edges, not spans: even ones are a span's start, odd ones its end. A finished
    // list reports INT_MAX so that the other one leads.
    int xa = i < sa.size() * 2 ? (i % 2 ? sa[i / 2].x1 : sa[i / 2].x0) : INT_MAX;
    int xb = j < sb.size() * 2 ? (j % 2 ? sb[j / 2].x1 : sb[j / 2].x0) : INT_MAX;
    int x = std::min(xa, xb);
    // Edges at the same x are both taken before the operation is tested. For [0, 10) Diff [4, 6)
    // the edges 0, 4, 6, 10 give [0, 4) and [6, 10).
    if (xa == x) { in_a = !in_a; ++i; }
    if (xb == x) { in_b = !in_b; ++j; }
    bool now = op_keeps(op, in_a, in_b);
    if (now && !inside) {
      start = x;
      inside = true;
    } else if (!now && inside) {
      if (x > start) {
        // Touching input spans close and reopen at the same x; joining them here keeps the output
        // minimal.
        if (!out.empty() && out.back().x1 == start) out.back().x1 = x;
        else out.push_back(Span{start, x});
      }
      inside = false;
    }
  }
  return out;
}

}  // namespace

Region Region::from_rect(int left, int top, int right, int bottom) {
  Region r;
  // Corners may come in either order; a zero width or height gives an empty region.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < right && top < bottom) r.bands_.push_back(Band{top, bottom, {Span{left, right}}});
  return r;
}

Region Region::from_row_spans(std::vector<RowSpan> spans) {
  // Sorting puts each row's spans together and in x order, which the merging below depends on.
  std::sort(spans.begin(), spans.end(), [](const RowSpan& a, const RowSpan& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  Region r;
  size_t i = 0;
  while (i < spans.size()) {
    int y = spans[i].y;
    std::vector<Span> row;
    for (; i < spans.size() && spans[i].y == y; ++i) {
      const RowSpan& s = spans[i];
      if (s.x0 >= s.x1) continue;
      // Overlapping or touching spans become one. The max matters when a span lies inside the
      // previous one: [0, 9) then [2, 5) must stay [0, 9).
      if (!row.empty() && s.x0 <= row.back().x1) row.back().x1 = std::max(row.back().x1, s.x1);
      else row.push_back(Span{s.x0, s.x1});
    }
    if (!row.empty()) r.append_band(y, y + 1, std::move(row));
  }
  return r;
}

// Bands must be appended from top to bottom. One that starts where the last ended, with the same
// spans, extends it, so rows 3 and 4 with equal spans become the band 3 to 5.
void Region::append_band(int top, int bottom, std::vector<Span>&& spans) {
  if (spans.empty() || top >= bottom) return;
  if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
    bands_.back().bottom = bottom;
    return;
  }
  bands_.push_back(Band{top, bottom, std::move(spans)});
}

Region Region::combine(const Region& a, const Region& b, Op op) {
  // Quick answers that keep the common cases cheap.
  if (op == Op::And && (a.empty() || b.empty())) return Region();
  if (op == Op::Diff && (a.empty() || b.empty())) return a;
  if ((op == Op::Or || op == Op::Xor) && a.empty()) return b;
  if ((op == Op::Or || op == Op::Xor) && b.empty()) return a;

  // Every band edge of either region becomes a cut, so neither region changes within a strip.
  // Bands 0 to 10 and 5 to 15 give strips 0 to 5, 5 to 10 and 10 to 15.
  std::vector<int> ys;
  ys.reserve((a.bands_.size() + b.bands_.size()) * 2);
  for (const Band& band : a.bands_) { ys.push_back(band.top); ys.push_back(band.bottom); }
  for (const Band& band : b.bands_) { ys.push_back(band.top); ys.push_back(band.bottom); }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  Region out;
  size_t ia = 0, ib = 0;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    int y0 = ys[k], y1 = ys[k + 1];
    while (ia < a.bands_.size() && a.bands_[ia].bottom <= y0) ++ia;
    while (ib < b.bands_.size() && b.bands_[ib].bottom <= y0) ++ib;
    // The band here ends below y0, so it covers the whole strip if it has started by y0; otherwise
    // the strip falls in a gap.
    const std::vector<Span>* sa = ia < a.bands_.size() && a.bands_[ia].top <= y0 ? &a.bands_[ia].spans : nullptr;
    const std::vector<Span>* sb = ib < b.bands_.size() && b.bands_[ib].top <= y0 ? &b.bands_[ib].spans : nullptr;
    if (!sa && !sb) continue;
    out.append_band(y0, y1, combine_spans(sa, sb, op));
  }
  return out;
}

int Region::kind() const {
  if (bands_.empty()) return NULLREGION;
  if (bands_.size() == 1 && bands_[0].spans.size() == 1) return SIMPLEREGION;
  return COMPLEXREGION;
}

RECT Region::box() const {
  if (bands_.empty()) return RECT{0, 0, 0, 0};
  // Band order gives top and bottom directly, but left and right need a look at every band.
  RECT r{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
  for (const Band& b : bands_) {
    r.left = std::min(r.left, b.spans.front().x0);
    r.right = std::max(r.right, b.spans.back().x1);
  }
  return r;
}

// Everything moves by the same amount, so order and merging stay intact.
void Region::offset(int dx, int dy) {
  for (Band& b : bands_) {
    b.top += dy;
    b.bottom += dy;
    for (Span& s : b.spans) {
      s.x0 += dx;
      s.x1 += dx;
    }
  }
}

bool Region::contains(int x, int y) const {
  // Finds the first band ending below y; if it starts after y, the point is in a gap between
  // bands.
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.bottom; });
  if (it == bands_.end() || it->top > y) return false;
  for (const Span& s : it->spans)
    if (x >= s.x0 && x < s.x1) return true;
  return false;
}

bool Region::intersects(const RECT& r) const {
  if (r.left >= r.right || r.top >= r.bottom) return false;
  for (const Band& b : bands_) {
    if (b.bottom <= r.top) continue;
    // Later bands start lower still, so none can reach r.
    if (b.top >= r.bottom) break;
    for (const Span& s : b.spans)
      if (s.x0 < r.right && s.x1 > r.left) return true;
  }
  return false;
}

// Compares band by band, which works because equal neighbouring bands are merged as a region is
// built.
bool Region::operator==(const Region& o) const {
  if (bands_.size() != o.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i)
    if (bands_[i].top != o.bands_[i].top || bands_[i].bottom != o.bands_[i].bottom ||
        bands_[i].spans != o.bands_[i].spans)
      return false;
  return true;
}

}  // namespace tarn::gdi
