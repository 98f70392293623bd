// The list view's input: hit tests, mouse tracking (column width, column
// move, drag selection), the keys that move the focus row, and scrolling.
#include <algorithm>
#include <vector>
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/kernel/clock.h"
#include "table/list_view.h"

namespace {

// One tracking state for the whole program: only one window holds the capture.
struct Tracking {
  int mode = 0;  // 0 none, 1 column width, 2 column move, 3 split bar, 4/5 drag (de)selection, 6 row-header width
  HWND table = 0;
  HDC dc = 0;
  // The mark's place in client pixels, x for modes 1, 2 and 6 and y for mode 3; offset is mark
  // minus mouse at the press, so the mark keeps its distance from the pointer.
  int position = 0, offset = 0;
  WORD column = 0;
  // Filled for modes 1 and 6 only; mode 3 is bounded by TblListClampSplit instead.
  RECT limits{};
  // Visual positions, not row indexes: the pressed row, and the row the drag has reached so far.
  short anchor = 0, end = 0;
  // The selection state last worked out for the end row; Release hands it on when the drag was
  // selecting.
  bool endSelected = false;
  // The pane of the press. DragTo goes by this and not by the mouse, so a drag never crosses into
  // the other pane.
  bool splitDrag = false;
  // Counts the steps that extended a multiple selection. While it is 0 the press still counts as a
  // click, and Release does not extend to the mouse.
  int moves = 0;
  DWORD started = 0;  // the press
  int lastY = 0;      // the last mouse position, for the scrolling timer
} track;

// While a drag selection holds the mouse outside its pane's visible rows,
// this timer repeats the last move: the pane keeps scrolling towards the
// mouse without a stream of re-posted mouse moves.
constexpr UINT kDragScrollTimer = 0x7E17;
constexpr UINT kDragScrollMs = 50;

// Horizontal scroll messages since the last press in the nonclient area; WM_HSCROLL turns it into
// a growing step.
int repeatCount = 0;

// The high bit of the short means pressed, hence the test for a negative value. The state is that
// of the messages taken from the queue so far, not of the keyboard at this instant.
bool Down(int vk) { return GetKeyState(vk) < 0; }

// The column under x: its id (0 when beyond the last) and left edge.
WORD HitColumn(HWND table, int x, int* left) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  WORD* order = TblColumnOrder(table);
  // Goes in visual order and takes the first column whose right edge lies beyond x. With column x
  // 100, hOffset 30 and width 80 the right edge is 150: x 149 hits, x 150 goes on to the next
  // column. An x over the row header also yields a column, so callers test for the header
  // themselves.
  for (int p = 0; p < inst->columnCount; ++p) {
    WORD id = static_cast<WORD>(TBL_ColumnId + order[p]);
    int cx = TblListColumnX(table, id);
    if (cx < 0) continue;
    cx -= lv->hOffset;
    if (cx + inst->column(id).width > x) {
      if (left) *left = cx;
      return id;
    }
  }
  return 0;
}

// A column edge at x: its column, and the edge's x - 1.
WORD HitEdge(HWND table, int x, int* edge) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  // Edges that have scrolled under the row header cannot be grabbed.
  if (x < TblListRowHeaderWidth(inst)) return 0;
  for (WORD i = 0; i < inst->columnCount; ++i) {
    WORD id = static_cast<WORD>(TBL_ColumnId + i);
    int cx = TblListColumnX(table, id);
    if (cx < 0) continue;
    int e = cx - lv->hOffset + inst->column(id).width;
    // The zone leans to the left of the edge: for an edge at 200, x from 196 to 202 counts, and
    // the mark is placed at 199.
    if (e - 4 <= x && x <= e + 2) {
      *edge = e - 1;
      return id;
    }
  }
  return 0;
}

bool HitRowHeaderEdge(TblInstance* inst, int x) {
  return (inst->rowHeaderFlags & TBL_RowHdr_Visible) && std::abs(x - inst->rowHeaderWidth) <= 3;
}

bool InSplitPane(TblListViewRecord* lv, int y) { return (lv->flags & TLV_Split) && y >= lv->splitPaneTop; }

bool OnSplitBar(TblListViewRecord* lv, int y) {
  return (lv->flags & TLV_Split) && y >= lv->splitTop && y < lv->splitPaneTop;
}

// The row index under y in its pane; above is set above the pane's rows.
short HitRow(HWND table, int y, bool* above) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  bool split = InSplitPane(lv, y);
  int paneTop = split ? lv->splitPaneTop : lv->headerHeight;
  // The lowest visual position of the pane; split rows are numbered from ROWSET_SplitBias on.
  short first = split ? ROWSET_SplitBias : 0;
  short top = RowSetIndexToVisual(inst->rows(), split ? inst->splitTop : inst->upperTop);
  // Above the pane k must be -1: a plain division would round a small negative distance to 0 and
  // hit the top row. With the pane at 24, rows of 20 and y 70, k is 46 / 20 = 2, two rows below
  // the top one.
  int k = y < paneTop ? -1 : (y - paneTop) / std::max<int>(inst->rowHeight, 1);
  *above = k + top < first;
  return RowSetVisualToIndex(inst->rows(), static_cast<short>(top + k));
}

// An owner-sizing edge (0x8FFF for the row header's) or a column edge at x; 0 for none.
WORD HitOwnerEdge(HWND table, int x) {
  TblInstance* inst = TblGetInstance(table);
  bool header = inst->rowHeaderFlags & TBL_RowHdr_Visible;
  int b = inst->designWidth + (header ? 8 : 0) == -3 ? 0 : TblListRowHeaderWidth(inst);
  // The row header's edge is tested first, so it wins where a column edge lies within the same few
  // pixels.
  if (std::abs(x - b) <= 3) return 0x8FFF;
  int edge = 0;
  return HitEdge(table, x, &edge);
}

// The table's own cursors, loaded with its resources.
HCURSOR CursorAt(HWND table, int x, int y) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  // The order must match the cursor slots from TBL_Cursor10001 on, because the place in this list
  // is the slot's offset. The search has no end test, so TableCursor may be called only with ids
  // listed here.
  static const int kIds[] = {10001, 10002, 10005, 10006, 10007, 10008, 10009, 10010};
  auto TableCursor = [inst](int id) {
    int i = 0;
    while (kIds[i] != id) ++i;
    return inst->cursors[TBL_Cursor10001 + i];
  };
  HCURSOR arrow = inst->cursors[TBL_CursorArrow];
  if (OnSplitBar(lv, y)) return inst->flags3 & TBF3_AdjustableSplit ? TableCursor(10008) : arrow;
  int edge = 0, left = 0;
  WORD column = HitColumn(table, x, &left);
  bool overHeader = x < TblListRowHeaderWidth(inst);
  if (y < lv->headerHeight) {
    if ((HitRowHeaderEdge(inst, x) && (inst->rowHeaderFlags & TBL_RowHdr_Sizable)) ||
        ((inst->flags1 & TBF1_SizableCols) && HitEdge(table, x, &edge)))
      return TableCursor(10005);
    // The same conditions, in the same order, as in TitlePress, so the cursor shows what a press
    // would start. Only the lowest 6 pixels of the title band move a column, and locked columns do
    // not move.
    if ((inst->flags1 & TBF1_MovableCols) && !overHeader && column && y >= lv->headerHeight - 6 &&
        TblColumnPosition(table, column) >= inst->lockedInEffect)
      return TableCursor(10006);
    return arrow;
  }
  if ((inst->flags1 & TBF1_OwnerSizing) && HitOwnerEdge(table, x)) return TableCursor(10007);
  if (column && (LOWORD(inst->column(column).flags) & COL_Editable)) {
    if (overHeader) return arrow;
    BYTE type = inst->column(column).dataType;
    if (type == 0 || type == 3) return inst->cursors[TBL_CursorIBeam];
    return type == 1 ? TableCursor(10002) : arrow;
  }
  return TableCursor(10001);
}

