// Painting services shared by the item windows (border metrics, frame
// borders, brush alignment, iconic painting, item icons) and the client
// window of MDI windows with its message hook.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

struct WndBorderMetrics {
  WORD count;
  WORD width;
  WORD spacing;
  WORD total;
};

void WndGetBorderMetrics(WORD frameFlags, WORD borderStyle, WndBorderMetrics* out);
int WndGetCornerSize(const RECT* rect);
void WndDrawFrameBorder(DWORD style, const RECT* rect, HDC dc);
void WndAlignBrush(HWND window, HDC dc, HBRUSH brush);
// Selects the brush and answers the one it replaces; with align, aligned
// to the window's canvas (a table's by its column scroll), except in a
// combo box's list.
HBRUSH WndSelectPatternBrush(HWND window, HDC dc, HBRUSH brush, BOOL align);
BOOL WndInvalidateAll(HWND window);
HICON WndLoadItemIcon(HWND window);
void WndPaintIconic(HWND window, HDC dc);
BOOL WndGrayStringProc(HDC dc, LPARAM text, int length);
// Effects: 0 dissolve, 1-4 slide in from the left, right, top, bottom, 5 and
// 6 column by column, 7 closing in from the edges, 9 halves from both
// sides, 10 at once; others draw nothing. Then waits the seconds.
BOOL WndRevealBitmap(HWND window, HBITMAP bitmap, int effect, int seconds);

HWND WndCreateMdiClient(HWND mdi);
LRESULT WndMdiClientHook(HWND client, UINT message, WPARAM wParam, LPARAM lParam);
