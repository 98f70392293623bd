// The list view's split window: a second band of rows below a split bar,
// each pane with its own vertical scroll bar at the right edge.
#include <algorithm>

#include "platform/user/controls.h"
#include "table/list_view.h"

namespace {

constexpr int kUpperBarId = 0x100, kSplitBarId = 0x200;

// The bar starts hidden and one pixel high; TblListSplitLayout gives it its place, and
// TblListSplitChanged or the view's setup shows it.
HWND MakeBar(HWND table, int id) {
  return CreateWindow("scrollbar", "", WS_CHILD | SBS_VERT | SBS_RIGHTALIGN, 0, 0, GetSystemMetrics(SM_CXVSCROLL),
                      1, table, static_cast<HMENU>(id), TblGetInstance(table)->instance, nullptr);
}

void ResendSize(HWND table) {
  RECT client;
  GetClientRect(table, &client);
  SendMessage(table, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
}

}  // namespace

// With a title band of 20, a client height of 200 and a bar from 140 to 144, pane 0 is 20 to 140
// and pane 1 is 144 to 200. Without a split both panes get 20 to 200.
void TblListPaneBand(HWND table, int pane, int* top, int* bottom) {
  TblListViewRecord* lv = TblListRecord(table);
  bool split = lv->flags & TLV_Split;
  *top = pane && split ? lv->splitPaneTop : lv->headerHeight;
  *bottom = !pane && split ? lv->splitTop : lv->clientHeight;
}

// Leaves one row for each pane. With titles 20, rows 16, client height 200 and a bar of 4, the
// range is 36 to 180. In a window too low for both, the lower limit wins because it is applied
// last.
int TblListClampSplit(HWND table, int y) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  int low = lv->headerHeight + inst->rowHeight;
  int high = lv->clientHeight - lv->splitHeight - inst->rowHeight;
  return std::max(low, std::min(y, high));
}

void TblListDestroySplitBars(HWND table) {
  TblListViewRecord* lv = TblListRecord(table);
  if (!lv) return;
  // A child window dies with its parent, so a stored handle may already be stale here.
  if (lv->upperBar && IsWindow(lv->upperBar)) DestroyWindow(lv->upperBar);
  if (lv->splitBar && IsWindow(lv->splitBar)) DestroyWindow(lv->splitBar);
  lv->upperBar = lv->splitBar = 0;
  lv->barWidth = 0;
}

void TblListSplitChanged(HWND table, short rows) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  bool on = inst->flags2 & TBF2_Split;
  lv->flags = static_cast<WORD>(on ? lv->flags | TLV_Split : lv->flags & ~TLV_Split);
  lv->splitRows = rows;
  if (!on) {
    TblListDestroySplitBars(table);
    TblListRepaintAll(table, TRUE);
    ResendSize(table);
    return;
  }
  if (!lv->upperBar) {
    lv->upperBar = MakeBar(table, kUpperBarId);
    // The view keeps both bars or neither: when either cannot be made, the other is destroyed too.
    lv->splitBar = lv->upperBar ? MakeBar(table, kSplitBarId) : 0;
    if (!lv->splitBar) {
      TblListDestroySplitBars(table);
      return;
    }
  }
  RECT bar;
  GetWindowRect(lv->upperBar, &bar);
  lv->barWidth = static_cast<short>(bar.right - bar.left);
  // An empty range hides the window's own scroll bar, as the two pane bars take over.
  SetScrollRange(table, SB_VERT, 0, 0, TRUE);
  lv->splitHeight = static_cast<short>(GetSystemMetrics(SM_CYFRAME));
  // Three rows of 16 and a bar of 4 in a client height of 200 put the bar at 148 and the pane at
  // 152. A row count below one is taken as one.
  lv->splitTop = static_cast<short>(lv->clientHeight - std::max<int>(rows, 1) * inst->rowHeight - lv->splitHeight);
  lv->splitPaneTop = static_cast<short>(lv->splitTop + lv->splitHeight);
  // This height counts the bar as well, 52 in that example; TblListSplitLayout relies on that when
  // it subtracts it from the client height.
  lv->splitPaneHeight = static_cast<short>(lv->clientHeight - lv->splitTop);
  TblListRepaintAll(table, TRUE);
  ResendSize(table);
  // The size message can run other code, so the record is looked up again before its bars are
  // shown.
  if ((lv = TblListRecord(table)) && lv->upperBar) {
    ShowWindow(lv->upperBar, SW_SHOW);
    ShowWindow(lv->splitBar, SW_SHOW);
  }
}

