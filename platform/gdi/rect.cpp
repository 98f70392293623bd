/*
 * Rectangle arithmetic on plain RECTs, with no shared state. Left and top belong to a rectangle,
 * right and bottom do not, so one with left >= right or top >= bottom is empty. Null pointers are
 * tolerated throughout.
 */
#include "platform/gdi/gdi.h"

#include <algorithm>

void WINAPI SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (r) *r = RECT{left, top, right, bottom};
}

void WINAPI SetRectEmpty(RECT* r) {
  if (r) *r = RECT{0, 0, 0, 0};
}

void WINAPI CopyRect(RECT* dst, const RECT* src) {
  if (dst && src) *dst = *src;
}

// Null counts as empty.
BOOL WINAPI IsRectEmpty(const RECT* r) { return !r || r->left >= r->right || r->top >= r->bottom; }

// Compares coordinates only, so two empty rectangles at different places are unequal.
BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI PtInRect(const RECT* r, POINT pt) {
  return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

void WINAPI OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}

// Each side moves, so the width changes by 2 * dx. Negative amounts shrink and may cross the
// sides, which leaves an empty rectangle.
void WINAPI InflateRect(RECT* r, int dx, int dy) {
  if (!r) return;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
}

BOOL WINAPI IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Computed in a local first, so dst may be the same rectangle as a or b.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (r.left >= r.right || r.top >= r.bottom) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL WINAPI UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // An empty rectangle must not stretch the union, wherever its coordinates lie.
  bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    SetRectEmpty(dst);
    return FALSE;
  }
  if (ea) { *dst = *b; return TRUE; }
  if (eb) { *dst = *a; return TRUE; }
  *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}

// a minus b, when what is left is a rectangle; otherwise a itself.
BOOL WINAPI SubtractRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  RECT r = *a;
  RECT i;
  if (IntersectRect(&i, a, b)) {
    bool full_x = i.left == a->left && i.right == a->right;
    bool full_y = i.top == a->top && i.bottom == a->bottom;
    if (full_x && full_y) {
      SetRectEmpty(dst);
      return FALSE;
    }
    // b spans the full width, so cutting at the top or bottom edge leaves one rectangle: (0, 0,
    // 10, 10) minus (0, 0, 10, 4) leaves (0, 4, 10, 10). A cut through the middle would leave two,
    // so r stays equal to a.
    if (full_x) {
      if (i.top == a->top) r.top = i.bottom;
      else if (i.bottom == a->bottom) r.bottom = i.top;
    } else if (full_y) {
      if (i.left == a->left) r.left = i.right;
      else if (i.right == a->right) r.right = i.left;
    }
  }
  *dst = r;
  return !IsRectEmpty(&r);
}
