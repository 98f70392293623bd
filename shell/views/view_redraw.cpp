// The redraw bracket, invalidation from a line and the scroll ranges.
#include "shell/views/view_redraw.h"

#include <algorithm>

#include "model/display_lines.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline_order.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/views/line_paint.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"
#include "shell/views/view_top_line.h"

// Counts nested brackets; while it is above zero, invalidations are collected instead of carried
// out.
short viewUpdateDepth = 0;
WORD viewPendingLine = kNoLine;
LONG keepVisibleRect[4] = {0, 0, 0, 0};
HWND keepVisibleView = 0;
DWORD keepVisibleScroll = WS_VSCROLL;

// The step looks up the sibling of v after the body has run, so the body must leave v alive and in
// its place among its siblings.
#define FOR_EACH_VIEW(v) \
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskAny); v; v = OedNextView(v, GW_HWNDNEXT, kViewMaskAny))

// Forgets the range and its view but leaves the allowed scroll directions as they are.
void OedResetUpdateRange() {
  std::fill(keepVisibleRect, keepVisibleRect + 4, 0);
  keepVisibleView = 0;
}

namespace {

// The item on the view's top line, for a view whose root is set, shown
// and a line.
HITEM TopItem(HWND view) {
  HITEM root = OedViewRoot(view);
  if (!root || (!OedRootIsWholeOutline(root) && (!ItemIsShown(root) || !ItemIsLine(root)))) return 0;
  int offset = 0;
  return ItemAtLine(OedViewTopLine(view) + 1, &offset);
}

// Moves a view so that the item recorded at its top is on top again, and sets the line to 0 to
// have the whole view repainted. Without a usable anchor, view and line stay as they are.
void Reanchor(HWND view, WORD* line) {
  HITEM anchor = OedViewGetItem(view, vrec::hItemAnchor);
  HITEM root = OedViewRoot(view);
  if (!anchor || !ItemIsShown(anchor) || !ItemIsLine(anchor) || !root || !ItemIsShown(root)) return;
  if (OedViewTopLine(view) + 1 < *line) return;
  LONG anchorLine = ItemLineNumberLong(anchor);
  if (anchorLine <= 0) return;
  // The range and the thumb follow the view's lines as they now are.
  OedSetViewTopLine(view, anchorLine - 1, TRUE);
  *line = 0;
}

}  // namespace

void OedBeginViewUpdate() {
  if (!OedIsApplicationCurrent()) return;
  // Only the outermost bracket records anchors; a nested one would replace them with items found
  // after lines had already changed.
  if (++viewUpdateDepth == 1) FOR_EACH_VIEW(v) OedViewSetItem(v, vrec::hItemAnchor, TopItem(v));
}

// The argument names a view that keeps its line position instead of following its top item: 1 the
// active view, 3 the main view. Other values let all views follow their anchors.
void OedEndViewUpdate(int which) {
  if (!OedIsApplicationCurrent()) return;
  if (--viewUpdateDepth > 0) return;
  HWND keep = which == 1 ? hwndActiveView : which == 3 ? hwndMainView : 0;
  if (keep) OedViewSetItem(keep, vrec::hItemAnchor, 0);
  // The depth must be 0 before the call below, or OedInvalidateViews would queue the line again
  // instead of repainting.
  viewUpdateDepth = 0;
  WORD line = viewPendingLine;
  OedInvalidateViews(line);
  viewPendingLine = kNoLine;
}

// Outside a bracket this also drops the anchors, even for kNoLine, so that none survives into a
// later update.
void OedInvalidateViews(WORD line) {
  if (!OedIsApplicationCurrent()) return;
  if (viewUpdateDepth > 0) {
    // The lowest line wins, since repainting runs from there to the bottom: requests for 40, 12
    // and 25 leave 12.
    if (line != kNoLine && (viewPendingLine == kNoLine || line < viewPendingLine)) viewPendingLine = line;
    return;
  }
  FOR_EACH_VIEW(v) {
    if (line != kNoLine) {
      WORD from = line;
      Reanchor(v, &from);
      OedInvalidateViewFromLine(v, from);
      OedUpdateScrollRanges(v);
    }
    OedViewSetItem(v, vrec::hItemAnchor, 0);
  }
}

void OedInvalidateViewsFromLine(WORD line) {
  if (!OedIsApplicationCurrent()) return;
  FOR_EACH_VIEW(v) OedInvalidateViewFromLine(v, line);
}

