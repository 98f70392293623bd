// Showing the selection: inverting marked lines in place, bringing items
// into view, and selecting items from the views.
#include <algorithm>

#include "model/display_lines.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_order.h"
#include "model/selection.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/views/line_paint.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "shell/views/view_top_line.h"
#include "windows/windows.h"
#include "editors/editors.h"
#include "editors/options_box.h"

namespace {

// Brings items into view, inverts the rows of marked lines in place and selects items on behalf of
// the views. OedShowItemSelection is the centre: it walks an item and its shown descendants,
// inverts their rows when asked and grows keepVisibleRect, the pending range that belongs to
// keepVisibleView. OedApplyUpdateRange then scrolls that view until the range shows. A caller that
// wants the range of one item alone resets it first, then shows, then applies; without the reset,
// rows recorded for the same view are united.
void WidenRange(HWND view, const RECT& r) {
  bool empty = keepVisibleRect[2] <= keepVisibleRect[0] || keepVisibleRect[3] <= keepVisibleRect[1];
  if (empty || keepVisibleView != view) {
    keepVisibleRect[0] = r.left;
    keepVisibleRect[1] = r.top;
    keepVisibleRect[2] = r.right;
    keepVisibleRect[3] = r.bottom;
  } else {
    keepVisibleRect[0] = std::min<LONG>(keepVisibleRect[0], r.left);
    keepVisibleRect[1] = std::min<LONG>(keepVisibleRect[1], r.top);
    keepVisibleRect[2] = std::max<LONG>(keepVisibleRect[2], r.right);
    keepVisibleRect[3] = std::max<LONG>(keepVisibleRect[3], r.bottom);
  }
  keepVisibleView = view;
}

LONG RangeHeight() { return keepVisibleRect[3] - keepVisibleRect[1]; }

void RevealInBracket(HITEM item, bool* expanded) {
  OedBeginViewUpdate();
  *expanded = ItemMakeVisible(item);
  if (*expanded) OedInvalidateViews(OedChangedLine(ItemDisplayChangedAt()));
  OedEndViewUpdate(0);
}

}  // namespace

// With invert FALSE nothing is inverted and the walk only measures. With record FALSE only the
// item's own rows can widen the range, not those of its descendants.
void OedShowItemSelection(HWND view, HITEM item, BOOL invert, BOOL record) {
  if (!view || !item || !OedViewRoot(view) || loadingApplication) return;
  bool expanded = false;
  RevealInBracket(item, &expanded);
  // The repaint already draws the new lines with their marks, so inverting afterwards would turn
  // selected rows back to plain.
  if (expanded) {
    OedUpdateAllViews();
    invert = FALSE;  // the repaint shows the state
  }
  OedUpdateScrollRanges(view);
  bool iconic = IsIconic(view);
  RECT client;
  GetClientRect(view, &client);
  HDC dc = GetDC(view);
  HDC mem = 0;
  HBITMAP selected = 0;
  HGDIOBJ oldBitmap = 0;
  if (invert && !iconic) {
    mem = CreateCompatibleDC(dc);
    selected = maiDisplay.markerBitmaps[0];
    if (mem && selected) oldBitmap = SelectObject(mem, selected);
  }
  int level = ItemLevel(item);
  BOOL active = view == hwndActiveView;
  // While an editor window exists, the item being edited widens the range just as a marked one
  // does.
  HITEM edited = inPlaceEdit ? OutlCurrentItem() : 0;
  RECT rows[64];
  bool firstItem = true;
  LONG top = OedViewTopLine(view);
  int lh = maiDisplay.outlineLineHeight;
  // The walk goes through shown lines only, so each line follows from the
  // one before without counting the siblings again.
  LONG line = ItemLineNumberLong(item);
  for (HITEM it = item; it; line += ItemOwnLines(it), it = ItemNextInOrder(it), firstItem = false) {
    // The first later item at the same level or a higher one ends the subtree.
    if (!firstItem && ItemLevel(it) <= level) break;
    LONG rowTop = (line - top - 1) * lh, rowBottom = rowTop + static_cast<LONG>(ItemOwnLines(it)) * lh;
    bool below = !firstItem && rowTop >= client.bottom;
    // Below the client area only the recorded range can still grow, and it
    // needs to grow no further than the client area is high.
    if (below && (!record || RangeHeight() >= client.bottom - client.top)) break;
    // Rows outside the client area matter only to the range.
    bool widens = (ItemIsMarked(it) || it == edited) && (record || firstItem);
    // Skipping with continue still runs the loop's step, so the line number stays in pace with the
    // item.
    if ((below || rowBottom <= client.top) && !widens) continue;
    int n = OedLineRowSpans(view, it, line, rows, 64);
    if (n == 0) continue;
    for (int r = 0; r < n; ++r) {
      const RECT& row = rows[r];
      if (invert && !iconic && row.bottom > client.top && row.top < client.bottom) {
        InvertRect(dc, &row);
        // Marker and icon are drawn with the first row only. The bitmap left in the memory DC is
        // passed on to the next call, since OedDrawLineMarks can select another.
        if (r == 0 && mem) {
          int xLabel = 0, xMarker = 0;
          OedLineX(GetScrollPos(view, SB_HORZ), ItemLevel(it), OedItemHasIcon(OutlCurrentIndex(), it), &xMarker,
                   &xLabel);
          selected = OedDrawLineMarks(view, dc, mem, selected, xMarker, row.top, it, active && ItemIsMarked(it));
        }
      }
      if (widens) WidenRange(view, row);
    }
    // A measuring walk is finished once the range fills the client height; an inverting walk goes
    // on, because later rows still have to be drawn.
    if (!invert && RangeHeight() >= client.bottom - client.top) break;
  }
  if (mem) {
    // A bitmap can be selected into only one DC at a time, so the shared marker bitmap is released
    // before the DC goes.
    if (oldBitmap) SelectObject(mem, oldBitmap);
    DeleteDC(mem);
  }
  ReleaseDC(view, dc);
}

