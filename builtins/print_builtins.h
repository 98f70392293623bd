// The printing built-ins: print a form, table window or dialog box, the
// print parameters, the page rectangle of TVM_Print, the default printer.
#pragma once

#include "model/string_handles.h"
#include "platform/kernel/wintypes.h"

// Resets the print parameters to their defaults (at run start).
void TevPrtSetParmDefaults();
BOOL TevPrtPrintForm(HWND window);
BOOL TevPrtGetParmNum(LONG number, BYTE* value);
BOOL TevPrtSetParmNum(LONG number, const BYTE* value);
BOOL LibPrtSetParmDefaults();
BOOL TevPrtExtractRect(LONG lParam, LONG* left, LONG* top, LONG* right, LONG* bottom);
BOOL TevPrtGetDefault(HSTRING* device, HSTRING* driver, HSTRING* port);
BOOL TevPrtSetDefault(LPCSTR device, LPCSTR driver, LPCSTR port);
BOOL TevPrtSetup(HSTRING* device, HSTRING* driver, HSTRING* port, LONG flag);

// Sends TVM_Print to the window with the rectangle's address as lParam.
LRESULT LibSendPrintMessage(HWND window, WPARAM wParam, const RECT* rect);