void OedInvalidateViewFromLine(HWND view, WORD line) {
  if (!view || IsIconic(view)) return;
  LONG vPos = OedViewTopLine(view);
  RECT client;
  GetClientRect(view, &client);
  if (vPos - 2 > static_cast<LONG>(line)) {
    InvalidateRect(view, nullptr, FALSE);
    return;
  }
  // From the row above the changed line; a change on or just above the top
  // row repaints from the top.
  int y = static_cast<int>(static_cast<LONG>(line) - vPos - 2) * maiDisplay.outlineLineHeight;
  if (y < 0) y = 0;
  if (y >= client.bottom) return;
  RECT r{0, y, client.right, client.bottom};
  InvalidateRect(view, &r, FALSE);
}

WORD OedChangedLine(HITEM item) {
  LONG line = ItemLineNumberLong(item);
  if (line <= 0) return kNoLine;
  return static_cast<WORD>(std::min<LONG>(line, kNoLine - 1));
}

// A root below the whole outline starts the horizontal range at two columns per level, so level 3
// gives 6. Line bounds are cut to 0x7FFF, the largest signed 16-bit scroll position.
void OedViewLineRange(HWND view, LONG* first, LONG* last, int* hMin) {
  HITEM root = OedViewRoot(view);
  *hMin = root && !OedRootIsWholeOutline(root) ? 2 * ItemLevel(root) : 0;
  OedViewTopRange(view, first, last);
  if (*first > 0x7FFF) *first = 0x7FFF;
  if (*last > 0x7FFF) *last = 0x7FFF;
}

void OedSetScrollRange(HWND view, int bar, int min, int max, BOOL redraw) {
  // An empty vertical range hides the bar.
  if (bar == SB_VERT && min >= max) max = min;
  SetScrollRange(view, bar, min, max, redraw);
}

void OedFitScrollRange(HWND view, LONG first, LONG count, int fallback, int bar, int unit) {
  (void)unit;
  (void)fallback;
  (void)bar;  // the vertical bar: the view's top line stands behind it
  int oldMin = 0, oldMax = 0;
  GetScrollRange(view, SB_VERT, &oldMin, &oldMax);
  LONG newMax = first + count - 1;
  // Read before the record is overwritten below, because the repaint test compares the old place
  // with the new one.
  LONG top = OedViewTopLine(view);
  if (newMax <= 0) {
    // Nothing to scroll: the bar goes, the view returns to its start.
    OedSetScrollRange(view, SB_VERT, oldMin, oldMin, TRUE);
    if (BYTE* rec = OedViewRecordOf(view)) tarn::put32(rec + vrec::lTopLine, static_cast<DWORD>(oldMin));
    if (GetScrollPos(view, SB_VERT) != oldMin) SetScrollPos(view, SB_VERT, oldMin, TRUE);
    if (top != oldMin) InvalidateRect(view, nullptr, FALSE);
    return;
  }
  // A top line outside the lines moves onto them; the thumb follows the
  // range in any case.
  if (OedSetViewTopLine(view, top, TRUE)) InvalidateRect(view, nullptr, FALSE);
}

void OedUpdateScrollRanges(HWND view) {
  if (!view || IsIconic(view)) return;
  LONG first = 0, last = 0;
  int hMin = 0;
  OedViewLineRange(view, &first, &last, &hMin);
  int lo = 0, hi = 0;
  GetScrollRange(view, SB_HORZ, &lo, &hi);
  // The range is set only when it differs, which spares redrawing the bar on each update.
  if (lo != hMin || hi != 256) SetScrollRange(view, SB_HORZ, hMin, 256, TRUE);
  if (GetScrollPos(view, SB_HORZ) < hMin) {
    SetScrollPos(view, SB_HORZ, hMin, TRUE);
    InvalidateRect(view, nullptr, FALSE);
  }
  OedFitScrollRange(view, first, last - first + 1, 0x7FFF, SB_VERT, maiDisplay.outlineLineHeight);
}

void OedInitViewScroll(HWND view, int hPos, int vPos) {
  LONG first = 0, last = 0;
  int hMin = 0;
  OedViewLineRange(view, &first, &last, &hMin);
  // The range comes before the position, because Windows clips a scroll position to the range in
  // force.
  SetScrollRange(view, SB_HORZ, hMin, 256, FALSE);
  if (hPos < hMin) hPos = hMin;
  SetScrollPos(view, SB_HORZ, hPos, TRUE);
  // The vertical position given is a top line, moved onto the view's lines.
  OedSetViewTopLine(view, vPos, TRUE);
}

void OedClipboardScrollRanges(HWND viewer) {
  if (!viewer) return;
  LONG lines = ItemSubtreeLines(OedOutlineRoot());
  SetScrollRange(viewer, SB_HORZ, 0, 256, TRUE);
  SetScrollRange(viewer, SB_VERT, 0, lines >= 0x8000 ? 0x7FFF : static_cast<int>(lines), TRUE);
}

