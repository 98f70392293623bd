// A region as sorted horizontal bands, each a sorted list of disjoint
// x-spans, so that combining regions is exact. Right and bottom edges are
// excluded, as for rectangles. The window manager builds visible regions
// from these; HRGN objects hold one.
#pragma once

#include "platform/kernel/wintypes.h"

#include <vector>

namespace tarn::gdi {

struct Span {
  int x0, x1;  // [x0, x1)
  bool operator==(const Span&) const = default;
};

struct Band {
  int top, bottom;  // [top, bottom)
  std::vector<Span> spans;
};

// One row's run of a shape: pixels [x0, x1) of row y.
struct RowSpan {
  int y, x0, x1;
};

class Region {
 public:
  enum class Op { And, Or, Xor, Diff };

  Region() = default;
  static Region from_rect(int left, int top, int right, int bottom);
  static Region from_rect(const RECT& r) { return from_rect(r.left, r.top, r.right, r.bottom); }
  // The union of any number of row runs in any order.
  static Region from_row_spans(std::vector<RowSpan> spans);
  static Region combine(const Region& a, const Region& b, Op op);

  bool empty() const { return bands_.empty(); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int kind() const;
  RECT box() const;
  void offset(int dx, int dy);
  bool contains(int x, int y) const;
  bool intersects(const RECT& r) const;
  bool operator==(const Region& o) const;
  const std::vector<Band>& bands() const { return bands_; }

  Region operator&(const Region& o) const { return combine(*this, o, Op::And); }
  Region operator|(const Region& o) const { return combine(*this, o, Op::Or); }
  Region operator-(const Region& o) const { return combine(*this, o, Op::Diff); }

 private:
  void append_band(int top, int bottom, std::vector<Span>&& spans);
  std::vector<Band> bands_;
};

}  // namespace tarn::gdi
