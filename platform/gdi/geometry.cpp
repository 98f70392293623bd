/*
 * Turns shapes into horizontal pixel runs that include x0 and exclude x1. Ellipses, rounded
 * rectangles and polygons are worked out row by row, testing pixel centres at +0.5, and their runs
 * pass through push_cut, which trims them to the limit. The generators append to the caller's
 * vector without clearing it, so several shapes can be gathered in one list. No state is kept
 * between calls. Sector answers whether a point lies in an angular range, and filter_spans splits
 * finished runs by a per-pixel test.
 */
#include "platform/gdi/geometry.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>

namespace tarn::gdi {

namespace {
// Slack for rounding, so that a pixel centre lying exactly on the ellipse is not lost.
constexpr double kEps = 1e-9;
constexpr double kTwoPi = 6.283185307179586;

// Left and right pixel (inclusive) of an ellipse row, false when empty.
bool ellipse_row(const RECT& box, int y, int& x0, int& x1) {
  double w = box.right - box.left, h = box.bottom - box.top;
  // Rejecting empty boxes here also keeps ry from being zero in the division below.
  if (w <= 0 || h <= 0) return false;
  double cx = box.left + w / 2, cy = box.top + h / 2;
  double ry = h / 2, rx = w / 2;
  double dy = (y + 0.5) - cy;
  // Solves the ellipse equation for the half width at this row's centre. For a 4 x 4 box at 0,0
  // and row 0, dy is -1.5, q is 0.4375 and hw about 1.32, which gives pixels 1 to 2; row 1 gives 0
  // to 3.
  double q = 1.0 - (dy * dy) / (ry * ry);
  if (q < -kEps) return false;
  double hw = rx * std::sqrt(std::max(q, 0.0));
  x0 = static_cast<int>(std::ceil(cx - hw - 0.5 - kEps));
  x1 = static_cast<int>(std::floor(cx + hw - 0.5 + kEps));
  // A row can cross the ellipse without covering a pixel centre: with a box 2 wide and hw 0.4, x0
  // becomes 1 and x1 becomes 0.
  if (x0 > x1) return false;
  x0 = std::max(x0, static_cast<int>(box.left));
  x1 = std::min(x1, static_cast<int>(box.right) - 1);
  return x0 <= x1;
}
int first_row(const RECT& box, const RECT* limit) { return limit ? std::max(box.top, limit->top) : box.top; }
int end_row(const RECT& box, const RECT* limit) { return limit ? std::min(box.bottom, limit->bottom) : box.bottom; }

// Takes a run with x1 exclusive and drops it if nothing is left after the cut.
void push_cut(std::vector<RowSpan>& out, int y, int x0, int x1, const RECT* limit) {
  if (limit) {
    x0 = std::max(x0, static_cast<int>(limit->left));
    x1 = std::min(x1, static_cast<int>(limit->right));
  }
  if (x0 < x1) out.push_back(RowSpan{y, x0, x1});
}

}  // namespace

void ellipse_spans(const RECT& box, std::vector<RowSpan>& out, const RECT* limit) {
  for (int y = first_row(box, limit), end = end_row(box, limit); y < end; ++y) {
    int x0, x1;
    // ellipse_row gives an inclusive right pixel, hence the + 1.
    if (ellipse_row(box, y, x0, x1)) push_cut(out, y, x0, x1 + 1, limit);
  }
}

void round_rect_spans(const RECT& box, int ew, int eh, std::vector<RowSpan>& out, const RECT* limit) {
  int w = box.right - box.left, h = box.bottom - box.top;
  if (w <= 0 || h <= 0) return;
  ew = std::clamp(std::abs(ew), 0, w);
  eh = std::clamp(std::abs(eh), 0, h);
  // Corners less than 2 pixels wide or high have no curve to draw, so the shape is a plain
  // rectangle.
  if (ew < 2 || eh < 2) {
    for (int y = first_row(box, limit), end = end_row(box, limit); y < end; ++y)
      push_cut(out, y, box.left, box.right, limit);
    return;
  }
  // Only the left corner ellipses are built; the right side mirrors their inset. With a 10 x 10
  // box and 4 x 4 corners, row 0 has inset 1 and runs from 1 to 9, while rows 2 to 7 keep inset 0.
  RECT top{box.left, box.top, box.left + ew, box.top + eh};
  RECT bottom{box.left, box.bottom - eh, box.left + ew, box.bottom};
  for (int y = first_row(box, limit), end = end_row(box, limit); y < end; ++y) {
    int inset = 0, x0, x1;
    if (y < box.top + eh / 2) {
      inset = ellipse_row(top, y, x0, x1) ? x0 - box.left : ew / 2;
    } else if (y >= box.bottom - eh / 2) {
      inset = ellipse_row(bottom, y, x0, x1) ? x0 - box.left : ew / 2;
    }
    push_cut(out, y, box.left + inset, box.right - inset, limit);
  }
}

void polygon_spans(const std::vector<std::vector<POINT>>& polys, int fill_mode, std::vector<RowSpan>& out,
                   const RECT* limit) {
  // With no points at all these seeds stay crossed, and the ymin >= ymax test returns.
  int ymin = INT32_MAX, ymax = INT32_MIN;
  for (const auto& p : polys)
    for (const POINT& pt : p) {
      ymin = std::min(ymin, pt.y);
      ymax = std::max(ymax, pt.y);
    }
  if (limit) {
    ymin = std::max(ymin, static_cast<int>(limit->top));
    ymax = std::min(ymax, static_cast<int>(limit->bottom));
  }
  if (ymin >= ymax) return;
  struct Cross {
    double x;
    int dir;
  };
  std::vector<Cross> xs;
  for (int y = ymin; y < ymax; ++y) {
    // Vertices have whole coordinates, so a scan line at the half never passes through one and
    // each crossing is counted once.
    double yc = y + 0.5;
    xs.clear();
    for (const auto& p : polys) {
      size_t n = p.size();
      if (n < 3) continue;
      for (size_t i = 0; i < n; ++i) {
        POINT a = p[i], b = p[(i + 1) % n];
        // Level edges never cross a scan line and would divide by zero below.
        if (a.y == b.y) continue;
        int dir = a.y < b.y ? 1 : -1;
        double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        if (yc < lo || yc >= hi) continue;
        double x = a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
        xs.push_back(Cross{x, dir});
      }
    }
    std::sort(xs.begin(), xs.end(), [](const Cross& a, const Cross& b) { return a.x < b.x; });
    int wind = 0;
    // Each gap between neighbouring crossings is judged by itself. For two nested squares drawn in
    // the same direction, the winding count goes 1, 2, 1 and all three gaps fill; ALTERNATE fills
    // the first and third, leaving a hole.
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      bool inside;
      if (fill_mode == WINDING) {
        wind += xs[i].dir;
        inside = wind != 0;
      } else {
        inside = (i % 2) == 0;
      }
      if (!inside) continue;
      // The clamp keeps the conversion to int in range. Rounding both ends by the same rule lets
      // shapes that share an edge meet without gap or overlap: 1.5 to 4.2 becomes 1 to 4, pixels
      // 1, 2 and 3.
      double a = std::clamp(xs[i].x, -1e9, 1e9), b = std::clamp(xs[i + 1].x, -1e9, 1e9);
      push_cut(out, y, static_cast<int>(std::ceil(a - 0.5)), static_cast<int>(std::ceil(b - 0.5)), limit);
    }
  }
}

