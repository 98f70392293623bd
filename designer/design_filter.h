// The designer's handling of top-level design windows (forms, dialogs,
// form tool bars, MDI windows, accessory frames) and of their child
// objects in design mode.
#pragma once

#include "platform/user/user.h"

// TRUE when it finished the message, with its answer in result.
BOOL FedDesignFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// `window` got the message; `object` is the design object it belongs to.
LRESULT FedChildDesignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC base, HWND object);
// Paints a design window: grid, drawn objects, its selection mark.
void FedPaintDesignWindow(const RECT* paint, HDC dc, HWND window);