BOOL OedToggleItemMark(WORD outline, HITEM item, int record) {
  if (outline != OutlApplicationIndex()) return OutlCall(outline, ItemToggleMarkTree, item);
  HWND view = hwndActiveView;
  // Pending painting has to finish while the old marks stand. Painted after the toggle, a row
  // would already show its new state and the inversion below would undo it.
  if (view) UpdateWindow(view);
  if (!ItemToggleMarkTree(item)) return FALSE;
  if (oedMarksToggled) oedMarksToggled();
  HITEM root = 0;
  if (view && OedViewShowsItem(view, item, &root) && !IsIconic(view))
    OedShowItemSelection(view, item, TRUE, record != 0);
  return TRUE;
}

void OedSelectSiblingRange(HWND view, HITEM first, HITEM last, BOOL select) {
  (void)view;
  if (!first || !last) return;
  bool down = ItemLineNumberLong(first) <= ItemLineNumberLong(last);
  // The walk ends after last; if last is not met in this direction, it runs on to the final
  // sibling.
  for (HITEM it = first; it; it = down ? ItemNextLineSibling(it) : ItemPrevLineSibling(it)) {
    // Both sides are reduced to true or false because a BOOL may hold any nonzero value. Items
    // already in the wanted state are left alone.
    if ((ItemIsMarked(it) != FALSE) != (select != FALSE)) OutlSetItemMarkedCur(it, 1, TRUE);
    if (it == last) break;
  }
}

BOOL OedSelectItem(HITEM item, int selectFlags, HWND revealWindow) {
  (void)revealWindow;
  if (!item || ItemIsFlag80(item)) return FALSE;
  if (hwndMainView) UpdateWindow(hwndMainView);
  if (!OutlSelectItem(item, TRUE, TRUE, TRUE, selectFlags)) return FALSE;
  // This applies whatever range is pending and does not reset it beforehand; OedShowFoundItem does
  // that before it calls.
  OedApplyUpdateRange();
  OedRefreshActiveView();
  return TRUE;
}

BOOL OedSelectInMainView(HITEM item) {
  if (!hwndMainView) return FALSE;
  // Activation comes first: OedViewActivate clears the marks and restores the view's remembered
  // selection, which would otherwise replace the one made here.
  if (hwndActiveView != hwndMainView) OedActivateView(hwndMainView);
  return OedSelectItem(item, 1, hwndMainView);
}

