// The window, drag-drop and no-drop cursors of the application's windows.
#pragma once

#include "platform/user/user.h"

#define CURSOR_Window 1
#define CURSOR_DragDrop 2
#define CURSOR_DisableDrop 3

BOOL TevCursorSetFile(HWND window, LPCSTR file, LONG kind);
BOOL TevCursorClear(HWND window, LONG kind);
