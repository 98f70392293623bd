// The item-name label in the caption of a design window: the caption is
// painted as usual, then the name of the window's item over its left end.
#include "model/outline.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/strings.h"
#include "platform/user/mdi.h"
#include "windows/routing.h"
#include "windows/window_identity.h"

namespace {

constexpr int kLabelIndent = 4;
constexpr int kNameBytes = 65;

// MDI needs its own default procedures: a type 19 frame passes its client window to DefFrameProc,
// and an MDI child goes through DefMDIChildProc.
LRESULT DefaultProcessing(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (WndGetItemType(window) == 19)
    return DefFrameProc(window, GetDlgItem(window, WND_CLIENT_CHILD_ID), message, wParam, lParam);
  if (WndIsMdiChildItem(window)) return DefMDIChildProc(window, message, wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

// The caption's text area in window coordinates: inside the frame, right
// of the system-menu box.
RECT CaptionRect(HWND window) {
  RECT w;
  GetWindowRect(window, &w);
  LONG style = GetWindowLong(window, GWL_STYLE);
  int border = (style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXBORDER);
  // With a width of 300, a border of 4 and a caption height of 20 this is 4, 4, 296, 23. A
  // system-menu box 18 wide then moves the left edge to 22.
  RECT r{border, border, (w.right - w.left) - border, border + GetSystemMetrics(SM_CYCAPTION) - 1};
  if (style & WS_SYSMENU) r.left += GetSystemMetrics(SM_CXSIZE);
  return r;
}

bool InCurrentOutline(HWND window) { return OutlOfWindow(window) == OutlCurrentIndex(); }

}  // namespace

// Works on a copy of the caption rectangle and puts back the font and colours it changes in dc.
void WndPaintCaptionLabel(HDC dc, HWND window, const RECT* caption) {
  HWND named = window;
  // A type 403 frame is labelled with the name of its inner window.
  if (WndGetItemType(window) == 403)
    if (HWND inner = GetDlgItem(window, WND_CLIENT_CHILD_ID)) named = inner;
  HITEM item = ItemOfWindowResolved(named);
  // Zero filled, so a window without an item gets an empty label 5 pixels wide, room permitting.
  char name[kNameBytes] = {};
  if (item) ItemTextCopy(item, 0xF00, name, sizeof name, FALSE, nullptr);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  SIZE extent{0, 0};
  GetTextExtentPoint(dc, name, lstrlen(name), &extent);
  RECT label = *caption;
  // With left at 22 and a text 60 wide, right is 87; a longer name is cut at the caption's end.
  // The last pixel column is the dividing line, so the face fill stops at 86.
  int right = caption->left + extent.cx + kLabelIndent + 1;
  if (right < label.right) label.right = right;
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  RECT line{label.right - 1, label.top, label.right, label.bottom};
  FillRect(dc, &line, frame);
  RECT fill{label.left, label.top, label.right - 1, label.bottom};
  FillRect(dc, &fill, face);
  COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  DrawText(dc, name, -1, &fill, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  SelectObject(dc, oldFont);
  // Neither brush was selected into dc, so both can be deleted at once.
  DeleteObject(frame);
  DeleteObject(face);
}

BOOL WndFrameNcPaint(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WndRoutingHost& host = WndRouting();
  // Returning before the default processing leaves the whole message to the caller.
  if (WndIsRunMode(window) || (host.appRunning && host.appRunning())) return FALSE;
  // WS_CAPTION is made of two style bits, WS_BORDER and WS_DLGFRAME. A plain test for nonzero
  // would also accept a window with just a border.
  if ((GetWindowLong(window, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) return FALSE;
  *result = DefaultProcessing(window, message, wParam, lParam);
  // The caption lies outside the client area, so a window device context is needed. Default
  // painting has to come first, or it would cover the label.
  HDC dc = GetWindowDC(window);
  if (!dc) return FALSE;
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  if (InCurrentOutline(window)) {
    RECT caption = CaptionRect(window);
    WndPaintCaptionLabel(dc, window, &caption);
  }
  SelectObject(dc, oldBrush);
  ReleaseDC(window, dc);
  return TRUE;
}
