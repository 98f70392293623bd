/*
 * Computes, paints and refreshes the page lines of a form in design mode. The form's page count
 * and extent are turned into pixels, and the lines are derived from these and the current scroll
 * offset. One remembered set of values, shared by all forms, lets an update invalidate just the
 * old and new lines; for a form other than the remembered one the whole client area is repainted.
 */
#include "designer/page_marks.h"

#include "designer/designer.h"
#include "designer/grid.h"
#include "windows/drawing.h"
#include "windows/geometry.h"
#include "windows/lib_startup.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

constexpr int kMaxLines = 64;

struct Pages {
  HWND form = 0;
  int count = 0, width = 0, height = 0;
};
Pages remembered;

BOOL ValuesOf(HWND form, Pages* out) {
  *out = Pages{};
  if (!form || !IsWindow(form) || WndGetItemType(form) != 1 || WndIsRunMode(form)) return FALSE;
  WORD pages = 0;
  LONG width = 0, height = 0;
  WndGetItemExtent(form, &pages, &width, &height);
  POINT ch = FedFormCharSize(form);
  *out = Pages{form, pages, WndUnitsToPixels(ch.x, ch.y, FALSE, width), WndUnitsToPixels(ch.x, ch.y, TRUE, height)};
  return TRUE;
}

// Two pages of 600 by 800 pixels, unscrolled, give a vertical line at x 599 from y 0 to 1600 and
// horizontal ones at y 799 and 1599. The vertical line takes one place of the room, so 64 places
// hold at most 63 page lines.
int LinesOf(const Pages& v, RECT* lines, int room) {
  if (!v.form || v.count <= 0 || v.width <= 0 || v.height <= 0 || room <= 0) return 0;
  POINT scroll{0, 0};
  WndGetScrollOffset(v.form, 1, &scroll);
  int n = 0;
  int x = v.width - scroll.x - 1;
  lines[n++] = RECT{x, -scroll.y, x + 1, v.count * v.height - scroll.y};
  for (int i = 1; i <= v.count && n < room; ++i) {
    int y = i * v.height - scroll.y - 1;
    lines[n++] = RECT{-scroll.x, y, -scroll.x + v.width, y + 1};
  }
  return n;
}

void InvalidateLines(const Pages& v) {
  RECT lines[kMaxLines];
  int n = LinesOf(v, lines, kMaxLines);
  for (int i = 0; i < n; ++i) InvalidateRect(v.form, &lines[i], TRUE);
}

}  // namespace

int FedPageMarkLines(HWND form, RECT* lines, int room) {
  Pages v;
  return ValuesOf(form, &v) ? LinesOf(v, lines, room) : 0;
}

void FedPaintPageMarks(HWND form, HDC dc) {
  RECT lines[kMaxLines];
  int n = FedPageMarkLines(form, lines, kMaxLines);
  if (!n) return;
  HBRUSH brush = wndShared.patternBrushes[1] ? wndShared.patternBrushes[1]
                                             : static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  HGDIOBJ old = WndSelectPatternBrush(form, dc, brush, TRUE);
  for (int i = 0; i < n; ++i) {
    const RECT& r = lines[i];
    PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
  }
  SelectObject(dc, old);
}

void FedRememberPageMarks(HWND form) {
  Pages v;
  if (ValuesOf(form, &v)) remembered = v;
}

void FedUpdatePageMarks(HWND form) {
  Pages now;
  if (!ValuesOf(form, &now)) return;
  if (remembered.form == form && IsWindow(form)) {
    if (remembered.count == now.count && remembered.width == now.width && remembered.height == now.height) return;
    // The old lines are invalidated to erase them, the new ones to get them painted.
    InvalidateLines(remembered);
    InvalidateLines(now);
  } else {
    InvalidateRect(form, nullptr, TRUE);
  }
  remembered = now;
}