// Draws by inverting the pixels, so a second call with the same mode and position erases the
// first. Each change of track.position therefore needs one call before it and one after it.
void InvertMark(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  if (track.mode == 1 || track.mode == 6) {
    PatBlt(track.dc, track.position, 0, inst->borderX, lv->clientHeight, DSTINVERT);
  } else if (track.mode == 3) {
    PatBlt(track.dc, 0, track.position, lv->dataWidth + lv->barWidth, lv->splitHeight, DSTINVERT);
  } else if (track.mode == 2) {
    int width = inst->column(track.column).width;
    RECT r{track.position - 1, 0, track.position + width + 1, lv->clientHeight};
    TblFrameRect(table, track.dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), DSTINVERT, &r,
                 POINT{inst->borderX, inst->borderY}, FALSE);
  }
}

// Starts sizing or moving once the edit could end.
bool BeginTracking(HWND table, int mode, WORD column, int mark, int mouse) {
  TblInstance* inst = TblGetInstance(table);
  // Cleared before the edit ends and read afterwards: if the flag has come back, TblEndEdit set
  // off a loss of focus, and no tracking starts.
  inst->flags2 &= ~TBF2_EditLostFocus;
  if (!TblEndEdit(table)) return false;
  inst = TblGetInstance(table);
  if (inst->flags2 & TBF2_EditLostFocus) return false;
  TblListViewRecord* lv = TblListRecord(table);
  // Starts from the defaults so that nothing of an earlier tracking, such as its moves or its
  // split pane, carries over.
  track = Tracking{};
  track.mode = mode;
  track.table = table;
  track.column = column;
  track.position = mark;
  track.offset = mark - mouse;
  if (mode == 1) {
    // The narrowest width allowed is two average characters: with the column's left edge at 70 on
    // the screen and a charWidth of 7, the mark stops at 84, or at the row header's edge if that
    // lies further right.
    int left = TblListColumnX(table, column) + 2 * inst->charWidth - lv->hOffset;
    track.limits = RECT{std::max(left, TblListRowHeaderWidth(inst)), 0, lv->dataWidth - 1, lv->clientHeight};
  } else if (mode == 6) {
    track.limits = RECT{2 * inst->charWidth, 0, lv->dataWidth - 2 * inst->charWidth - 1, lv->clientHeight};
  }
  SetCapture(table);
  // Held for the whole tracking; EndTracking gives it back.
  track.dc = GetDC(table);
  // The first half of a pair: every later move erases this mark before drawing the next, and
  // EndTracking erases the last one.
  InvertMark(table);
  return true;
}

// Must run while track.mode and track.position are still those of the last drawing, since
// InvertMark reads both to erase the mark. Callers clear the mode only afterwards.
void EndTracking(HWND table) {
  ReleaseCapture();
  if (track.dc) {
    InvertMark(table);
    ReleaseDC(table, track.dc);
  }
  track.dc = 0;
}

void FocusMoved(HWND table, WORD column) {
  TblNotifyOwner(table, TBN_FocusMoved, column ? GetDlgItem(table, column) : 0);
}

// Tries the meanings of a title press from the narrowest target to the widest: row header edge,
// column edge, the strip that moves a column, the corner, column selection, and at last the focus.
// The first that applies ends the press.
void TitlePress(HWND table, int x, int y) {
  TblInstance* inst = TblGetInstance(table);
  int edge = 0;
  WORD column = 0;
  if (HitRowHeaderEdge(inst, x) && (inst->rowHeaderFlags & TBL_RowHdr_Sizable)) {
    BeginTracking(table, 6, 0, inst->rowHeaderWidth, x);
    return;
  }
  if ((inst->flags1 & TBF1_SizableCols) && (column = HitEdge(table, x, &edge))) {
    BeginTracking(table, 1, column, edge, x);
    return;
  }
  TblListViewRecord* lv = TblListRecord(table);
  int left = 0;
  column = HitColumn(table, x, &left);
  bool overHeader = x < TblListRowHeaderWidth(inst);
  if ((inst->flags1 & TBF1_MovableCols) && !overHeader && column && y >= lv->headerHeight - 6 &&
      TblColumnPosition(table, column) >= inst->lockedInEffect) {
    BeginTracking(table, 2, column, left, x);
    return;
  }
  if (overHeader) {
    if (inst->live()) TblNotifyOwner(table, TBN_CornerClick, 0);
    return;
  }
  // With selectable columns the press never reaches the focus code below, even beyond the last
  // column, where nothing is selected.
  if (inst->flags1 & TBF1_SelectableCols) {
    if (column) {
      TblSelectColumnClick(table, column, 0, Down(VK_CONTROL), Down(VK_SHIFT), -1);
      TblNotifyOwner(table, TBN_ColumnClickSelected, GetDlgItem(table, column));
    }
    return;
  }
  if (!inst->live() || !inst->rows()) return;
  if (column && (LOWORD(inst->column(column).flags) & COL_Editable)) {
    // The row stays the same; only the column of the focus changes, and the owner hears of it only
    // if the cell accepted the focus.
    if (TblSetFocusCell(table, inst->focusRow, GetDlgItem(table, column), 0, 0x7FFF, FALSE, nullptr))
      FocusMoved(table, column);
  } else {
    TblSetFocusRow(table, inst->focusRow, 0, FALSE, FALSE, 1);
  }
}

