// Long values: binds written in pieces, columns read in pieces.
#include <algorithm>
#include <cstring>

#include "platform/dbclient/client.h"
#include "platform/dbclient/dbapiw.h"

namespace tarn::dbclient {

// Passes long values through the cursor in pieces, in both directions. For writing, DbwBindLong
// opens a bind and empties the buffer, DbwWriteLong appends to it, and DbwEndLong turns the bytes
// into the bind's value; execute_statement refuses to run while a bind is open. For reading,
// DbwReadLong walks through a column of the current row, with long_column and long_offset
// remembering the place. DbwEndLong also ends such a read.
WORD DbwBindLong(WORD cursor, BYTE number) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!c->stmt) return fail(*c, kErrNotCompiled);
  if (number < 1 || number > c->binds.size()) return fail(*c, kErrBadBindNumber);
  c->long_bind = number;
  c->long_data.clear();
  return succeed(*c);
}

WORD DbwWriteLong(WORD cursor, const void* data, WORD length) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (c->long_bind == 0) return fail(*c, kErrLongSequence);
  if (length && !data) return fail(*c, kErrConversion);
  c->long_data.append(static_cast<const char*>(data), length);
  return succeed(*c);
}

WORD DbwEndLong(WORD cursor) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (c->long_bind) {
    // Bytes with a zero among them are binary; others are text.
    bool binary = c->long_data.find('\0') != std::string::npos;
    c->binds[c->long_bind - 1] = binary ? Value::blob(std::move(c->long_data)) : Value::text(std::move(c->long_data));
    c->bound[c->long_bind - 1] = true;
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    c->long_data.clear();
    c->long_bind = 0;
  }
  c->long_column = 0;
  c->long_offset = 0;
  return succeed(*c);
}

namespace {

// Needs a fetched row. A NULL column gives an empty view, so it reads as a value of length 0.
WORD long_column(Cursor* c, BYTE column, std::string_view& bytes) {
  if (!c->stmt) return fail(*c, kErrNotCompiled);
  if (column < 1 || column > c->stmt->column_count()) return fail(*c, kErrBadColumnNumber);
  if (!c->row) return fail(*c, kErrLongSequence);
  bytes = c->row->type(column - 1) == VType::Null ? std::string_view() : c->row->bytes(column - 1);
  return kOk;
}

}  // namespace

WORD DbwLongLength(WORD cursor, BYTE column, DWORD* length) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  std::string_view bytes;
  WORD rc = long_column(c, column, bytes);
  if (rc != kOk) return rc;
  if (length) *length = static_cast<DWORD>(bytes.size());
  return succeed(*c);
}

WORD DbwReadLong(WORD cursor, BYTE column, void* buffer, WORD asked, WORD* got) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (got) *got = 0;
  std::string_view bytes;
  WORD rc = long_column(c, column, bytes);
  if (rc != kOk) return rc;
  // Just one read position is kept, so changing columns starts the new one at 0, and coming back
  // to the first starts that one again too.
  if (c->long_column != column) {
    c->long_column = column;
    c->long_offset = 0;
  }
  // With 10 bytes, offset 8 and 4 asked for, 2 are copied. At offset 10 the result is 0 bytes,
  // which marks the end; the inner minimum keeps the unsigned subtraction from wrapping.
  size_t n = std::min<size_t>(asked, bytes.size() - std::min(bytes.size(), c->long_offset));
  if (n && !buffer) return fail(*c, kErrBufferTooSmall);
  if (n) std::memcpy(buffer, bytes.data() + c->long_offset, n);
  c->long_offset += n;
  if (got) *got = static_cast<WORD>(n);
  return succeed(*c);
}

}  // namespace tarn::dbclient
