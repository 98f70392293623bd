#include "shell/frame/tool_window_handles.h"

HWND hwndToolBox = 0;
HWND hwndOptionsBox = 0;
HWND hwndBrowseBox = 0;
HWND hwndTabOrderBox = 0;
HWND hwndBrowseOutlineBox = 0;
HWND hwndClassEditor = 0;
