#include "designer/hit_test.h"
#include "windows/tbl_messages.h"

#include "designer/object_flags.h"
#include "designer/tools.h"
#include "platform/user/controls.h"
#include "platform/user/user_constants.h"
#include "windows/containers.h"
#include "windows/frame_windows.h"
#include "windows/geometry.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/window_identity.h"

namespace {

BOOL InTabOrderMode(HWND object) {
  if (WndTestGlobalFlags(2)) return TRUE;
  HWND top = WndGetTopLevelItem(object);
  return top && WndGetTabOrderState(top) != 0;
}

// The drop-down button of a combo box: the rightmost scroll-bar-wide
// strip of its box, less a frame strip at its right edge.
BOOL InComboButton(HWND combo, POINT p) {
  if ((GetWindowLong(combo, GWL_STYLE) & 3) == CBS_SIMPLE) return FALSE;
  RECT r;
  GetClientRect(combo, &r);
  int drop = WndGetDropDownHeight(combo);
  if (drop > 0) r.bottom -= drop;
  // With a right edge of 200, a scroll bar width of 16 and a frame width of 4, the strip covers x
  // 184 to 195, because PtInRect leaves out the right edge.
  RECT button{r.right - GetSystemMetrics(SM_CXVSCROLL), r.top, r.right - GetSystemMetrics(SM_CXFRAME), r.bottom};
  return PtInRect(&button, p);
}
}  // namespace

HCURSOR FedCursorOf(WORD id) {
  return id >= 11000 && id < 11000 + WND_CURSORS ? wndCursors[id - 11000] : 0;
}

WORD FedHitTest(HWND object, WPARAM keys, POINT p) {
  WORD id = FED_CUR_MOVE;
  WORD type = WndGetItemType(object);
  if (InTabOrderMode(object)) {
    id = FED_CUR_NO_ACTION;
  } else if (type == 15 && InComboButton(object, p)) {
    id = FED_CUR_INNER;
  } else if (WndHostDesignPermission(object, FED_MAY_MOVE) && !(keys & MK_SHIFT)) {
    WORD tool = FedCurrentTool();
    if (WndIsTableClass(object)) {
      // The table writes its metrics into the record it is given.
      short metrics[TBL_MetricCount] = {};
      SendMessage(object, TBL_GetMetrics, 0, reinterpret_cast<LPARAM>(metrics));
      // The record starts zeroed, so a message that fills in nothing leaves a height of 0 and no
      // point counts as header.
      int header = metrics[TBL_MetricHeaderHeight];
      if (p.y >= 0 && p.y < header) id = FED_CUR_INNER;
    } else if (WndIsGraphicType(type)) {
      BOOL pointer = tool == FED_TOOL_GRABBER || tool == FED_TOOL_DUPLICATOR;
      WORD answer = static_cast<WORD>(SendMessage(object, FRM_GETCURSOR, pointer ? 0 : 1, MAKELPARAM(p.x, p.y)));
      if (answer >= 11000 && answer <= FED_CUR_MOVE) id = answer;
      else if (answer == FED_CUR_LINE_END1 || answer == FED_CUR_LINE_END2) id = answer;
    }
  }
  if (id == FED_CUR_MOVE && FedCurrentTool() == FED_TOOL_DUPLICATOR && !WndIsTableClass(object) &&
      WndHostDesignPermission(GetParent(object), FED_MAY_DUPLICATE))
    id = FED_CUR_DUPLICATE;
  SetCursor(FedCursorOf(id));
  return id;
}

// Adds 8 for top, 4 for bottom, 2 for left and 1 for right, then looks the sum up. In a 100 by 50
// rectangle at 0,0 with margins of 4, y 2 and x 98 give 9, HTTOPRIGHT. When both side edges alone
// are in reach, right wins.
int FedFrameHitCode(const RECT* r, int y, int x, int tx, int ty) {
  static const int kCodes[16] = {HTCLIENT,      HTRIGHT,       HTLEFT,       HTRIGHT,
                                 HTBOTTOM,      HTBOTTOMRIGHT, HTBOTTOMLEFT, HTBOTTOM,
                                 HTTOP,         HTTOPRIGHT,    HTTOPLEFT,    HTTOP,
                                 HTBOTTOMRIGHT, HTBOTTOMRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT};
  int index = 0;
  if (y - r->top <= ty) index += 8;
  if (r->bottom - y <= ty) index += 4;
  if (x - r->left <= tx) index += 2;
  if (r->right - x <= tx) index += 1;
  return kCodes[index];
}

// The row is the id less 11000, so 11003 gives row 3, left and top. Ids outside the sizing and
// move range share row 8, the right edge.
void FedEdgesOf(WORD id, BOOL e[4]) {
  static const BOOL kEdges[9][4] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {0, 1, 1, 0},
                                    {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 0}};
  int i = id >= 11000 && id <= FED_CUR_MOVE ? id - 11000 : 8;
  for (int k = 0; k < 4; ++k) e[k] = kEdges[i][k];
}

// Bottom beats top and right beats left when both are set, so opposite bits never meet in the
// index. Top with right gives 9, id 11004; no edge gives the move id.
WORD FedFlipCursor(BOOL onTop, BOOL onBottom, BOOL onLeft, BOOL onRight) {
  static const WORD kFlip[16] = {11008, 11001, 11000, 11008, 11005, 11007, 11006, 11005,
                                 11002, 11004, 11003, 11004, 11008, 11007, 11000, 11007};
  int index = (onTop && !onBottom ? 8 : 0) + (onBottom ? 4 : 0) + (onLeft && !onRight ? 2 : 0) + (onRight ? 1 : 0);
  return kFlip[index];
}
