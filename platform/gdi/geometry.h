// Pixel coverage of the shapes, as row runs in target coordinates. Boxes
// exclude their right and bottom edges.
#pragma once

#include "platform/gdi/region.h"

#include <functional>
#include <vector>

namespace tarn::gdi {

// Each generator may be given a limit: only rows inside it are made and
// spans are cut to it, which bounds the work for shapes far larger than
// what can be seen.

// Pixels whose centres lie inside the ellipse inscribed in the box.
void ellipse_spans(const RECT& box, std::vector<RowSpan>& out, const RECT* limit = nullptr);
// A rectangle with corners rounded by an ellipse of ew x eh.
void round_rect_spans(const RECT& box, int ew, int eh, std::vector<RowSpan>& out, const RECT* limit = nullptr);
// Polygons (each closed implicitly) filled ALTERNATE or WINDING.
void polygon_spans(const std::vector<std::vector<POINT>>& polys, int fill_mode, std::vector<RowSpan>& out,
                   const RECT* limit = nullptr);
// Every point of the line from a to b, b itself excluded.
void line_points(POINT a, POINT b, const std::function<void(int, int)>& f);
// A pen tip of `width` pixels centred on (x, y).
void stamp(int x, int y, int width, std::vector<RowSpan>& out, const RECT* limit = nullptr);

// The angular part of the ellipse in the box that runs counter-clockwise
// from the radial through `start` to the one through `end` (all the ellipse
// when they coincide).
struct Sector {
  double cx, cy, a0, a1;
  bool full;
  bool contains(double px, double py) const;
};
Sector make_sector(const RECT& box, POINT start, POINT end);
// Where the radial through p meets the ellipse in the box.
POINT ellipse_point(const RECT& box, POINT p);

// Keeps the parts of `spans` (pixel centres) for which keep(x, y) holds.
std::vector<RowSpan> filter_spans(const std::vector<RowSpan>& spans, const std::function<bool(int, int)>& keep);

}  // namespace tarn::gdi
