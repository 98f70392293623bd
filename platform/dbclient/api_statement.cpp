// Compile, execute, binds, select buffers and describe.
#include <algorithm>
#include <cstring>

#include "platform/dbclient/catalog.h"
#include "platform/dbclient/client.h"
#include "platform/dbclient/column_types.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/dbclient/value_convert.h"
#include "platform/dbclient/yield.h"

namespace tarn::dbclient {

namespace {

// Takes a statement from text to execution. compile_text prepares either a catalog command or a
// rewritten SQL text and sizes the cursor's bind and select arrays to match; binds and select
// buffers can be set after that, and execute_statement then runs the statement and resets the
// fetch state. The arrays last until the next compile, so one compile can serve many executes with
// the same or changed binds. Describe calls need just the compiled statement. Bind and column
// numbers start at 1 and fit in a byte.
constexpr size_t kMaxStatement = 1u << 20;

// Returning rows outweighs the keyword: an INSERT that gives rows back counts as kCmdSelect, and
// so does a catalog list. The word table decides for the rest.
BYTE command_type_of(std::string_view kw, bool returns_rows) {
  if (returns_rows) return kCmdSelect;
  struct Word { const char* w; BYTE t; };
  static const Word kWords[] = {{"INSERT", kCmdInsert}, {"UPDATE", kCmdUpdate}, {"DELETE", kCmdDelete},
                                {"CREATE", kCmdCreate}, {"DROP", kCmdDrop},     {"ALTER", kCmdAlter},
                                {"COMMIT", kCmdCommit}, {"ROLLBACK", kCmdRollback}, {"SELECT", kCmdSelect}};
  for (const Word& w : kWords)
    if (kw == w.w) return w.t;
  return kCmdOther;
}

}  // namespace

// The old statement is released before anything is checked, so a failed compile does not bring it
// back.
WORD compile_text(Cursor& c, std::string text) {
  release_statement(c);
  if (text.size() > kMaxStatement) return fail(c, kErrStatementTooLong);
  c.text = std::move(text);
  EngineError err;
  std::string kw = first_keyword(c.text);
  EngineCall call(&c);
  if (kw == "CATALOG") {
    // Catalog commands are not rewritten: positions are the text's own.
    c.engine_text = {};
    // The sql member stays empty for catalog commands, and DbwPlan recognizes them by that.
    c.engine_text.map.add(0, 0, c.text.size(), c.text.size());
    c.stmt = compile_catalog(*c.conn, c.user, c.text, err);
    if (!c.stmt) {
      WORD rc = fail(c, err);
      call.finish();
      return rc;
    }
  } else {
    c.engine_text = rewrite_statement(c.text, c.conn->dialect());
    // Bind numbers are bytes: a statement that uses more cannot be run.
    for (const EngineText::BindUse& b : c.engine_text.binds) {
      // This range check also lets execute_statement use the number minus 1 as an index without
      // checking again.
      if (b.number < 1 || b.number > 255) {
        call.finish();
        return fail_at(c, b.number < 1 ? kErrBadBindNumber : kErrTooManyBinds, b.offset);
      }
    }
    // A negative value means that there is no such marker; otherwise it is the offset reported as
    // the error position.
    if (c.engine_text.foreign_marker >= 0) {
      call.finish();
      return fail_at(c, kErrBindMarker, static_cast<size_t>(c.engine_text.foreign_marker));
    }
    c.stmt = c.conn->prepare(c.engine_text.sql, err);
    if (!c.stmt) {
      WORD rc = fail(c, err);
      call.finish();
      return rc;
    }
  }
  call.finish();
  // Column numbers are bytes too.
  if (c.stmt->column_count() > 255) {
    release_statement(c);
    return fail(c, kErrTooManyColumns);
  }
  c.command_type = command_type_of(kw, c.stmt->returns_rows());
  // There is a slot for every number up to the highest, but execute_statement checks just those
  // the text uses. With binds 1 and 3, slot 2 may stay unset and is passed as NULL.
  c.binds.assign(static_cast<size_t>(c.engine_text.highest_bind), Value::null());
  c.bound.assign(c.binds.size(), false);
  // Select buffers from an earlier compile are dropped here, so they must be set again, though not
  // between executes.
  c.selects.assign(static_cast<size_t>(c.stmt->column_count()), SelectBuffer{});
  c.fetched_length.assign(c.selects.size(), 0);
  c.fetched_status.assign(c.selects.size(), 0);
  return succeed(c);
}

WORD DbwCompile(WORD cursor, LPCSTR text, WORD length) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!text) return fail(*c, kErrSyntax);
  // A length of 0 means that the text ends at its zero. A nonzero length is an upper limit, and a
  // zero inside it ends the text earlier.
  return compile_text(*c, length ? std::string(text, strnlen(text, length)) : std::string(text));
}

