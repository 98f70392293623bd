#include "windows/run_keyboard.h"

BOOL WndDialogMessage(HWND, MSG*) { return FALSE; }
