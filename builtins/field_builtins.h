// The built-ins of data fields: their contents, edited flag, maximum
// length and types, the validation of the field that awaits it, and the
// data sources of a form and the fields of a table.
#pragma once

#include "model/string_handles.h"
#include "platform/user/user.h"

// The language's TYPE_ bit of a window (0 for any other window).
LONG TevGetType(HWND window);
// DT_ constant of a window's data, 0 when it holds none.
LONG TevGetDataType(HWND window);

BOOL TevIsNull(HWND window);
BOOL TevClearField(HWND window);
BOOL TevIsValidDateTime(HWND window);
BOOL TevIsValidNumber(HWND window);
BOOL TevIsValidDecimal(HWND window, LONG precision, LONG scale);
BOOL TevIsValidInteger(HWND window);

BOOL TevQueryFieldEdit(HWND window);
BOOL TevSetFieldEdit(HWND window, BOOL edited);
LONG TevGetMaxDataLength(HWND window);
BOOL TevSetMaxDataLength(HWND window, LONG length);
BOOL TevGetItemName(HWND window, HSTRING* out);
// Selects characters start to end of a field or a combo box's edit.
void LibSelectFieldText(HWND window, int start, int end);

constexpr LONG VALIDATE_Cancel = 0, VALIDATE_Ok = 1, VALIDATE_OkClearFlag = 2;
BOOL TevValidateSet(HWND window, BOOL set, LONG data);
LONG TevSendValidateMsg();
// The check of a field whose text no action validated: Date/Time and
// Number fields must convert; with show a failure says so in a box.
BOOL LibValidateFieldDefault(HWND window, BOOL show);

// Data sources and fields, selected by flags (DATA_NumberFields 1,
// DATA_StringFields 2, 4 Date/Time, 8 a query table's row-header column).
LONG TevDataQuerySources(HWND window, LONG flags, LONG array);
HWND TevDataGetSourceWindow(HWND window, LPCSTR name);
LONG TevDataQueryFields(HWND table, LONG flags, LONG array);
HWND TevDataGetFieldWindow(HWND table, LPCSTR name);
LONG TevDataQueryFieldExtent(HWND column, LPCSTR name);
LONG TevDataGetFieldData(HWND column, LONG array);
