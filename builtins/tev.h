// The built-ins that the model, the engine and the shell call directly.
#pragma once

#include "builtins/dialogs.h"
#include "builtins/pause_quit.h"
#include "builtins/window_control.h"
#include "builtins/yield.h"
#include "model/item.h"
#include "model/run_state.h"  // runEnterToTab

// Sets the stop flag and, when a catch frame is linked and the run's
// windows are not being destroyed, unwinds the run to it. Answers TRUE.
BOOL TevQuit();
// Sets the stop flag only.
void LibRequestStop();

// Sends a message to an item's window (the given one, or the item's);
// TRUE also when the window is gone.
BOOL LibSendToItemWindow(HWND window, UINT message, WPARAM wParam, HITEM item, LPARAM lParam);
// Loads (1) or frees (0) the report engine library; TRUE when loaded.
BOOL RptLoadEngine(int flag);
HWND TevAppFind(LPCSTR moduleName, BOOL activate);

// The built-in function dispatch table that the run-time support library
// is given at start-up: the registration table (builtins/contract.h).
const void* TevBuiltinTable();