void TblListSplitPosition(HWND table, int y) {
  TblListViewRecord* lv = TblListRecord(table);
  if (!(lv->flags & TLV_Split)) return;
  y = TblListClampSplit(table, y);
  lv->splitTop = static_cast<short>(y);
  lv->splitPaneTop = static_cast<short>(y + lv->splitHeight);
  lv->splitPaneHeight = static_cast<short>(lv->clientHeight - y);
  TblListRepaintAll(table, TRUE);
  ResendSize(table);
}

// Keeps the split pane's height when the window changes size, so the upper pane takes up the
// difference.
void TblListSplitLayout(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  if (!(lv->flags & TLV_Split)) return;
  // When the bar would leave less than one upper row, the space below the titles is halved. With
  // client height 80, titles 20, rows 16 and a pane of 52, 28 is below 36, so the pane becomes 30.
  if ((inst->flags3 & TBF3_AdjustableSplit) &&
      lv->clientHeight - lv->splitPaneHeight < lv->headerHeight + inst->rowHeight)
    lv->splitPaneHeight = static_cast<short>((lv->clientHeight - lv->headerHeight) / 2);
  lv->splitTop = static_cast<short>(lv->clientHeight - lv->splitPaneHeight);
  lv->splitPaneTop = static_cast<short>(lv->splitTop + lv->splitHeight);
  RECT client;
  GetClientRect(table, &client);
  int x = client.right - lv->barWidth;
  if (lv->upperBar) MoveWindow(lv->upperBar, x, 0, lv->barWidth, std::max(0, lv->splitTop + 0), TRUE);
  if (lv->splitBar)
    MoveWindow(lv->splitBar, x, lv->splitPaneTop, lv->barWidth, std::max(0, lv->clientHeight - lv->splitPaneTop), TRUE);
  if (inst->editor && inst->editorContainer && TblListSplitIndex(inst->focusRow))
    SendMessage(inst->editorContainer, WM_MOVE, 0, 0);
}

void TblListSplitRange(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  RowSet* rs = inst->rows();
  if (!lv || !rs || !lv->splitBar) return;
  // The added border lets a last row that lacks only its bottom line count as whole.
  int pane = lv->clientHeight - lv->splitPaneTop + inst->borderY;
  int first = RowSetIndexToVisual(rs, inst->splitFirst);
  // An empty split range puts the last position before the first, which makes the maximum equal to
  // the first.
  int lastVisual = inst->splitLast >= inst->splitFirst ? RowSetIndexToVisual(rs, inst->splitLast) : first - 1;
  int maximum = std::max(lastVisual - pane / std::max<int>(inst->rowHeight, 1) + 1, first);
  int position = RowSetIndexToVisual(rs, inst->splitTop);
  SetScrollRange(lv->splitBar, SB_CTL, first, maximum, FALSE);
  // After rows go away or the pane grows, the top row may lie past the new maximum; it is pulled
  // back so that the pane stays filled.
  if (position > maximum) {
    position = maximum;
    inst->splitTop = RowSetVisualToIndex(rs, static_cast<short>(position));
    TblListRepaintAll(table, TRUE);
  }
  SetScrollPos(lv->splitBar, SB_CTL, position, TRUE);
}