// Refuses to run while a long bind is open or a bind that the text uses has no value. The binds
// stay set afterwards, so executing again uses the same values.
WORD execute_statement(Cursor& c) {
  if (!c.stmt) return fail(c, kErrNotCompiled);
  if (c.long_bind) return fail(c, kErrLongNotEnded);
  for (const EngineText::BindUse& b : c.engine_text.binds)
    if (!c.bound[static_cast<size_t>(b.number - 1)]) return fail_at(c, kErrBindNotSet, b.offset);
  EngineError err;
  EngineCall call(&c);
  bool ok = c.stmt->execute(c.binds, err);
  // The fetch state is cleared even when execution failed: the row pointer and kept rows belong to
  // the previous run.
  c.row = nullptr;
  c.kept.clear();
  c.kept_complete = false;
  c.next_row = 0;
  // The mode is fixed here for the whole run; a later change of result_set does not alter how the
  // rows of this one are fetched.
  c.keeping_rows = c.result_set && c.stmt->returns_rows();
  c.executed = ok;
  // A query starts at 0 because DbwFetch counts its rows; other statements take the engine's
  // number at once.
  c.rows_affected = ok && !c.stmt->returns_rows() ? c.stmt->rows_affected() : 0;
  std::fill(c.fetched_length.begin(), c.fetched_length.end(), 0);
  WORD rc = ok ? succeed(c) : fail(c, err);
  call.finish();
  return rc;
}

WORD DbwExecute(WORD cursor) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  return execute_statement(*c);
}

WORD DbwRelease(WORD cursor) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  release_statement(*c);
  return succeed(*c);
}

WORD DbwCommandType(WORD cursor, BYTE* type) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!c->stmt) return fail(*c, kErrNotCompiled);
  if (type) *type = c->command_type;
  return succeed(*c);
}

WORD DbwSelectCount(WORD cursor, BYTE* count) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!c->stmt) return fail(*c, kErrNotCompiled);
  if (count) *count = static_cast<BYTE>(c->stmt->column_count());
  return succeed(*c);
}

namespace {

// Hands out a pointer into the compiled statement, so it is to be used before the next compile or
// release.
WORD describe(WORD cursor, BYTE column, const ColumnDesc** out) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!c->stmt) return fail(*c, kErrNotCompiled);
  if (column < 1 || column > c->stmt->column_count()) return fail(*c, kErrBadColumnNumber);
  *out = &c->stmt->column(column - 1);
  return succeed(*c);
}

// The length works both ways: on entry the room in the buffer, on return the characters copied. No
// length, or 0, means room for 32. With room for 10, a name of 12 characters gives 9 and the zero,
// and 9 is returned.
void put_name(const std::string& name, LPSTR buf, BYTE* name_length) {
  size_t room = name_length && *name_length ? *name_length : 32;
  size_t n = std::min(name.size(), room - 1);
  if (buf) {
    std::memcpy(buf, name.data(), n);
    buf[n] = 0;
  }
  if (name_length) *name_length = static_cast<BYTE>(n);
}

// Keeps out-of-range values from wrapping in a byte: 300 becomes 255 and -1 becomes 0.
BYTE clamp_byte(int v) { return static_cast<BYTE>(std::clamp(v, 0, 255)); }

}  // namespace

