// The bars of a form's frame (an MDI window or an accessory frame): its
// status bar (id 32753) and form tool bar (id 32754), as the status and
// tool-bar built-ins and the menus reach them from any window inside.
#pragma once

#include "platform/user/user.h"

// The window or its nearest ancestor that is an MDI window or accessory
// frame; with passMdiChildren a frame that is itself an MDI child is passed
// for the next one up. 0 when there is none.
HWND FrmGetBarFrame(HWND window, BOOL passMdiChildren);
BOOL FrmHasBarFrame(HWND window);
// Tabs become eight blanks, a carriage return and the character after it
// two blanks. FALSE without a frame or a status bar.
BOOL FrmSetStatusText(HWND window, LPCSTR text);
int FrmGetStatusText(HWND window, LPSTR buffer, int size);
BOOL FrmShowStatusBar(HWND window, BOOL show);
BOOL FrmShowToolBar(HWND window, BOOL show);
