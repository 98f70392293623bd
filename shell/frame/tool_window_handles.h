// The designer's and the editing tools' floating windows, each 0 when not
// open: the application's tool windows make and destroy them; the frame's
// commands ask whether one is open.
#pragma once

#include "platform/kernel/wintypes.h"

extern HWND hwndToolBox;
extern HWND hwndOptionsBox;
extern HWND hwndBrowseBox;
extern HWND hwndTabOrderBox;
extern HWND hwndBrowseOutlineBox;
extern HWND hwndClassEditor;

// The window is the Options Box docked as the frame's bar (a child).
BOOL OedIsToolWindowShown(HWND window);
