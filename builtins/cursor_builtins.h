// The window, drag-drop and no-drop cursors of the application's windows.
#pragma once

#include "model/item.h"
#include "model/string_handles.h"
#include "platform/user/user.h"

#define CURSOR_Window 1
#define CURSOR_DragDrop 2
#define CURSOR_DisableDrop 3

BOOL TevCursorSetFile(HWND window, LPCSTR file, LONG kind);
// From a String holding a cursor or icon file's bytes; released.
BOOL TevCursorSetString(HWND window, HSTRING bytes, LONG kind);
// A ResCursor template (a value above 0xFFFF) or a system cursor id.
BOOL TevCursorSet(HWND window, HITEM cursor, LONG kind);
BOOL TevCursorClear(HWND window, LONG kind);
