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
BOOL WndInvalidateAll(HWND window);
HICON WndLoadItemIcon(HWND window);
void WndPaintIconic(HWND window, HDC dc);
BOOL WndGrayStringProc(HDC dc, LPARAM text, int length);

HWND WndCreateMdiClient(HWND mdi);
LRESULT WndMdiClientHook(HWND client, UINT message, WPARAM wParam, LPARAM lParam);
