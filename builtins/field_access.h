// What the field, format and geometry built-ins share: which windows are
// data fields, their data type, and their text read and written through
// their parent and control id (a column's cell in its table's context row).
#pragma once

#include "model/type_info.h"
#include "platform/user/user.h"

// Data type codes of property word 18 (the language's DT_ value less one).
enum : WORD { kDataDateTime = 1, kDataNumber = 2, kDataString = 4, kDataLongString = 6 };

// The item type of one of the program's item windows, 0 for any other.
WORD LibItemType(HWND window);
// Fields, multi-line fields, columns, combo boxes and spin fields.
BOOL LibIsDataWindow(HWND window);
// The data type of a field, multi-line field, spin field or column (a
// column made at run time is a String); FALSE for other windows and
// codes other than 1, 2, 4 and 6.
BOOL LibGetFieldDataType(HWND window, WORD* type);
// The maximum data length as stored (-1 = default) and as it takes effect.
int LibStoredMaxLength(HWND window);
int LibEffectiveMaxLength(HWND window);

// The text of a data window, cut to size - 1 bytes; the length.
int LibFieldText(HWND window, LPSTR buffer, int size);
// Sets it as the engine's field assignments do (LibSetWindowText); FALSE
// when the window is no child with a control id.
BOOL LibFieldSetText(HWND window, LPCSTR text);
// Sets it keeping the window's edited flag.
BOOL LibFieldSetTextKeepEdit(HWND window, LPCSTR text);

// A field's private country record: made when missing, and freed.
BOOL LibEnsureFormatData(HWND window);
BOOL LibFreeFormatData(HWND window);
