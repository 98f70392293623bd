// What the table built-ins need of the format, edit, string and list
// built-ins that are not built yet, under the names those give them.
#pragma once

#include "builtins/fmt_builtins.h"  // TevFmtStrToField
#include "platform/user/user.h"

// The clipboard's text (TevEditCopyString).
BOOL TevEditCopyString(LPCSTR text);
// A decimal text to a Number (TevStrToNumber); the empty text is NULL.
BYTE* TevStrToNumber(LPCSTR text, BYTE* result);
// List boxes and combo boxes (LibIsListWindow, TevListClear, TevListAdd:
// the new line's index, LB_ERRSPACE when the list has no room).
BOOL LibIsListWindow(HWND window);
BOOL TevListClear(HWND list);
LONG TevListAdd(HWND list, LPCSTR text);