void RowsPress(HWND table, int x, int y, bool right) {
  TblInstance* inst = TblGetInstance(table);
  if (!right && (inst->flags1 & TBF1_OwnerSizing) && x >= TblListRowHeaderWidth(inst)) {
    // The owner sizes the column; a refusal leaves an ordinary click.
    if (WORD edge = HitOwnerEdge(table, x); edge && TblColumnPositionReport(table, edge)) return;
    // The owner has been called, so the instance is fetched again before it is used.
    inst = TblGetInstance(table);
  }
  if (!inst->live() || !inst->rows()) return;
  bool above = false;
  short row = HitRow(table, y, &above);
  if (above) return;
  int left = 0;
  WORD column = HitColumn(table, x, &left);
  bool overHeader = x < TblListRowHeaderWidth(inst);
  // A left press in an editable column puts the focus in the cell and starts no drag selection. A
  // right press never opens the cell; it goes on to the row below.
  if (!right && !overHeader && column && (LOWORD(inst->column(column).flags) & COL_Editable)) {
    if (TblSetFocusCell(table, row, GetDlgItem(table, column), static_cast<short>(x), static_cast<short>(y), TRUE,
                        nullptr))
      FocusMoved(table, column);
    return;
  }
  // A refused focus row ends the press: no drag starts and the owner gets no notice.
  if (!TblSetFocusRow(table, row, 0, Down(VK_CONTROL), Down(VK_SHIFT), -1)) return;
  inst = TblGetInstance(table);
  // Moving the focus can take messages from the queue, the release among them. Tracking then would
  // hold the capture with no button up to end it.
  if (Down(right ? VK_RBUTTON : VK_LBUTTON)) {
    WORD flags = 0;
    RowSetGetFlags(inst->rows(), inst->focusRow, &flags);
    track = Tracking{};
    // Read after the click took effect: a pressed row that is now selected makes the drag select
    // (4), one that the click deselected makes it deselect (5). Single selection uses 4
    // throughout.
    track.mode = (inst->flags4 & TBF4_SingleSelection) || (flags & ROW_Selected) ? 4 : 5;
    track.table = table;
    track.splitDrag = TblListSplitIndex(row);
    track.anchor = RowSetIndexToVisual(inst->rows(), row);
    track.end = RowSetIndexToVisual(inst->rows(), inst->focusRow);
    track.started = GetTickCount();
    SetCapture(table);
  }
  if (overHeader && !right)
    TblNotifyOwner(table, TBN_RowHeaderClick, 0);
  else
    FocusMoved(table, column);
}

// Looks for a waiting release of either button without removing it, so that Release still receives
// it.
bool ReleaseQueued(HWND table) {
  MSG m;
  return PeekMessage(&m, table, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) ||
         PeekMessage(&m, table, WM_RBUTTONUP, WM_RBUTTONUP, PM_NOREMOVE);
}

// Extends the selection to the row under y, one call per mouse move or timer tick. Rows are
// handled as visual positions, which follow the screen order; indexes and numbers are derived only
// for the calls that need them.
void DragTo(HWND table, int y) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  TblListViewRecord* lv = TblListRecord(table);
  track.lastY = y;
  int pane = track.splitDrag ? 1 : 0;
  int paneTop = pane ? lv->splitPaneTop : lv->headerHeight;
  short top = RowSetIndexToVisual(rs, pane ? inst->splitTop : inst->upperTop);
  int k = y < paneTop ? -1 : (y - paneTop) / std::max<int>(inst->rowHeight, 1);
  int page = TblListRowsPerPage(table, pane);
  // The page counts the rows after the top one, so k equal to page is still inside.
  bool outside = k < 0 || k > page;
  // However far the mouse is, the target lies at most one row past the pane. With page 9 and k 40
  // the result is 10, so each call scrolls by a small step and the timer sets the pace.
  k = std::clamp(k, -1, page + 1);
  short visual = static_cast<short>(top + k);
  short first = pane ? inst->splitFirst : inst->upperFirst, last = pane ? inst->splitLast : inst->upperLast;
  // An empty pane has nothing to select, and std::clamp below requires its low bound not to exceed
  // the high one.
  if (last < first) return;
  visual = std::clamp(visual, RowSetIndexToVisual(rs, first), RowSetIndexToVisual(rs, last));
  if (!outside || visual == track.end) KillTimer(table, kDragScrollTimer);
  // With a release waiting, a view that lags behind does not go on extending; Release makes the
  // last step from the final mouse position.
  if (visual == track.end || ReleaseQueued(table)) return;
  // A quick click that strays out of the grid does not scroll it.
  if (outside && !track.moves && GetTickCount() - track.started < GetDoubleClickTime() / 2) {
    // The timer calls again, and once half the double-click time has passed (250 ms of 500) the
    // same position does scroll.
    SetTimer(table, kDragScrollTimer, kDragScrollMs, nullptr);
    return;
  }
  // With single selection the focus row itself follows the mouse. No range is walked, and
  // track.moves stays 0.
  if (inst->flags4 & TBF4_SingleSelection) {
    TblSetFocusRow(table, RowSetVisualToIndex(rs, visual), 0, FALSE, FALSE, 1);
    FocusMoved(table, 0);
    track.end = visual;
    return;
  }
  // Walks from the old end to the new one with both included, so rows that a fast mouse jumped
  // over are handled too.
  int step = visual > track.end ? 1 : -1;
  for (short v = track.end;; v = static_cast<short>(v + step)) {
    short index = RowSetVisualToIndex(rs, v);
    WORD flags = 0;
    RowSetGetFlags(rs, index, &flags);
    if (!(flags & ROW_Hidden)) {
      // True while the walk leads away from the anchor. In mode 4 such rows are selected, and rows
      // on the way back are deselected except for the new end. With anchor 5 and end 9, a drag
      // back to 7 clears 9 and 8 and keeps 7; a drag on to 3 also clears 7 and 6 and selects 4 and
      // 3.
      bool farSide = step > 0 ? v >= track.anchor : v <= track.anchor;
      bool select = track.mode == 4 && (farSide || v == visual);
      // A selecting drag leaves the anchor row as the press made it; a deselecting one clears it
      // as well.
      if (v != track.anchor || track.mode == 5) {
        // Only a real change is written, so the owner is not notified for rows that already have
        // the wanted state.
        if (((flags & ROW_Selected) != 0) != select) {
          TblSetRowFlags(table, RowSetIndexToNumber(rs, index), ROW_Selected, select);
          FocusMoved(table, 0);
        }
      }
      if (v == visual) track.endSelected = select;
    }
    inst = TblGetInstance(table);
    if (v == visual) break;
  }
  track.end = visual;
  TblScrollIntoView(table, RowSetIndexToNumber(rs, RowSetVisualToIndex(rs, visual)), 0, TBL_AutoScroll);
  // Counted after the rows are done; from here on the drag scrolls without the delay for quick
  // clicks, and Release will make a final step.
  ++track.moves;
  inst = TblGetInstance(table);
  // If the pane scrolled, there may be more to come, and the timer repeats the step while the
  // mouse rests. If the top row stayed, the timer has no work.
  if (RowSetIndexToVisual(rs, pane ? inst->splitTop : inst->upperTop) != top)
    SetTimer(table, kDragScrollTimer, kDragScrollMs, nullptr);
  else
    KillTimer(table, kDragScrollTimer);
}

