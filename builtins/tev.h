// Built-ins that the model and the shell call to stop a run.
#pragma once

#include "model/item.h"

// Sets the stop flag and, when a run frame is active and windows are not
// being destroyed, unwinds the run to its frame. Answers TRUE.
BOOL TevQuit();
// Sets the stop flag only.
void LibRequestStop();

// Destroys the top-level windows that the running application created.
void LibDestroyUserWindows();
// Sends a message to an item's window (the given one, or the item's);
// TRUE also when the window is gone.
BOOL LibSendToItemWindow(HWND window, UINT message, WPARAM wParam, HITEM item, LPARAM lParam);
// Loads (1) or frees (0) the report engine library; TRUE when loaded.
BOOL RptLoadEngine(int flag);
HWND TevAppFind(LPCSTR moduleName, BOOL activate);
// The current date and time as a 13-byte Date/Time value.
void TevDateCurrent(BYTE value[13]);
BOOL TevDestroyWindow(HWND window);
HWND TevParentWindow(HWND window);
BOOL TevTblQueryFocus(HWND table, LONG* row, HWND* column);
// The yield pump: switched on or off, answering the previous setting.
BOOL TevYieldEnable(BOOL on);
BOOL TevYieldQueryState();
BOOL LibYieldIsActive();

// The Enter key moves the focus like Tab in the running application's
// forms; cleared at start-up.
extern BOOL runEnterToTab;
// The built-in function dispatch table that the run-time support library
// is given at start-up (empty until the built-ins exist).
const void* TevBuiltinTable();
