// A query table window's records from its query object's server: the
// object's "Native" data names the server window, which message 1564 asks
// for the query definition ("Vostrel:QueryDef") and the column settings
// ("Vostrel:ColumnSettings"); the item keeps them as its data kinds 22 and
// 23. A definition whose SELECT fetches the row id first keeps the row id
// for the table's hidden column instead.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// Server window message: wParam a clipboard format, answer a global block.
#define VANTOR_ASK_DATA 1564

// Stores what the object's server hands over in the item (of the outline);
// with no object only the column settings' empty record. TRUE when no
// object was given or both blocks came.
BOOL WndStoreVantorQueryData(WORD outline, HITEM item, DWORD object);
// After the window's object was made, changed or closed: the panel follows
// the object, with fetch the records are taken from the server, then the
// table's columns are made again from the item. FALSE for other windows.
BOOL WndRefreshItemWindow(HWND window, BOOL fetch);