void Release(HWND table, int x, int y) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  int mode = track.mode;
  if (mode == 3) {
    EndTracking(table);
    // The mode is cleared before the new position is applied, so mouse messages that arrive during
    // the layout are not taken for tracking. track.position outlives EndTracking.
    track.mode = 0;
    TblSetSplitPosition(table, track.position);
    return;
  }
  if (mode == 1 || mode == 6 || mode == 2) {
    EndTracking(table);
    track.mode = 0;
    if (mode == 1) {
      // The inverse of HitEdge, which puts the mark at column x - hOffset + width - 1. With column
      // x 100, hOffset 30 and the mark at 149 the width is 30 + 149 - 100 + 1 = 80, so an unmoved
      // mark keeps the width.
      int width = lv->hOffset + track.position - TblListColumnX(table, track.column) + 1;
      TblSetColumnWidth(table, track.column, width);
    } else if (mode == 6) {
      SendMessage(table, TBL_SetRowHeaderWidth, static_cast<WPARAM>(track.position), 0);
    } else {
      int left = 0;
      WORD target = HitColumn(table, x, &left);
      int from = TblColumnPosition(table, track.column);
      // The target is the column under the mouse, not under the frame. A drop beyond the last
      // column puts the column at the end.
      int to = target ? TblColumnPosition(table, target) : inst->columnCount - 1;
      if (from >= 0 && to >= 0 && from != to) TblMoveColumn(table, from, to);
    }
    UpdateWindow(table);
    return;
  }
  if (mode == 4 || mode == 5) {
    // The DragTo below may set the timer again; its next tick finds the mode at 0 and is killed in
    // the WM_TIMER case.
    KillTimer(table, kDragScrollTimer);
    if (track.moves) DragTo(table, y);
    inst = TblGetInstance(table);
    // DragTo changes only row flags in a multiple selection, so the focus has to be brought to the
    // end of the drag here.
    short index = RowSetVisualToIndex(inst->rows(), track.end);
    track.mode = 0;
    ReleaseCapture();
    // As with Ctrl, so the rows the drag selected stay selected.
    if (index != inst->focusRow) TblSetFocusRow(table, index, 0, TRUE, Down(VK_SHIFT), mode == 4 ? track.endSelected : 0);
  }
}

// Moves the mark, or the selection, for the mode in progress. The caller has made sure that this
// table is the one tracking.
void MouseMove(HWND table, int x, int y) {
  TblInstance* inst = TblGetInstance(table);
  if (track.mode == 1 || track.mode == 6 || track.mode == 2) {
    int at = x + track.offset;
    // A column may be made wider than the window, up to 30000; the row header has to stay within
    // its right limit.
    if (track.mode != 2) at = std::clamp<int>(at, track.limits.left, track.mode == 6 ? track.limits.right : 30000);
    // The frame can go left until the column is just out of view, and no further.
    if (track.mode == 2) at = std::max<int>(at, -static_cast<int>(inst->column(track.column).width));
    // An unchanged position is not redrawn, which avoids flicker from erasing and drawing the same
    // mark.
    if (at == track.position) return;
    InvertMark(table);
    track.position = at;
    InvertMark(table);
  } else if (track.mode == 3) {
    int at = TblListClampSplit(table, y + track.offset);
    if (at == track.position) return;
    InvertMark(table);
    track.position = at;
    InvertMark(table);
  } else if (track.mode == 4 || track.mode == 5) {
    // Taken again on every move, so the drag goes on even if the capture was lost in between.
    SetCapture(table);
    DragTo(table, y);
  }
}

// The key table of the list view.
void KeyDown(HWND table, WPARAM key) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (!rs) return;
  bool shift = Down(VK_SHIFT), control = Down(VK_CONTROL);
  short focus = RowSetIndexToVisual(rs, inst->focusRow);
  short top = RowSetIndexToVisual(rs, inst->upperTop);
  short first = RowSetIndexToVisual(rs, inst->upperFirst), last = RowSetIndexToVisual(rs, inst->upperLast);
  int page = std::max(1, TblListRowsPerPage(table, 0));
  int target = focus, scroll = TBL_AutoScroll, select = 1;
  // Set for the keys that can jump over several rows; with Shift those rows are selected at the
  // end.
  bool extended = false;
  switch (key) {
    case VK_INSERT:
    case VK_TAB: {
      // With these modifiers or flags the key opens no cell. The target then remains the focus
      // row, so the code below sets the focus to the same row and returns without a notice.
      bool again = key == VK_INSERT ? ((inst->flags2 & TBF2_EditInsertKey) || shift || control) : (shift || control);
      if (!again) {
        WORD* order = TblColumnOrder(table);
        for (int p = 0; p < inst->columnCount; ++p) {
          WORD low = LOWORD(inst->columns()[order[p]].flags);
          // The first column in visual order that is both visible and editable gets the focus;
          // without one the key does nothing.
          if ((low & COL_Visible) && (low & COL_Editable)) {
            TblSetFocusCell(table, inst->focusRow, GetDlgItem(table, TBL_ColumnId + order[p]), -1, -1, FALSE, nullptr);
            return;
          }
        }
        return;
      }
      break;
    }
    case VK_SPACE: {
      // Space toggles the focus row's selection, which has no use with single selection.
      if (inst->flags4 & TBF4_SingleSelection) return;
      WORD flags = 0;
      RowSetGetFlags(rs, inst->focusRow, &flags);
      short number = RowSetIndexToNumber(rs, inst->focusRow);
      TblSetRowFlags(table, number, ROW_Selected, !(flags & ROW_Selected));
      TblScrollIntoView(table, number, 0, TBL_AutoScroll);
      if (focus >= first && focus <= last) FocusMoved(table, 0);
      return;
    }
    case VK_PRIOR:
      // Pages are counted from the top row, not from the focus. With top 20 and page 9, Page Up
      // aims at 11 and Page Down at 29, the last whole row on view, so one row of context remains.
      target = top - page, scroll = TBL_ScrollTop, extended = true;
      break;
    case VK_NEXT:
      target = top + page, scroll = TBL_ScrollTop, extended = true;
      break;
    case VK_END:
      target = last, scroll = TBL_ScrollBottom, extended = true;
      break;
    case VK_HOME:
      target = first, scroll = TBL_ScrollTop, extended = true;
      break;
    case VK_LEFT:
    case VK_RIGHT:
      // Left and Right scroll the columns by a page; the focus row does not change.
      TblListScroll(table, 0, FALSE, key == VK_LEFT ? SB_PAGEUP : SB_PAGEDOWN, 0, inst->charWidth);
      return;
    case VK_UP:
    case VK_DOWN: {
      target = focus + (key == VK_UP ? -1 : 1);
      WORD flags = 0;
      RowSetGetFlags(rs, inst->focusRow, &flags);
      // The selection state of the row being left is passed on to the row the focus enters.
      select = (flags & ROW_Selected) ? 1 : 0;
      break;
    }
    default:
      return;
  }
  target = std::clamp<int>(target, first, last);
  short old = inst->focusRow;
  // A row that refuses the focus is replaced by the one above it, and so on up to the first row;
  // the search goes upwards for every key.
  short t = static_cast<short>(target);
  while (!TblSetFocusRow(table, RowSetVisualToIndex(rs, t), scroll, control, shift, select) && t > first) --t;
  inst = TblGetInstance(table);
  // At either end of the rows the focus may stay where it was; the owner is then not told of a
  // move.
  if (inst->focusRow == old) return;
  FocusMoved(table, 0);
  short now = RowSetIndexToVisual(rs, inst->focusRow);
  // TblSetFocusRow deals with the row reached; this loop selects the old focus row and those in
  // between. From 5 to 9 it marks 5 to 8, leaving out hidden rows.
  if (!(inst->flags4 & TBF4_SingleSelection) && extended && shift && !control && std::abs(now - focus) > 1) {
    int step = now > focus ? 1 : -1;
    for (short v = focus; v != now; v = static_cast<short>(v + step)) {
      short index = RowSetVisualToIndex(rs, v);
      WORD flags = 0;
      RowSetGetFlags(rs, index, &flags);
      if (flags & ROW_Hidden) continue;
      TblSetRowFlags(table, RowSetIndexToNumber(rs, index), ROW_Selected, TRUE);
      FocusMoved(table, 0);
    }
  }
}

