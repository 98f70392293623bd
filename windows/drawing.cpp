/*
 * Works out border widths and draws frames with them, lines pattern brushes up with scrolled
 * content, paints iconic windows and runs the MDI client window. The brush helpers set the origin
 * first and select the brush last, because a new origin counts only for the next brush selected.
 * Messages of the MDI client pass through one hook, which ends in a base procedure kept in a
 * variable that all clients share.
 */
#include "windows/drawing.h"

#include "platform/user/mdi.h"
#include "windows/tbl_messages.h"
#include "windows/design_hooks.h"
#include "windows/geometry.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/window_identity.h"

void WndGetBorderMetrics(WORD frameFlags, WORD borderStyle, WndBorderMetrics* out) {
  int unit = GetSystemMetrics(SM_CXBORDER);
  int w = (frameFlags & 1) ? unit * 2 : unit * (borderStyle & 0xF);
  int width = 0;
  // Frame bit 1 alone gives two units, bit 2 alone the style's low nibble in units. Both together
  // give 0, since 3 - 1 has bit 2 set, and so does any style bit of 0x1600.
  if (frameFlags & 3) {
    width = ((borderStyle & 0x1600) || ((frameFlags - 1) & 2)) ? 0 : w;
  } else {
    WORD kind = borderStyle & 0x1600;
    // Exactly one kind bit must be set: style 0x0203 with a unit of 1 gives 3, while no bit, or a
    // mixture such as 0x600, leaves the width 0.
    if (kind == 0x200 || kind == 0x400) width = w;
    else if (kind == 0x1000) width = w > 2 * GetSystemMetrics(SM_CXFRAME) ? w : 2 * GetSystemMetrics(SM_CXFRAME);
  }
  out->count = 1;
  out->spacing = 0;
  out->width = static_cast<WORD>(width);
  out->total = static_cast<WORD>(width);
}

int WndGetCornerSize(const RECT* r) {
  int w = r->right - r->left, h = r->bottom - r->top;
  return (w < h ? w : h) / 4;
}

void WndDrawFrameBorder(DWORD style, const RECT* rect, HDC dc) {
  WndBorderMetrics m;
  WndGetBorderMetrics(HIWORD(style), LOWORD(style), &m);
  if (!m.width) return;
  LOGPEN current{};
  // Selecting a stock pen reveals the pen the context holds; it goes back once its width is read,
  // and that width multiplies the border's.
  HGDIOBJ selected = SelectObject(dc, GetStockObject(BLACK_PEN));
  GetObject(selected, sizeof current, &current);
  SelectObject(dc, selected);
  int penWidth = current.lopnWidth.x > 0 ? current.lopnWidth.x : 1;
  // PS_INSIDEFRAME keeps a thick line within the rectangle: a pen of 2 and a border of 3 draw 6
  // units inwards.
  HPEN pen = CreatePen(PS_INSIDEFRAME, penWidth * m.width, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  if (LOWORD(style) & 0x10) {
    int c = WndGetCornerSize(rect);
    RoundRect(dc, rect->left, rect->top, rect->right, rect->bottom, c, c);
  } else {
    Rectangle(dc, rect->left, rect->top, rect->right, rect->bottom);
  }
  // The old objects return first, as a pen must not be deleted while a context still holds it.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

namespace {

void SetScreenBrushOrg(HWND window, HDC dc, HBRUSH brush, POINT origin) {
  ClientToScreen(window, &origin);
  SetBrushOrg(dc, origin.x, origin.y);
  UnrealizeObject(brush);
}

}  // namespace

// A pattern keeps to the form's canvas: scrolled by the form's scroll
// units, whatever font the context holds.
void WndAlignBrush(HWND window, HDC dc, HBRUSH brush) {
  POINT scroll{0, 0};
  if (WndGetItemType(window) == 1) WndGetScrollOffset(window, 1, &scroll);
  SetScreenBrushOrg(window, dc, brush, POINT{-scroll.x, -scroll.y});
}

HBRUSH WndSelectPatternBrush(HWND window, HDC dc, HBRUSH brush, BOOL align) {
  // A combo box's list lies over other windows: it keeps the screen's origin.
  HWND parent = window ? GetParent(window) : 0;
  if (align && window && !WndIsComboListBox(window) && !(parent && WndIsComboBoxClass(parent))) {
    WORD type = WndGetItemType(window);
    if (type == 2 || type == 3) {
      // The low word is read as signed, and tables shift the pattern sideways only.
      int scrolled = static_cast<short>(SendMessage(window, TBL_GetScrollOrigin, 0, 0));
      SetScreenBrushOrg(window, dc, brush, POINT{-scrolled, 0});
    } else {
      WndAlignBrush(window, dc, brush);
    }
  }
  return static_cast<HBRUSH>(SelectObject(dc, brush));
}

BOOL WndInvalidateAll(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

HICON WndLoadItemIcon(HWND window) { return WndHostItemIcon(window); }

void WndPaintIconic(HWND window, HDC dc) {
  HPALETTE palette = WndGetOwnerPalette(window);
  HPALETTE old = 0;
  if (palette) {
    old = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  DefWindowProc(window, WM_ICONERASEBKGND, dc, 0);
  DrawIcon(dc, 0, 0, WndLoadItemIcon(window));
  if (palette) SelectPalette(dc, old, FALSE);
}

BOOL WndGrayStringProc(HDC dc, LPARAM text, int length) {
  RECT r{0, 0, 10000, 10000};
  DrawText(dc, reinterpret_cast<LPCSTR>(text), length, &r, DT_SINGLELINE);
  return TRUE;
}

namespace {
WNDPROC mdiClientBase = nullptr;
}

HWND WndCreateMdiClient(HWND mdi) {
  CLIENTCREATESTRUCT ccs{};
  ccs.hWindowMenu = 0;
  ccs.idFirstChild = 0x7F00;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | WS_HSCROLL | 1;
  HWND client = CreateWindow("Tarn:MDIClient", nullptr, style, 0, 0, 0, 0, mdi,
                             static_cast<HMENU>(WND_CLIENT_CHILD_ID), wndInstance, &ccs);
  if (!client) return 0;
  ShowWindow(client, SW_SHOW);
  WNDPROC base = SetWindowProc(client, WndMdiClientHook);
  // Only the first client's procedure is stored; later clients come from the same window class and
  // share it.
  if (!mdiClientBase) mdiClientBase = base;
  return client;
}

LRESULT WndMdiClientHook(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Whichever filter answers true ends the message with the result it set; the design hook is
  // asked second, and only while the parent is not in run mode.
  if (WndHostMdiClientFilter(&result, client, message, wParam, lParam)) return result;
  if (!WndIsRunMode(GetParent(client)) && WndMdiClientDesignHook(&result, client, message, wParam, lParam))
    return result;
  return mdiClientBase ? CallWindowProc(mdiClientBase, client, message, wParam, lParam)
                       : DefWindowProc(client, message, wParam, lParam);
}
