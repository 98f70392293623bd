// Column values into select buffers and bound data into engine values, by
// data kind.
#pragma once

#include "platform/dbclient/client.h"
#include "platform/dbclient/engine.h"

namespace tarn::dbclient {

// Writes the column into the buffer; *length receives the bytes written
// (0 for NULL), *status 1 when the value was cut to the buffer.
WORD store_column(const RowView& row, int col, const SelectBuffer& sb, BYTE* length, BYTE* status);

// The value that a bind's data stands for. An empty String binds NULL.
WORD bind_value(BYTE kind, const void* data, BYTE length, Dialect dialect, Value& out);

}  // namespace tarn::dbclient
