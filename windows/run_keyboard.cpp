/*
 * Passes a message to FrmIsDialogMessage and returns its answer unchanged.
 */
#include "windows/run_keyboard.h"

#include "windows/mnemonics.h"

BOOL WndDialogMessage(HWND window, MSG* msg) { return FrmIsDialogMessage(window, msg); }