// Bresenham's algorithm, with err deciding when to step in x, y or both. From (0,0) to (3,1) it
// visits (0,0), (1,0) and (2,1). Equal end points give no call.
void line_points(POINT a, POINT b, const std::function<void(int, int)>& f) {
  int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx - dy;
  int x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    f(x, y);
    int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

void stamp(int x, int y, int width, std::vector<RowSpan>& out, const RECT* limit) {
  if (width <= 1) {
    out.push_back(RowSpan{y, x, x + 1});
    return;
  }
  // Even widths reach one pixel further left and up: at x = 10, width 3 covers 9 to 11 and width 4
  // covers 8 to 11.
  int l = x - width / 2, t = y - width / 2;
  if (width < 4) {
    for (int r = 0; r < width; ++r) out.push_back(RowSpan{t + r, l, l + width});
    return;
  }
  ellipse_spans(RECT{l, t, l + width, t + width}, out, limit);
}

bool Sector::contains(double px, double py) const {
  if (full) return true;
  double ang = std::atan2(-(py - cy), px - cx);
  // Angles from atan2 differ by at most one turn, so adding two turns keeps fmod's argument
  // positive. From 135 to -135 degrees the span comes out as 90.
  double span = std::fmod(a1 - a0 + 2 * kTwoPi, kTwoPi);
  double off = std::fmod(ang - a0 + 2 * kTwoPi, kTwoPi);
  return off <= span + 1e-7;
}

Sector make_sector(const RECT& box, POINT start, POINT end) {
  Sector s;
  s.cx = (box.left + box.right) / 2.0;
  s.cy = (box.top + box.bottom) / 2.0;
  // The y difference is negated because rows grow downwards while angles run counter-clockwise.
  s.a0 = std::atan2(-(start.y - s.cy), start.x - s.cx);
  s.a1 = std::atan2(-(end.y - s.cy), end.x - s.cx);
  s.full = std::fabs(s.a0 - s.a1) < 1e-12;
  return s;
}

POINT ellipse_point(const RECT& box, POINT p) {
  // The - 1 puts the ellipse through the outermost pixels inside the box. For a box from 0 to 11
  // and p at (20,5), the centre is 5, the radius 5 and t is 1/3, so the result is (10,5).
  double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
  double rx = (box.right - box.left - 1) / 2.0, ry = (box.bottom - box.top - 1) / 2.0;
  double dx = p.x - cx, dy = p.y - cy;
  if ((dx == 0 && dy == 0) || rx <= 0 || ry <= 0) return POINT{static_cast<int>(cx), static_cast<int>(cy)};
  double t = 1.0 / std::sqrt((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry));
  return POINT{static_cast<int>(std::lround(cx + dx * t)), static_cast<int>(std::lround(cy + dy * t))};
}

// Run 0 to 6 with pixels 2 and 3 refused becomes 0 to 2 and 4 to 6. keep is called once per pixel,
// so its cost grows with the area.
std::vector<RowSpan> filter_spans(const std::vector<RowSpan>& spans, const std::function<bool(int, int)>& keep) {
  std::vector<RowSpan> out;
  for (const RowSpan& s : spans) {
    int start = s.x0;
    bool in = false;
    for (int x = s.x0; x < s.x1; ++x) {
      bool k = keep(x, s.y);
      if (k && !in) {
        start = x;
        in = true;
      } else if (!k && in) {
        out.push_back(RowSpan{s.y, start, x});
        in = false;
      }
    }
    if (in) out.push_back(RowSpan{s.y, start, s.x1});
  }
  return out;
}

}  // namespace tarn::gdi
