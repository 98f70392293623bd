/*
 * Decides whether a graphic window shows selection marks, computes their rectangles and fills them
 * in black. Drawing starts from the rectangles in client coordinates and then shifts them to where
 * the window lies in the target context.
 */
#include "windows/frame_marks.h"

#include "windows/frame_windows.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

BOOL FrmNeedsObjectMarks(HWND window) {
  return !WndIsRunMode(window) && IsWindowVisible(window) &&
         (WndGetPropWord(window, WND_FIX_OBJECT_FLAGS) & WND_OF_SELECTED) != 0;
}

int FrmObjectMarkRects(HWND window, RECT* out) {
  if (WndGetItemType(window) == 17) {
    POINT a, b;
    FrmLineEnds(window, &a, &b);
    int s = FrmLineHalfMark(window);
    out[0] = RECT{a.x - s, a.y - s, a.x + s, a.y + s};
    out[1] = RECT{b.x - s, b.y - s, b.x + s, b.y + s};
    return 2;
  }
  // Frames and pictures: corners and edge middles of the design margin.
  RECT c;
  GetClientRect(window, &c);
  int m = FrmDesignMargin(window);
  // Without a design margin, as in run mode, there is no room for handles.
  if (m <= 0) return 0;
  // With a client width of 100 and a margin of 4 the columns start at 0, 48 and 96, so the last
  // one ends flush with the edge.
  int xs[3] = {c.left, (c.left + c.right - m) / 2, c.right - m};
  int ys[3] = {c.top, (c.top + c.bottom - m) / 2, c.bottom - m};
  int n = 0;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      if (x != 1 || y != 1) out[n++] = RECT{xs[x], ys[y], xs[x] + m, ys[y] + m};
  return n;
}

void FrmDrawObjectMarks(HWND window, HDC dc, HRGN clip, int x, int y) {
  RECT marks[8];
  int n = FrmObjectMarkRects(window, marks);
  if (!n) return;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int i = 0; i < n; ++i) {
    OffsetRect(&marks[i], x, y);
    HRGN mark = CreateRectRgnIndirect(&marks[i]);
    if (clip) CombineRgn(mark, mark, clip, RGN_AND);
    FillRgn(dc, mark, black);
    DeleteObject(mark);
  }
}
