/*
 * Measures the font of a device context and paints a bitmap centred in a window.
 */
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "windows/windows.h"

POINT wndCharSize{0, 0};

void WndGetDcCharSize(POINT* size, HDC dc) {
  TEXTMETRIC tm{};
  if (!size) return;
  if (!dc || !GetTextMetrics(dc, &tm)) {
    *size = POINT{0, 0};
    return;
  }
  size->x = tm.tmAveCharWidth;
  // A variable-pitch font's average is taken over the alphabet.
  if (tm.tmPitchAndFamily & 1) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The low word of the extent is the width of all 52 letters.
    size->x = LOWORD(GetTextExtent(dc, kLetters, 52)) / 52;
  }
  // Rounds an odd height up: 13 becomes 14, and 14 stays.
  size->y = (tm.tmHeight + 1) & ~1;
}

BOOL WndShowBitmap(HWND window, HBITMAP bitmap, int mode, int) {
  if (!window || !bitmap || mode != 10) return FALSE;
  BITMAP bm{};
  if (!GetObject(bitmap, sizeof bm, &bm)) return FALSE;
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  // A bitmap larger than the client area gets a negative origin and shows its middle: 140 in 100
  // starts at -20.
  int x = (client.right - bm.bmWidth) / 2, y = (client.bottom - bm.bmHeight) / 2;
  BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  // The bitmap must leave the memory context before that is deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(window, dc);
  return TRUE;
}

