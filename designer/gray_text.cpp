/*
 * Copies the window's text into a temporary local block, fills the client area with the brush its
 * parent supplies, and has GrayString grey the text that a callback lays out.
 */
#include "designer/gray_text.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/local_heap.h"
#include "windows/containers.h"
#include "windows/drawn_objects.h"

namespace {

// Passed by address through GrayString's data parameter; it can live on the stack because
// GrayString calls back before it returns.
struct Grayed {
  LPCSTR text;
  DWORD style;
  int width, height;
};

BOOL DrawGrayed(HDC dc, LPARAM data, int) {
  auto* g = reinterpret_cast<const Grayed*>(data);
  // The callback draws into GrayString's own bitmap, so the rectangle starts at 0,0 whatever the
  // place in the window.
  RECT r{0, 0, g->width, g->height};
  FrmDrawStaticText(dc, g->text, g->style, &r);
  return TRUE;
}

}  // namespace

void FedPaintGrayText(HWND window, HDC dc) {
  if (!window || !dc) return;
  int length = GetWindowTextLength(window);
  if (length <= 0) return;
  HLOCAL block = WndLocalAlloc(LMEM_MOVEABLE, static_cast<UINT>(length + 1));
  if (!block) return;
  auto* text = static_cast<char*>(LocalLock(block));
  if (!text) {
    LocalFree(block);
    return;
  }
  GetWindowText(window, text, length + 1);
  RECT client;
  GetClientRect(window, &client);
  HFONT font = static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
  SetBkMode(dc, OPAQUE);
  HWND parent = GetParent(window);
  auto brush = static_cast<HBRUSH>(
      parent ? SendMessage(parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), MAKELPARAM(window, CTLCOLOR_STATIC)) : 0);
  if (brush) FillRect(dc, &client, brush);
  // The text as an enabled static lays it out; GrayString greys it.
  DWORD style = (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0xFF) | FRM_DRAWN_VISIBLE;
  Grayed g{text, style, client.right - client.left, client.bottom - client.top};
  // The length is at least 1 here; with 0, GrayString would measure the data as if it were a
  // string.
  GrayString(dc, 0, DrawGrayed, reinterpret_cast<LPARAM>(&g), length, client.left, client.top, g.width, g.height);
  if (oldFont) SelectObject(dc, oldFont);
  LocalUnlock(block);
  LocalFree(block);
}
