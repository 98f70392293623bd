// Fetching rows into select buffers, result set mode and positioning.
#include <algorithm>
#include <cstring>

#include "platform/dbclient/client.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/dbclient/value_convert.h"
#include "platform/dbclient/yield.h"

namespace tarn::dbclient {

// Moves a cursor through its query's rows by one of two paths: streaming straight from the
// statement, or through rows kept in memory, which lets a position be revisited. The kept path
// grows only on demand through keep_next, which fetching, positioning and counting share. The
// cursor must be compiled and executed with a row-returning statement before any of these three.
// result_set is the mode asked for, while keeping_rows tells how the current execution delivers
// its rows, so the two can differ.
WORD execute_statement(Cursor& c);

namespace {

// Reads one more row of the statement into the kept rows: 0 a row, 1 the
// end, else an error code (recorded).
WORD keep_next(Cursor& c) {
  // Once the end or an error has been met, the statement is not asked again; later calls answer
  // kFetchEnd from here.
  if (c.kept_complete) return kFetchEnd;
  EngineError err;
  int r = c.stmt->next(err);
  if (r == 0) {
    c.kept.add(c.stmt->row(), c.stmt->column_count());
    return kFetchOk;
  }
  c.kept_complete = true;
  if (r == 1) return kFetchEnd;
  return fail(c, err);
}

WORD ready_to_fetch(Cursor& c) {
  // This test has to come first, since the next one dereferences stmt.
  if (!c.stmt) return fail(c, kErrNotCompiled);
  if (!c.executed || !c.stmt->returns_rows()) return fail(c, kErrNotExecuted);
  return kOk;
}

WORD store_row(Cursor& c) {
  WORD rc = kOk;
  // A column that fails does not stop the rest: every bound column is still stored, and the first
  // error is the one returned. An unbound column keeps length and status 0.
  for (size_t i = 0; i < c.selects.size(); ++i) {
    const SelectBuffer& sb = c.selects[i];
    c.fetched_length[i] = 0;
    c.fetched_status[i] = 0;
    if (!sb.buffer) continue;
    WORD r = store_column(*c.row, static_cast<int>(i), sb, &c.fetched_length[i], &c.fetched_status[i]);
    if (r != kOk && rc == kOk) rc = r;
  }
  return rc;
}

}  // namespace

WORD DbwFetch(WORD cursor) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  WORD rc = ready_to_fetch(*c);
  if (rc != kOk) return rc;
  c->long_column = 0;
  c->long_offset = 0;
  EngineCall call(c);
  WORD code = kFetchOk;
  if (c->keeping_rows) {
    while (c->next_row >= c->kept.size() && code == kFetchOk) code = keep_next(*c);
    if (code == kFetchOk) {
      // next_row is zero-based and advances before the columns are stored, so a conversion error
      // does not make the next fetch repeat the row. With 3 rows kept and next_row 3, one more is
      // read, row 3 is viewed and next_row becomes 4.
      c->kept.view(c->next_row++, c->kept_row);
      c->row = &c->kept_row;
    }
  } else {
    EngineError err;
    int r = c->stmt->next(err);
    if (r == 0) c->row = &c->stmt->row();
    else if (r == 1) code = kFetchEnd;
    else code = fail(*c, err);
  }
  if (code == kFetchOk) {
    ++c->rows_affected;
    WORD st = store_row(*c);
    code = st == kOk ? succeed(*c) : fail(*c, st);
  } else if (code == kFetchEnd) {
    c->row = nullptr;
    // The end of the rows is recorded as success on the cursor, yet the caller still receives
    // kFetchEnd.
    succeed(*c);
  }
  call.finish();
  return code;
}

WORD DbwFetchedLength(WORD cursor, BYTE column, BYTE* length, BYTE* status) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!c->stmt) return fail(*c, kErrNotCompiled);
  // Columns count from 1 here, while the vectors count from 0.
  if (column < 1 || column > c->fetched_length.size()) return fail(*c, kErrBadColumnNumber);
  if (length) *length = c->fetched_length[column - 1];
  if (status) *status = c->fetched_status[column - 1];
  return succeed(*c);
}

WORD DbwFetchedLengths(WORD cursor, BYTE count, BYTE* lengths, BYTE* statuses) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!c->stmt) return fail(*c, kErrNotCompiled);
  // Columns past the select list answer 0 (NULL), as each would alone.
  size_t have = c->fetched_length.size(), n = std::min<size_t>(count, have);
  if (lengths) {
    if (n) std::memcpy(lengths, c->fetched_length.data(), n);
    std::memset(lengths + n, 0, count - n);
  }
  if (statuses) {
    if (n) std::memcpy(statuses, c->fetched_status.data(), n);
    std::memset(statuses + n, 0, count - n);
  }
  // The buffers are filled even when this fails: with count 5 and 3 columns, 3 values are copied,
  // 2 are zeroed and kErrBadColumnNumber is answered.
  return count > have ? fail(*c, kErrBadColumnNumber) : succeed(*c);
}

WORD DbwPosition(WORD cursor, LONG row) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!c->result_set) return fail(*c, kErrNotResultSet);
  WORD rc = ready_to_fetch(*c);
  if (rc != kOk) return rc;
  // Rejecting negatives first keeps the casts to size_t below from turning them into huge row
  // numbers.
  if (row < 0) return fail(*c, kErrBadRowNumber);
  EngineCall call(c);
  WORD code = kFetchOk;
  while (c->kept.size() <= static_cast<size_t>(row) && code == kFetchOk) code = keep_next(*c);
  if (code == kFetchOk) {
    // Only the position changes; the select buffers are filled by the next fetch. Row 0 is the
    // first row, and a row past the end leaves next_row where it was.
    c->next_row = static_cast<size_t>(row);
    succeed(*c);
  } else if (code == kFetchEnd) {
    code = kPositionEnd;
    succeed(*c);
  }
  call.finish();
  return code;
}

WORD DbwStartResultSet(WORD cursor) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (c->result_set) return succeed(*c);
  c->result_set = true;
  // A query already running starts again from its first row, kept.
  if (c->executed && c->stmt && c->stmt->returns_rows() && !c->keeping_rows) return execute_statement(*c);
  return succeed(*c);
}

WORD DbwScrollResultSet(WORD cursor) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  // Nothing moves here; the answer only tells whether result set mode is on.
  return c->result_set ? succeed(*c) : fail(*c, kErrNotResultSet);
}

WORD DbwEndResultSet(WORD cursor, LPCSTR, WORD) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  // Rows already kept are still fetched in order; the next execute streams.
  c->result_set = false;
  return succeed(*c);
}

WORD DbwResultSetCount(WORD cursor, LONG* count) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!c->result_set) return fail(*c, kErrNotResultSet);
  WORD rc = ready_to_fetch(*c);
  if (rc != kOk) return rc;
  EngineCall call(c);
  // Counting reads all remaining rows into memory, leaving next_row alone, so fetching resumes
  // where it was. The loop can end only at the last row or on an error.
  WORD code = kFetchOk;
  while (code == kFetchOk) code = keep_next(*c);
  if (code == kFetchEnd) {
    if (count) *count = static_cast<LONG>(std::min<size_t>(c->kept.size(), 0x7FFFFFFF));
    code = succeed(*c);
  }
  call.finish();
  return code;
}

}  // namespace tarn::dbclient
