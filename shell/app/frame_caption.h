// The outline frame's caption button (Minimize All): drawn over the
// caption after the default painting, and pressed like a design window's
// pin button.
#pragma once

#include "platform/kernel/wintypes.h"

void OedDrawCaptionButton(HDC dc, HWND frame, BOOL pressed);
// WM_SETTEXT, WM_NCPAINT and WM_NCACTIVATE of the frame while the button
// shows; TRUE with *result when handled.
BOOL OedFramePaintCaption(LRESULT* result, HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
// WM_NCLBUTTONDOWN, WM_MOUSEMOVE and WM_LBUTTONUP of the frame: a press
// released on the button runs Minimize All.
BOOL OedFrameCaptionPress(LRESULT* result, HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