// A child's rectangle in the table's client coordinates.
RECT ChildRect(HWND table, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  // GetWindowRect answers in screen coordinates, while SetWindowPos on a child expects the
  // parent's client coordinates, so both corners are converted.
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(table, &a);
  ScreenToClient(table, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

bool HasStyle(HWND table, DWORD bits) { return (static_cast<DWORD>(GetWindowLong(table, GWL_STYLE)) & bits) != 0; }

// The part of the window that scrolls sideways: the row header and the locked columns stand still.
// In a narrow window this can be 0 or less, and callers must allow for that.
int ScrollableWidth(TblInstance* inst, const TblListViewRecord* lv) {
  return lv->dataWidth - TblListRowHeaderWidth(inst) - lv->lockedWidth;
}

// Scrolling by columns: the widths of the steps, one per unlocked visible
// column in visual order; a column wider than the scrollable width takes one
// step per part of that width.
std::vector<int> ColumnSteps(HWND table, TblInstance* inst, int scrollable) {
  std::vector<int> steps;
  // At least 1, since the loop below would never end if left did not shrink.
  scrollable = std::max(scrollable, 1);
  WORD* order = TblColumnOrder(table);
  for (int p = inst->lockedInEffect; p < inst->columnCount; ++p) {
    const auto& c = inst->columns()[order[p]];
    if (!(LOWORD(c.flags) & COL_Visible)) continue;
    int left = c.width;
    // A width of 250 with 100 scrollable gives the steps 100, 100 and 50. The loop runs at least
    // once, so a visible column of width 0 still has a step.
    do {
      steps.push_back(std::min(left, scrollable));
      left -= scrollable;
    } while (left > 0);
  }
  return steps;
}

bool ByColumns(TblInstance* inst) { return (inst->flags3 & TBF3_HScrollByCols) != 0; }

// The pixel x of a horizontal position: average widths, or column steps.
int PixelOfPosition(HWND table, TblInstance* inst, int position) {
  if (!ByColumns(inst)) return position * inst->charWidth;
  TblListViewRecord* lv = TblListRecord(table);
  std::vector<int> steps = ColumnSteps(table, inst, ScrollableWidth(inst, lv));
  int x = 0;
  // With steps of 80, 120 and 60, position 2 lies at x 200; a position beyond the steps gives
  // their total.
  for (int i = 0; i < position && i < static_cast<int>(steps.size()); ++i) x += steps[i];
  return x;
}

// The steps that fit the scrollable width from step `from` on (at least 1).
int StepsThatFit(const std::vector<int>& steps, size_t from, int scrollable) {
  // With steps of 80, 120 and 60 and 210 pixels the answer is 2. The minimum of 1 makes sure that
  // a page command always moves.
  int n = 0, used = 0;
  for (size_t i = from; i < steps.size() && used + steps[i] <= scrollable; ++i, ++n) used += steps[i];
  return std::max(n, 1);
}

}  // namespace

// Turns a scroll code into a signed distance from the current position. The caller clamps it to
// the bar's range, which is why 30000 serves as "to the end". For 50 and 51 the position argument
// is a distance, for 53 a place. Unlisted codes, SB_THUMBTRACK among them, return FALSE and leave
// amount alone, so the view follows the thumb only when it is let go.
BOOL TblScrollCodeAmount(int code, int position, int current, int page, BOOL listCodes, int* amount) {
  switch (code) {
    case SB_LINEUP: *amount = -1; return TRUE;
    case SB_LINEDOWN: *amount = 1; return TRUE;
    case SB_PAGEUP: *amount = -page; return TRUE;
    case SB_PAGEDOWN: *amount = page; return TRUE;
    case SB_THUMBPOSITION: *amount = position - current; return TRUE;
    case SB_TOP: *amount = -30000; return TRUE;
    case SB_BOTTOM: *amount = 30000; return TRUE;
    case 50: *amount = -position; return TRUE;
    case 51: *amount = position; return TRUE;
    case 53:
      if (!listCodes) return FALSE;
      *amount = position - current;
      return TRUE;
    default: return FALSE;
  }
}

// Each bit in kinds asks about one action, and the answer is the bit of the first one possible at
// the point, or 0. Edges come before moving and moving before selecting, as in TitlePress.
LRESULT TblListDesignHitTest(HWND table, WPARAM kinds, LPARAM at) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  if (!inst || !lv) return 0;
  int x = static_cast<short>(LOWORD(at)), y = static_cast<short>(HIWORD(at));
  bool title = y >= 0 && y < lv->headerHeight;
  int edge = 0, left = 0;
  if ((kinds & 16) && title && (inst->rowHeaderFlags & TBL_RowHdr_Sizable) && HitRowHeaderEdge(inst, x)) return 16;
  if ((inst->flags1 & TBF1_SizableCols) && (kinds & 1) && title && HitEdge(table, x, &edge)) return 1;
  WORD column = HitColumn(table, x, &left);
  if ((inst->flags1 & TBF1_MovableCols) && (kinds & 2) && title && column && x >= TblListRowHeaderWidth(inst) &&
      y >= lv->headerHeight - 6 && TblColumnPosition(table, column) >= inst->lockedInEffect)
    return 2;
  if ((inst->flags1 & TBF1_SelectableCols) && (kinds & 8) && title) return 8;
  if ((inst->flags1 & TBF1_OwnerSizing) && (kinds & 4) && !title && y >= 0 && HitOwnerEdge(table, x)) return 4;
  return 0;
}