void OedScrollBelowItem(HWND view, int delta, HITEM item, int rows) {
  if (!view || !delta) return;
  // Pending paint is carried out first, so that the pixels about to be moved are up to date.
  UpdateWindow(view);
  RECT client;
  GetClientRect(view, &client);
  int lh = maiDisplay.outlineLineHeight;
  int top = static_cast<int>(ItemLineNumberLong(item) - OedViewTopLine(view) - 1 + rows) * lh;
  RECT r{0, std::max(top, 0), client.right, client.bottom};
  if (r.top >= r.bottom) return;
  ScrollWindow(view, 0, delta * lh, &r, &r);
}

namespace {
// Expands the ancestors of an item inside a bracket and repaints from the
// first line that changed.
void RevealInBracket(HITEM item) {
  OedBeginViewUpdate();
  if (ItemMakeVisible(item)) OedInvalidateViews(OedChangedLine(ItemDisplayChangedAt()));
  // Passing 0 exempts no view, so each one with an anchor may be moved back to its top item.
  OedEndViewUpdate(0);
}
}  // namespace

WORD OedRevealFirstChild(HITEM item) {
  // Making the first child visible opens the item itself; an item without line children is merely
  // revealed. The result is the item's line counted from 0.
  HITEM child = ItemFirstLineChild(item);
  RevealInBracket(child ? child : item);
  return static_cast<WORD>(ItemLineNumber(item) - 1);
}

void OedInvalidateItemViews(HITEM item, BOOL reveal) {
  if (!OedIsApplicationCurrent() || !item || ItemIsFlag02(item)) return;
  LONG line = ItemLineNumberLong(item);
  // A shown item has its text area repainted in each open view. One without a line is brought into
  // display only if the caller asks, and the bracket then does the repainting.
  if (line > 0) {
    FOR_EACH_VIEW(v) {
      if (IsIconic(v)) continue;
      RECT label, text;
      OedMeasureLine(v, item, line, &label, &text, TRUE);
      InvalidateRect(v, &text, TRUE);
    }
  } else if (reveal) {
    RevealInBracket(item);
  }
}

void OedRepaintItemLabel(HITEM item) {
  if (!OedIsApplicationCurrent() || !item) return;
  LONG line = ItemLineNumberLong(item);
  if (line <= 0) return;
  FOR_EACH_VIEW(v) {
    if (IsIconic(v)) continue;
    RECT label, text;
    OedMeasureLine(v, item, line, &label, &text, FALSE);
    InvalidateRect(v, &label, FALSE);
    // Paints at once instead of waiting for the message loop.
    UpdateWindow(v);
  }
}

void OedMapRectToView(HWND view, const RECT* rect, RECT* out) {
  *out = *rect;
  if (!inPlaceEdit || !hwndEditView || view == hwndEditView) return;
  int dx = (GetScrollPos(hwndEditView, SB_HORZ) - GetScrollPos(view, SB_HORZ)) * maiDisplay.outlineCharWidth;
  int dy = static_cast<int>(OedViewTopLine(hwndEditView) - OedViewTopLine(view)) * maiDisplay.outlineLineHeight;
  out->left += dx;
  out->right += dx;
  out->top += dy;
  out->bottom += dy;
}

void OedRepaintEditorArea(BOOL fromLeftEdge) {
  if (!inPlaceEdit || !hwndEditView || !OedIsApplicationCurrent()) return;
  RECT r;
  GetWindowRect(inPlaceEdit, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  // The editor's screen rectangle must first be in the edit view's client coordinates, which is
  // what OedMapRectToView starts from.
  ScreenToClient(hwndEditView, &a);
  ScreenToClient(hwndEditView, &b);
  RECT editor{fromLeftEdge ? 0 : a.x, a.y, b.x, b.y};
  FOR_EACH_VIEW(v) {
    RECT mapped;
    OedMapRectToView(v, &editor, &mapped);
    InvalidateRect(v, &mapped, FALSE);
  }
}

void OedRepaintAllViews() {
  if (!OedIsApplicationCurrent()) return;
  OedInvalidateViewsFromLine(0);
  // Invalidation from a line skips minimised views, so they are handled here, with erasing.
  FOR_EACH_VIEW(v) if (IsIconic(v)) InvalidateRect(v, nullptr, TRUE);
}

void OedUpdateAllViews() {
  if (!OedIsApplicationCurrent()) return;
  FOR_EACH_VIEW(v) UpdateWindow(v);
}