BOOL OedShowFoundItem(HITEM item) {
  if (!item || !OedIsApplicationCurrent()) return FALSE;
  HWND view = hwndActiveView;
  if (!view || !OedViewShowsItem(view, item, nullptr)) {
    view = hwndMainView;
    if (view && view != hwndActiveView) OedActivateView(view);
  }
  if (!view) return FALSE;
  OedResetUpdateRange();
  return OedSelectItem(item, 1, view);
}

void OedSetViewCaret(HWND view, HITEM item, BOOL record) {
  if (!view || IsIconic(view) || !OedViewRoot(view)) return;
  UpdateWindow(view);
  OedResetUpdateRange();
  OedShowItemSelection(view, item, FALSE, record);
  OedApplyUpdateRange();
}

void OedSetActiveViewCaret(HITEM item) { OedSetViewCaret(hwndActiveView, item, TRUE); }

void OedShowMarkedItems(BOOL record) {
  HWND view = hwndActiveView;
  if (!view) return;
  RECT client;
  GetClientRect(view, &client);
  // The ranges of the marked items are united, so the loop can stop as soon as they fill the
  // client height.
  for (HITEM it = ItemNextMarked(OedOutlineRoot()); it; it = ItemNextMarked(it)) {
    OedShowItemSelection(view, it, FALSE, record);
    if (RangeHeight() >= client.bottom - client.top) break;
  }
  OedApplyUpdateRange();
}

void OedRestoreSelection(HWND view) {
  HITEM root = OedViewRoot(view);
  if (!root) return;
  HITEM remembered = OedViewRemembered(view);
  // A remembered item that has left the view's subtree is forgotten for good, and the first line
  // below the root is revealed instead, or the root if it has none. Such a substitute is only
  // revealed, never selected.
  if (remembered && !OedItemUnderRoot(root, remembered)) {
    remembered = 0;
    OedViewSetItem(view, vrec::hItemRemembered, 0);
  }
  HITEM target = remembered ? remembered : ItemFirstLineChild(root);
  if (!target) target = root;
  bool expanded = false;
  RevealInBracket(target, &expanded);
  if (remembered && OedViewShowsItem(view, remembered, nullptr) && !ItemIsMarked(remembered))
    OutlSelectItem(remembered, TRUE, TRUE, TRUE, 1);
}

namespace {

// The lines to scroll so that rows top..bottom (client pixels, margins
// included) show: up to the first, or down to the last without pushing the
// first out of view.
LONG LinesToShow(LONG top, LONG bottom, LONG height, int lh) {
  if (lh <= 0) return 0;
  // Rounded up to whole lines: top -20 with 16-pixel lines gives -((20 + 15) / 16) = -2.
  if (top < 0) return -((-top + lh - 1) / lh);
  if (bottom <= height) return 0;
  // With height 160, bottom 200 and 16-pixel lines, (40 + 15) / 16 = 3 lines are needed; if top is
  // 40, the limit 40 / 16 = 2 wins and the first row stays in view.
  LONG n = (bottom - height + lh - 1) / lh;
  return std::min(n, top / lh);
}

}  // namespace

void OedApplyUpdateRange() {
  HWND view = keepVisibleView;
  if (!view || !IsWindow(view)) return;
  int cw = maiDisplay.outlineCharWidth, lh = maiDisplay.outlineLineHeight;
  // Vertically by the view's own lines (the bar cannot count them all);
  // sideways through the window layer's scroller.
  if (keepVisibleScroll & WS_VSCROLL) {
    RECT client;
    GetClientRect(view, &client);
    // One line of margin is added above and below, so a row at the very edge still scrolls to show
    // its neighbour. Rows 320 to 336 in a height of 320 become 304 to 352 and scroll by two
    // 16-pixel lines.
    LONG dy = LinesToShow(keepVisibleRect[1] - lh, keepVisibleRect[3] + lh, client.bottom, lh);
    if (dy) OedScrollViewTo(view, OedViewTopLine(view) + dy);
  }
  if (keepVisibleScroll & WS_HSCROLL)
    WndEnsureVisible(view, keepVisibleRect[0], keepVisibleRect[1], keepVisibleRect[2], keepVisibleRect[3], cw, lh,
                     WS_HSCROLL, cw, lh);
  UpdateWindow(view);
}

void OedRefreshActiveView() {
  // The Options Box follows the selection; the status bar path, the tool
  // bar and the section views belong to the frame.
  OedRefreshOptionsBox();
  if (oedRefreshFrameParts) oedRefreshFrameParts();
}