void TblListVerticalRange(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  RowSet* rs = inst->rows();
  if (!lv || !rs) return;
  bool split = lv->flags & TLV_Split;
  if (split) TblListSplitRange(table);
  int pane = (split ? lv->splitTop : lv->clientHeight) + inst->borderY - lv->headerHeight;
  short first = inst->upperFirst;
  // Without rows this is one before the first, so the range below becomes empty instead of
  // negative.
  int lastVisual = inst->upperLast >= first ? RowSetIndexToVisual(rs, inst->upperLast) : first - 1;
  // The greatest top position that still fills the pane. With rows 0 to 99 and room for 10, it is
  // 99 - 10 - 0 + 1 = 90, which shows 90 to 99.
  int maximum = std::max<int>(lastVisual - pane / std::max<int>(inst->rowHeight, 1) - first + 1, first);
  int position = RowSetIndexToVisual(rs, inst->upperTop);
  // An empty range would make the system hide a standard bar. Where the bar must stay on view it
  // gets the maximum 0x7FFF, which TblListScroll recognizes as nothing to scroll.
  bool keep = maximum == first && (inst->flags2 & TBF2_ShowVScroll);
  if (keep) maximum = 0x7FFF;
  int limited = keep ? first : std::min(position, maximum);
  HWND bar = split ? lv->upperBar : 0;
  if (bar)
    SetScrollRange(bar, SB_CTL, first, maximum, FALSE);
  else if (HasStyle(table, WS_VSCROLL) || maximum != first)
    SetScrollRange(table, SB_VERT, first, maximum, FALSE);
  if (limited != position) {
    // During setup a top row outside the range is left as it is; only the bar's position is set.
    if (lv->flags & TLV_SettingUp) {
      if (bar)
        SetScrollPos(bar, SB_CTL, position, TRUE);
      else
        SetScrollPos(table, SB_VERT, position, TRUE);
      return;
    }
    // Rows were removed or the pane grew: the top row goes back to the last valid one, and all is
    // repainted because no pixels can be reused.
    inst->upperTop = RowSetVisualToIndex(rs, static_cast<short>(limited));
    TblViewCommand(table, TVC_ContextRow);
    TblListRepaintAll(table, TRUE);
  }
  if (bar)
    SetScrollPos(bar, SB_CTL, limited, TRUE);
  else
    SetScrollPos(table, SB_VERT, limited, TRUE);
}

void TblListHorizontalRange(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  if (!lv) return;
  int scrollable = ScrollableWidth(inst, lv);
  int maximum = 0;
  if (ByColumns(inst)) {
    // The steps beyond those that fit at the end, counted from the last.
    std::vector<int> steps = ColumnSteps(table, inst, scrollable);
    int used = 0, fit = 0;
    for (size_t i = steps.size(); i-- > 0 && used + steps[i] <= scrollable; ++fit) used += steps[i];
    // With steps of 80, 120, 60 and 90 and 200 pixels, 90 and 60 fit at the end, so the maximum is
    // 4 - 2 = 2.
    maximum = static_cast<int>(steps.size()) - fit;
  } else {
    int sum = 0;
    WORD* order = TblColumnOrder(table);
    for (int p = inst->lockedInEffect; p < inst->columnCount; ++p)
      if (LOWORD(inst->columns()[order[p]].flags) & COL_Visible) sum += inst->columns()[order[p]].width;
    int cw = std::max<int>(inst->charWidth, 1);
    // The overhang rounded up to whole characters: 500 pixels of columns in 300 with a charWidth
    // of 7 give 206 / 7 = 29, and 29 * 7 = 203 covers the missing 200.
    maximum = std::max(0, (sum + cw - scrollable - 1) / cw);
  }
  SetScrollRange(table, SB_HORZ, 0, maximum, FALSE);
  if (lv->hPos > maximum && !(lv->flags & TLV_SettingUp)) {
    // hPos counts positions and hOffset is the same place in pixels; the two have to change
    // together.
    lv->hPos = static_cast<short>(maximum);
    lv->hOffset = static_cast<short>(PixelOfPosition(table, inst, maximum));
    TblListRepaintAll(table, TRUE);
  }
  SetScrollPos(table, SB_HORZ, lv->hPos, TRUE);
}

