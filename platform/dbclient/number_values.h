// Number and Date/Time values in the number library's 13-byte form, as
// binds and select buffers carry them: the digit bytes (bytes 1..12 of the
// value) and their count (byte 0's low nibble), which the caller keeps.
#pragma once

#include <string_view>

#include "platform/dbclient/engine.h"

namespace tarn::dbclient {

// A column value into a Number's digit bytes; *count receives their number
// (0 for NULL). kOk, kErrConversion or kErrBadDataKind.
WORD column_to_number(const RowView& row, int col, VType type, BYTE* digits, BYTE room, BYTE* count);
// A column value into a Date/Time of the kind asked (12, 15 or 16).
WORD column_to_date(const RowView& row, int col, BYTE kind, BYTE* digits, BYTE room, BYTE* count);

// A bound Number or Date/Time into the value sent to the engine.
WORD number_to_value(const BYTE* digits, BYTE count, Dialect dialect, Value& out);
WORD date_to_value(BYTE kind, const BYTE* digits, BYTE count, Value& out);

}  // namespace tarn::dbclient
