// Design cursors of item windows (window, drag-drop and no-drop cursors
// kept as window properties) and the completion of the type information
// table at start-up.
#pragma once

#include "platform/user/user.h"

#define WND_CURSOR_WINDOW 1
#define WND_CURSOR_DRAGDROP 2
#define WND_CURSOR_NODROP 3

BOOL FrmSetDesignCursor(HWND window, HCURSOR cursor, WORD which, BOOL icon, BOOL owned);
void FrmDestroyCursor(HCURSOR cursor, BOOL icon);
BOOL FrmSetTypeCursorsAndSizes(HINSTANCE instance, HINSTANCE previousInstance);
// Releases the owned design cursors of a window that goes.
void WndReleaseDesignCursors(HWND window);
