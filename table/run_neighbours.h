// What the table built-ins need of the format, edit, string and designer
// built-ins that are not built yet, under the names those give them.
#pragma once

#include "builtins/field_validation.h"
#include "platform/user/user.h"

// The clipboard's text (TevEditCopyString).
BOOL TevEditCopyString(LPCSTR text);
// The text into a field, through its format and validation; for a table
// column the context row's cell (TevFmtStrToField).
BOOL TevFmtStrToField(HWND field, LPCSTR text, BOOL validate);
// A decimal text to a Number (TevStrToNumber); the empty text is NULL.
BYTE* TevStrToNumber(LPCSTR text, BYTE* result);
// List boxes and combo boxes (LibIsListWindow, TevListClear, TevListAdd:
// the new line's index, LB_ERRSPACE when the list has no room).
BOOL LibIsListWindow(HWND window);
BOOL TevListClear(HWND list);
LONG TevListAdd(HWND list, LPCSTR text);
