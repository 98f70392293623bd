// The status bar class ("Tarn:StatusBar"): one line of text and, with
// style bit 0, the CAPS, NUM and SCRL key indicators polled every 300 ms.
#pragma once

#include "platform/user/user.h"

#define WND_STATUS_INDICATORS 0x0001
// wParam: the new style; the bar lays itself out again.
#define WND_SB_SETSTYLE 1025
#define WND_SB_GETSTYLE 1026

LRESULT STABSTATUSWNDPROC(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WndRegisterStatusBarClass(HINSTANCE instance, LPCSTR name);