// Reports the column's type and length as the statement describes them, while DbwDescribe gives
// the client type and display length.
WORD DbwDescribeColumn(WORD cursor, BYTE column, BYTE* type, BYTE* length, LPSTR name, BYTE* name_length,
                       BYTE* precision, BYTE* scale) {
  const ColumnDesc* d = nullptr;
  WORD rc = describe(cursor, column, &d);
  if (rc != kOk) return rc;
  if (type) *type = d->type;
  if (length) *length = clamp_byte(d->length);
  put_name(d->name, name, name_length);
  if (precision) *precision = clamp_byte(d->precision);
  if (scale) *scale = clamp_byte(d->scale);
  return kOk;
}

WORD DbwDescribe(WORD cursor, BYTE column, BYTE* client_type, BYTE* length, LPSTR name, BYTE* name_length,
                 BYTE* precision, BYTE* scale) {
  const ColumnDesc* d = nullptr;
  WORD rc = describe(cursor, column, &d);
  if (rc != kOk) return rc;
  if (client_type) *client_type = client_type_of(d->type);
  // A long column has no display length to report and answers 0.
  if (length) *length = clamp_byte(d->type == kTypeLong ? 0 : display_length(*d));
  put_name(d->name, name, name_length);
  if (precision) *precision = clamp_byte(d->precision);
  if (scale) *scale = clamp_byte(d->scale);
  return kOk;
}

WORD DbwSetSelectBuffer(WORD cursor, BYTE column, BYTE kind, void* buffer, BYTE length, WORD, WORD, WORD, WORD,
                        WORD) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!c->stmt) return fail(*c, kErrNotCompiled);
  if (column < 1 || column > c->selects.size()) return fail(*c, kErrBadColumnNumber);
  switch (kind) {
    case kKindText: case kKindString: case kKindInt32: case kKindInt64: case kKindDouble:
    case kKindNumber: case kKindDateTime: case kKindDate: case kKindTime:
      break;
    default:
      return fail(*c, kErrBadDataKind);
  }
  if (!buffer && length) return fail(*c, kErrBufferTooSmall);
  // Just the pointer is kept, so the buffer must stay valid for as long as rows are fetched. A
  // null buffer with length 0 makes store_row skip the column.
  c->selects[column - 1] = SelectBuffer{kind, buffer, length};
  return succeed(*c);
}

WORD DbwBind(WORD cursor, BYTE number, const void* data, BYTE length, WORD, BYTE kind) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!c->stmt) return fail(*c, kErrNotCompiled);
  if (number < 1 || number > c->binds.size()) return fail(*c, kErrBadBindNumber);
  Value v;
  // The value is converted before the slot is touched, so a failed bind leaves the earlier value
  // in place.
  WORD rc = bind_value(kind, data, length, c->conn->dialect(), v);
  if (rc != kOk) return fail(*c, rc);
  c->binds[number - 1] = std::move(v);
  c->bound[number - 1] = true;
  return succeed(*c);
}

WORD DbwBindByName(WORD cursor, LPCSTR, WORD, const void*, BYTE, WORD, BYTE, WORD) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  return fail(*c, kErrNotSupported);
}

WORD DbwRowsAffected(WORD cursor, LONG* count) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  // For a query this is the number of rows fetched so far, not the size of the result.
  if (count) *count = static_cast<LONG>(std::min<int64_t>(c->rows_affected, 0x7FFFFFFF));
  return succeed(*c);
}

// Needs a compiled statement but not an executed one. A plan too long for the buffer is cut
// without an error.
WORD DbwPlan(WORD cursor, LPSTR buffer, WORD size) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!c->stmt) return fail(*c, kErrNotCompiled);
  if (!buffer || size == 0) return fail(*c, kErrBufferTooSmall);
  std::string plan;
  if (c->engine_text.sql.empty()) {
    plan = "catalog list\n";
  } else {
    EngineError err;
    EngineCall call(c);
    bool ok = c->conn->plan(c->engine_text.sql, c->engine_text.highest_bind, plan, err);
    if (!ok) {
      WORD rc = fail(*c, err);
      call.finish();
      return rc;
    }
    call.finish();
  }
  size_t n = std::min<size_t>(plan.size(), size - 1u);
  std::memcpy(buffer, plan.data(), n);
  buffer[n] = 0;
  return succeed(*c);
}

}  // namespace tarn::dbclient
