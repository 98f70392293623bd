#include "windows/run_keyboard.h"

BOOL WndTranslateAppAccel(MSG*) { return FALSE; }
BOOL WndDialogMessage(HWND, MSG*) { return FALSE; }
