// "LinkCtl21": a line joining a row of the list on its left to a row of
// the list on its right, with a choice of operator texts in its middle.
// A press in the left or right third moves that end to the row under the
// mouse (an end not set yet asks the dialog to select the list's top row
// first); a press in the middle steps to the next operator.
#include "platform/ctrls/kctrl_internal.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tarn::ctrls {

namespace {

// Keeps one record per window with the operator texts, the chosen index and the two end rows, and
// finds it by window handle. Messages and mouse presses change the record and invalidate the
// window, and WM_PAINT draws from it. Presses also notify the parent, whereas changes made by
// message do not. Rows and pixels are converted with the text height of the control's own font,
// both in drawing and in hit-testing. The record is made at WM_CREATE and erased at WM_NCDESTROY.
struct Link {
  std::vector<std::string> operators;
  int current = -1;
  int ends[2] = {-1, -1};
  HFONT font = 0;
};

std::unordered_map<HWND, Link>& links() {
  static auto* t = new std::unordered_map<HWND, Link>();
  return *t;
}

int row_height(HWND hwnd, const Link& l) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = l.font ? SelectObject(dc, l.font) : 0;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  if (old) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

// Packs the window handle into the low word of lParam and the code into the high word, leaving
// wParam for the control ID. SendMessage returns only after the parent has handled the
// notification.
void notify(HWND hwnd, int code) {
  HWND parent = GetParent(hwnd);
  if (parent) SendMessage(parent, WM_COMMAND, GetDlgCtrlID(hwnd), MAKELPARAM(hwnd, static_cast<WORD>(code)));
}

void paint(HWND hwnd, HDC dc, const Link& l) {
  RECT r;
  GetClientRect(hwnd, &r);
  int h = row_height(hwnd, l);
  if (l.ends[0] >= 0 && l.ends[1] >= 0) {
    // Each line end sits at the middle of its row: with a height of 16, row 2 gives 2 * 16 + 8 =
    // 40.
    int y0 = l.ends[0] * h + h / 2, y1 = l.ends[1] * h + h / 2;
    MoveTo(dc, r.left, y0);
    LineTo(dc, r.right / 3, y0);
    LineTo(dc, r.right * 2 / 3, y1);
    LineTo(dc, r.right, y1);
  }
  if (l.current >= 0 && l.current < static_cast<int>(l.operators.size())) {
    HGDIOBJ old = l.font ? SelectObject(dc, l.font) : 0;
    SetBkMode(dc, TRANSPARENT);
    RECT tr{r.left, r.bottom - h, r.right, r.bottom};
    DrawText(dc, l.operators[l.current].c_str(), -1, &tr, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old) SelectObject(dc, old);
  }
}

LRESULT link_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      links()[hwnd] = Link{};
      query_colors(hwnd, KPK_LINK);
      return 0;
    case WM_NCDESTROY:
      links().erase(hwnd);
      drop_colors(hwnd);
      break;
    case WM_SETFONT:
      links()[hwnd].font = static_cast<HFONT>(wp);
      if (LOWORD(static_cast<DWORD>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return links()[hwnd].font;
    case KPLM_ADDOPERATOR: {
      Link& l = links()[hwnd];
      const char* text = reinterpret_cast<const char*>(lp);
      l.operators.emplace_back(text ? text : "");
      InvalidateRect(hwnd, nullptr, TRUE);
      // Adding a text does not choose it: current stays -1 until LB_SETCURSEL or a press in the
      // middle.
      return static_cast<LRESULT>(l.operators.size()) - 1;
    }
    case KPLM_RESET: {
      Link& l = links()[hwnd];
      // The operator texts and the current choice survive a reset.
      l.ends[0] = l.ends[1] = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case KPLM_SETEND: {
      if (wp != 1 && wp != 2) return LB_ERR;
      Link& l = links()[hwnd];
      int row = static_cast<int>(lp);
      // Sides are 1 and 2 in the messages but 0 and 1 in the array. Negative rows are stored as
      // -1, the one mark for an end not set.
      l.ends[wp - 1] = row < 0 ? -1 : row;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case KPLM_GETEND:
      if (wp != 1 && wp != 2) return -1;
      return links()[hwnd].ends[wp - 1];
    case LB_SETCURSEL: {
      Link& l = links()[hwnd];
      // The cast to SHORT turns 0xFFFF into -1, which clears the choice and answers LB_ERR like an
      // index past the end.
      int i = static_cast<SHORT>(wp);
      if (i < 0 || i >= static_cast<int>(l.operators.size())) {
        l.current = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_ERR;
      }
      l.current = i;
      InvalidateRect(hwnd, nullptr, TRUE);
      return i;
    }
    case LB_GETCURSEL:
      return links()[hwnd].current;
    case LB_GETCOUNT:
      return static_cast<LRESULT>(links()[hwnd].operators.size());
    case WM_LBUTTONDOWN: {
      Link& l = links()[hwnd];
      RECT r;
      GetClientRect(hwnd, &r);
      int x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp)));
      int y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)));
      int row = y / row_height(hwnd, l);
      // In a window 90 wide, x below 30 is the left end, x from 60 up the right end, and the rest
      // steps the operator.
      if (x < r.right / 3 || x >= r.right * 2 / 3) {
        int side = x < r.right / 3 ? 0 : 1;
        if (l.ends[side] < 0) {
          notify(hwnd, side == 0 ? KPLN_LEFTTOP : KPLN_RIGHTTOP);
        } else {
          // The row is stored before the parent is told, so a KPLM_GETEND sent from its handler
          // already answers the new row.
          l.ends[side] = row;
          InvalidateRect(hwnd, nullptr, TRUE);
          notify(hwnd, side == 0 ? KPLN_LEFTEND : KPLN_RIGHTEND);
        }
      } else if (!l.operators.empty()) {
        // With three operators the choice runs from -1 to 0, 1, 2 and back to 0.
        l.current = (l.current + 1) % static_cast<int>(l.operators.size());
        InvalidateRect(hwnd, nullptr, TRUE);
        notify(hwnd, KPLN_OPERATOR);
      }
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(hwnd, dc, links()[hwnd]);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

void register_link() {
  register_own_class("LinkCtl21", link_proc, 0, static_cast<HBRUSH>(COLOR_WINDOW + 1));
}

}  // namespace tarn::ctrls