// Scrolls one pane by rows or the columns by positions, and returns the distance really moved, 0
// if none. The order is: work out the clamped amount, paint what is pending, set the bar, ask the
// hook, store the new position, move pixels and children, then see to the editor.
int TblListScroll(HWND table, HWND bar, BOOL vertical, int code, int position, int unit) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  RowSet* rs = inst->rows();
  bool split = vertical && (lv->flags & TLV_Split) && lv->upperBar;
  int pane = split && bar && bar == lv->splitBar ? 1 : 0;
  HWND paneBar = split ? (pane ? lv->splitBar : lv->upperBar) : 0;
  // Stays 0 to 0, and so allows no movement, if there is no bar to read. Horizontal codes from 52
  // on read the range even without a visible bar, so TblListScrollIntoView can still scroll with
  // code 53.
  int low = 0, high = 0;
  if (paneBar)
    GetScrollRange(paneBar, SB_CTL, &low, &high);
  else if (vertical ? HasStyle(table, WS_VSCROLL) : HasStyle(table, WS_HSCROLL) || code >= 52)
    GetScrollRange(table, vertical ? SB_VERT : SB_HORZ, &low, &high);
  // The marker TblListVerticalRange sets on a bar that is shown although everything fits.
  if (high == 0x7FFF) return 0;
  if (vertical && !split && !HasStyle(table, WS_VSCROLL)) return 0;
  if (vertical && !rs) return 0;
  int paneTop = 0, paneBottom = 0;
  TblListPaneBand(table, pane, &paneTop, &paneBottom);
  int current = vertical ? RowSetIndexToVisual(rs, pane ? inst->splitTop : inst->upperTop) : lv->hPos;
  int area = vertical ? (paneBottom - paneTop) : ScrollableWidth(inst, lv);
  int page = std::max(1, area / std::max(unit, 1));
  if (!vertical && ByColumns(inst))
    page = StepsThatFit(ColumnSteps(table, inst, area), static_cast<size_t>(std::max(current, 0)), area);
  int amount = 0;
  if (!TblScrollCodeAmount(code, position, current, page, TRUE, &amount)) return 0;
  // From position 5 in a range of 0 to 40, SB_TOP's -30000 becomes -5 and SB_BOTTOM's 30000
  // becomes 35.
  amount = std::clamp(amount, low - current, high - current);
  if (!amount) return 0;
  // Pending paint is done first, while the old position still holds, so that the pixels about to
  // be moved are current. It is left out in the middle of painting, fetching or setup.
  if (!inst->paintDc && !(inst->flags3 & TBF3_Fetching) && !(lv->flags & TLV_SettingUp)) UpdateWindow(table);
  inst = TblGetInstance(table);
  if (paneBar)
    SetScrollPos(paneBar, SB_CTL, current + amount, TRUE);
  else
    SetScrollPos(table, vertical ? SB_VERT : SB_HORZ, current + amount, TRUE);
  POINT delta{0, 0};
  RECT rect{};
  if (vertical) {
    delta.y = -amount * inst->rowHeight;
    rect = RECT{0, paneTop, lv->dataWidth, paneBottom};
  } else {
    // Pixels move against the scroll direction: from position 2 to 5 with a charWidth of 7 this is
    // 14 - 35 = -21.
    delta.x = PixelOfPosition(table, inst, current) - PixelOfPosition(table, inst, current + amount);
    rect = RECT{TblListRowHeaderWidth(inst) + (lv->lockedWidth ? lv->lockedWidth - 1 : 0), 0, lv->dataWidth,
                lv->clientHeight};
  }
  bool refused = false;
  // The hook gets delta and rect by address and may change them. Its FALSE only stops the pixels
  // and children from being moved here; the position still changes below.
  if (auto hook = inst->hook<TblScrollHook>(TBL_HookScroll)) refused = !hook(table, &delta, &rect);
  inst = TblGetInstance(table);
  lv = TblListRecord(table);
  if (vertical) {
    (pane ? inst->splitTop : inst->upperTop) = RowSetVisualToIndex(rs, static_cast<short>(current + amount));
    TblViewCommand(table, TVC_ContextRow);
  } else {
    lv->hPos = static_cast<short>(current + amount);
    lv->hOffset = static_cast<short>(PixelOfPosition(table, inst, lv->hPos));
  }
  if (!refused) {
    // While painting or setup is going on, the screen contents cannot be relied on for copying, so
    // the whole window is redrawn later.
    if (inst->paintDc || (lv->flags & TLV_SettingUp)) {
      InvalidateRect(table, nullptr, TRUE);
    } else if (!vertical && inst->editor && inst->focusColumn &&
               TblColumnPosition(table, inst->focusColumn) < inst->lockedInEffect) {
      // An editor in a locked column stays where it is: only the pixels move.
      ScrollWindow(table, delta.x, delta.y, &rect, &rect);
    } else {
      // The children move with the pixels; the pane bars are put back, and
      // an editor in the other pane too (the instance marks the scroll as
      // its own meanwhile, so the clip window does not re-clip it).
      HWND kept[3] = {lv->upperBar, lv->splitBar, 0};
      if (vertical && (lv->flags & TLV_Split) && inst->editor &&
          TblListSplitIndex(inst->focusRow) != (pane == 1))
        kept[2] = inst->editorContainer ? inst->editorContainer : inst->editor;
      // Recorded before anything moves, so the windows can be put back exactly where they were.
      RECT where[3]{};
      for (int i = 0; i < 3; ++i)
        if (kept[i]) where[i] = ChildRect(table, kept[i]);
      if (kept[2]) ++inst->ownScroll;
      // Only the pixels inside the band move: the title band and the row
      // headers beside it are not copied into the rows, and what comes
      // into view is painted.
      ScrollWindow(table, delta.x, delta.y, &rect, &rect);
      // The other child windows follow by the same delta, without redrawing.
      for (HWND child = GetWindow(table, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (std::find(std::begin(kept), std::end(kept), child) != std::end(kept)) continue;
        RECT at = ChildRect(table, child);
        SetWindowPos(child, 0, at.left + delta.x, at.top + delta.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
      }
      for (int i = 0; i < 3; ++i)
        if (kept[i] && IsWindow(kept[i]))
          SetWindowPos(kept[i], 0, where[i].left, where[i].top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
      // Fetched again so that the counter raised above is lowered on the current instance; the two
      // must balance.
      inst = TblGetInstance(table);
      if (kept[2]) --inst->ownScroll;
    }
    // The focus frame straddles the title band's line: redraw that strip;
    // across, the cut cells beside the locked columns' line are drawn
    // again with their margin.
    RECT strip{0, paneTop - 4 * inst->borderY, lv->dataWidth, paneTop + 3 * inst->borderY};
    if (!vertical && lv->lockedWidth)
      strip = RECT{rect.left, 0, rect.left + 3, lv->clientHeight};
    if (vertical || lv->lockedWidth) InvalidateRect(table, &strip, TRUE);
  }
  // An editor that has left the rows' area vertically is hidden, and the focus goes back to the
  // table so that keys do not end in an invisible window. One that is still partly in view stays
  // shown.
  if (inst->editor) {
    HWND shown = inst->editorContainer ? inst->editorContainer : inst->editor;
    RECT er;
    GetWindowRect(shown, &er);
    POINT o{0, 0};
    ClientToScreen(table, &o);
    bool inside = er.bottom - o.y > lv->headerHeight && er.top - o.y < lv->clientHeight;
    ShowWindow(shown, inside ? SW_SHOW : SW_HIDE);
    if (!inside && GetFocus() == inst->editor) SetFocus(table);
  }
  if (!inst->paintDc && !(inst->flags3 & TBF3_Fetching) && !(lv->flags & TLV_SettingUp)) UpdateWindow(table);
  return amount;
}

// Mode 2 brings a row into view, modes 1 and 3 a column. Other modes do nothing.
void TblListScrollIntoView(HWND table, short row, HWND column, int mode, int scrollMode) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  RowSet* rs = inst->rows();
  if (mode == 2 && rs) {
    short index = RowSetNumberToIndex(rs, row);
    // Only rows of the upper range are handled here.
    if (index < inst->upperFirst || index > inst->upperLast) return;
    int visual = RowSetIndexToVisual(rs, index), top = RowSetIndexToVisual(rs, inst->upperTop);
    int page = std::max(1, TblListRowsPerPage(table, 0));
    // The page counts the rows after the top one, so visual - page puts the row on the last whole
    // line: row 30 with page 9 gives top 21. The automatic mode moves the least it can, and not at
    // all if the row is already in view.
    int target = top;
    if (scrollMode == TBL_ScrollTop)
      target = visual;
    else if (scrollMode == TBL_ScrollBottom)
      target = visual - page;
    else if (visual < top)
      target = visual;
    else if (visual > top + page)
      target = visual - page;
    else
      return;
    if (HasStyle(table, WS_VSCROLL)) {
      TblListScroll(table, 0, TRUE, SB_THUMBPOSITION, target, inst->rowHeight);
    } else if (target != top) {
      // Without a bar the top row moves all the same.
      target = std::clamp(target, static_cast<int>(RowSetIndexToVisual(rs, inst->upperFirst)), visual);
      inst->upperTop = RowSetVisualToIndex(rs, static_cast<short>(target));
      TblViewCommand(table, TVC_ContextRow);
      TblListRepaintAll(table, TRUE);
    }
  } else if (mode == 3 || mode == 1) {
    WORD id = column ? static_cast<WORD>(GetDlgCtrlID(column)) : inst->focusColumn;
    // Locked columns do not scroll, so there is nothing to bring into view.
    if (!id || TblColumnLocked(table, id)) return;
    TblColumnRecord* col = TblGetColumnRecord(table, &id);
    int x = col ? TblListColumnX(table, id) : -1;
    if (x < 0) return;
    int left = TblListRowHeaderWidth(inst) + lv->lockedWidth, right = lv->dataWidth;
    int sx = x - lv->hOffset, cw = std::max<int>(inst->charWidth, 1);
    // In average characters, rounded up so that no part stays cut off: 21 pixels missing on the
    // left with a charWidth of 7 give -3. A move to the right stops before the column's left edge
    // would leave the view, so a column that is too wide shows its beginning.
    int move = 0;
    if (sx < left)
      move = -((left - sx + cw - 1) / cw);
    else if (sx + col->width > right)
      move = std::min((sx + col->width - right + cw - 1) / cw, (sx - left) / cw);
    if (move) TblListScroll(table, 0, FALSE, 53, lv->hPos + move, cw);
  }
}

// TRUE means the message is dealt with and answer holds its result; FALSE leaves it to the caller,
// even where some work was done here, as for WM_SIZE.
BOOL TblListWndProc(LRESULT* answer, HWND table, UINT msg, WPARAM wp, LPARAM lp) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  if (!lv) return FALSE;
  // Signed, because with the mouse captured the coordinates can be negative. For the scroll
  // messages x is the bar's position.
  int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
  *answer = 0;
  switch (msg) {
    case WM_SIZE:
      if (wp == SIZE_MINIMIZED || wp == 3 || wp == 4) return FALSE;
      // The new size is stored first, since the split layout and both scroll ranges are computed
      // from it.
      lv->clientHeight = static_cast<short>(y);
      lv->dataWidth = static_cast<short>(x - lv->barWidth);
      TblListSplitLayout(table);
      if ((inst = TblGetInstance(table)) && (inst->flags3 & TBF3_Dynamic)) {
        // Rows per page counts those after the top one.
        inst->dynamicPage = static_cast<short>(TblListRowsPerPage(table, 0) + 1 + 2);
        TblKeepDynamicRangeAhead(table);
      }
      TblListLockedColumns(table);
      TblListHorizontalRange(table);
      TblListVerticalRange(table);
      return FALSE;
    case WM_SETCURSOR: {
      *answer = TblDefaultProc(table, inst, msg, wp, lp);
      // While tracking, the cursor stays as it was at the press, whatever lies under the mouse.
      if (*answer || static_cast<HWND>(wp) != table || LOWORD(lp) != HTCLIENT || track.mode) return TRUE;
      POINT p;
      // This message carries a hit-test code instead of coordinates, so the position has to be
      // asked for.
      GetCursorPos(&p);
      ScreenToClient(table, &p);
      SetCursor(CursorAt(table, p.x, p.y));
      *answer = TRUE;
      return TRUE;
    }
    case WM_GETDLGCODE:
      *answer = DLGC_WANTARROWS;
      return TRUE;
    case WM_LBUTTONDOWN:
      if (OnSplitBar(lv, y)) {
        if (inst->flags3 & TBF3_AdjustableSplit) BeginTracking(table, 3, 0, lv->splitTop, y);
      } else if (y < lv->headerHeight)
        TitlePress(table, x, y);
      else
        RowsPress(table, x, y, false);
      // The press may have closed the table, hence the new look-up. The focus is not taken while a
      // tracking runs or an editor is open.
      if ((inst = TblGetInstance(table)) && !track.mode && GetFocus() != table && !inst->editor) SetFocus(table);
      return TRUE;
    case WM_RBUTTONDOWN: {
      int left = 0;
      WORD column = HitColumn(table, x, &left);
      HWND window = column ? GetDlgItem(table, column) : 0;
      bool header = x < TblListRowHeaderWidth(inst);
      if (y < lv->headerHeight)
        TblNotifyOwner(table, header ? TBN_CornerRightClick : TBN_TitleRightClick, header ? 0 : window);
      else
        TblNotifyOwner(table, TBN_CellRightClick, window);
      // The owner hears of the right click first; only then, and only if the table still exists,
      // is it treated as a press on the row.
      if ((inst = TblGetInstance(table)) && (inst->flags2 & TBF2_EditRightButton) && y >= lv->headerHeight)
        RowsPress(table, x, y, true);
      return FALSE;
    }
    case WM_LBUTTONDBLCLK: {
      int left = 0;
      WORD column = HitColumn(table, x, &left);
      bool header = x < TblListRowHeaderWidth(inst);
      if (y < lv->headerHeight) {
        TblNotifyOwner(table, header ? TBN_CornerDoubleClick : TBN_TitleDoubleClick,
                       header || !column ? 0 : GetDlgItem(table, column));
      } else if (header && inst->live()) {
        TblNotifyOwner(table, TBN_RowHeaderDoubleClick, 0);
      } else {
        // Bit 0 holds only while the owner handles the double click: it is set for a click below
        // contextTop and cleared right after the notice.
        inst->listViewByte |= lv->contextTop < y - lv->headerHeight ? 1 : 0;
        TblNotifyOwner(table, TBN_DoubleClick, column ? GetDlgItem(table, column) : 0);
        if ((inst = TblGetInstance(table))) inst->listViewByte &= ~1;
      }
      return TRUE;
    }
    case WM_MOUSEMOVE:
      if (track.mode && track.table == table) MouseMove(table, x, y);
      return track.mode != 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (track.mode && track.table == table) Release(table, x, y);
      return TRUE;
    case WM_KILLFOCUS:
      if (track.mode == 4 || track.mode == 5) {
        // Losing the focus ends a drag selection on the spot: rows changed so far stay as they
        // are, and the focus row does not move to the end of the drag.
        track.mode = 0;
        KillTimer(table, kDragScrollTimer);
        ReleaseCapture();
      }
      return FALSE;
    case WM_TIMER:
      if (wp != kDragScrollTimer) return FALSE;
      if ((track.mode == 4 || track.mode == 5) && track.table == table)
        DragTo(table, track.lastY);
      else
        KillTimer(table, kDragScrollTimer);
      return TRUE;
    case WM_KEYDOWN:
      // Keys count only while the table itself has the focus, not one of its child windows.
      if (!inst->live() || GetFocus() != table) return FALSE;
      KeyDown(table, wp);
      return TRUE;
    case WM_VSCROLL:
      // TblListScroll calls the hook and paints, which can bring in another scroll message; it is
      // dropped until the first one is done.
      if (lv->flags & TLV_VScrolling) return TRUE;
      lv->flags |= TLV_VScrolling;
      // The code is in wp, the position in the low word of lp and the bar's handle in the high
      // word; the handle tells which pane scrolls.
      TblListScroll(table, static_cast<HWND>(HIWORD(lp)), TRUE, static_cast<int>(wp), x, inst->rowHeight);
      if ((lv = TblListRecord(table))) lv->flags &= ~TLV_VScrolling;
      return TRUE;
    case WM_HSCROLL:
      ++repeatCount;
      if ((wp == SB_LINEUP || wp == SB_LINEDOWN) && !(inst->flags3 & TBF3_HScrollByCols)) {
        // Holding the arrow speeds up: the first message moves one character, the third three, up
        // to a third of the data width. With 600 pixels and a charWidth of 7 the limit is 200 / 7
        // = 28.
        int step = std::min(repeatCount, (lv->dataWidth / 3) / std::max<int>(inst->charWidth, 1));
        TblListScroll(table, 0, FALSE, wp == SB_LINEUP ? 50 : 51, std::max(step, 1), inst->charWidth);
      } else {
        TblListScroll(table, 0, FALSE, static_cast<int>(wp), x, inst->charWidth);
      }
      return TRUE;
    case WM_NCLBUTTONDOWN:
      // A new press on a bar starts again at the slowest step.
      repeatCount = 0;
      return FALSE;
    default:
      return FALSE;
  }
}
