/*
 * Defines the shared tool window handles, which start as 0; the docked test refuses 0, stale
 * handles and floating windows.
 */
#include "shell/frame/tool_window_handles.h"

#include "platform/user/user.h"

HWND hwndToolBox = 0;
HWND hwndOptionsBox = 0;
HWND hwndBrowseBox = 0;
HWND hwndTabOrderBox = 0;
HWND hwndBrowseOutlineBox = 0;
HWND hwndClassEditor = 0;

BOOL OedIsToolWindowShown(HWND window) {
  return window && window == hwndOptionsBox && IsWindow(window) && (GetWindowLong(window, GWL_STYLE) & WS_CHILD);
}
