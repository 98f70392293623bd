/*
 * Looks up cursors by number, records on a cursor how an operation ended, and drops its compiled
 * statement. When find_cursor gives nullptr, cursor_error repeats the lookup to tell a busy cursor
 * from an unknown one. Engine failures also leave their message in the shared Client, beside the
 * code it belongs to.
 */
#include "platform/dbclient/client.h"

#include <algorithm>

#include "platform/dbclient/codes.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/dbclient/yield.h"

namespace tarn::dbclient {

Cursor* find_cursor(WORD cursor) {
  Client& cl = Client::get();
  if (!cl.started) return nullptr;
  Cursor* c = cl.cursors.get(cursor);
  return c && c->busy == 0 ? c : nullptr;
}

WORD cursor_error(WORD cursor) {
  Client& cl = Client::get();
  Cursor* c = cl.started ? cl.cursors.get(cursor) : nullptr;
  return c && c->busy ? kErrCursorBusy : kErrInvalidCursor;
}

BOOL DbwCursorBusy(WORD cursor) { return cursor_error(cursor) == kErrCursorBusy; }

WORD succeed(Cursor& c) {
  c.last_code = kOk;
  c.error_position = 0;
  c.rolled_back = 0;
  return kOk;
}

WORD fail(Cursor& c, WORD code) {
  c.last_code = code;
  c.error_position = 0;
  c.rolled_back = 0;
  return code;
}

WORD fail_at(Cursor& c, WORD code, size_t offset) {
  fail(c, code);
  // Must follow fail, which zeroes the position; an offset of 70000 is stored as 65535.
  c.error_position = static_cast<WORD>(std::min<size_t>(offset, 0xFFFF));
  return code;
}

WORD fail(Cursor& c, const EngineError& err) {
  WORD code = err.code ? err.code : static_cast<WORD>(kErrEngine);
  c.last_code = code;
  c.rolled_back = err.rolled_back ? 1 : 0;
  size_t pos = 0;
  // The engine counts in its own text, so the map leads back to the application's; a position of
  // -1 leaves 0.
  if (err.position >= 0) pos = c.engine_text.map.to_source(static_cast<size_t>(err.position));
  if (pos > c.text.size()) pos = c.text.size();
  c.error_position = static_cast<WORD>(pos > 0xFFFF ? 0xFFFF : pos);
  Client& cl = Client::get();
  cl.detail_code = code;
  cl.detail = err.detail;
  return code;
}

void release_statement(Cursor& c) {
  // Letting go of a server's statement waits for the server.
  EngineCall call(&c);
  if (c.stmt) c.stmt->reset();
  c.stmt.reset();
  c.text.clear();
  c.engine_text = {};
  c.command_type = 0;
  c.binds.clear();
  c.bound.clear();
  c.selects.clear();
  c.executed = false;
  c.rows_affected = 0;
  // row may view the statement destroyed above or a kept row dropped below, so it must not outlive
  // either.
  c.row = nullptr;
  c.fetched_length.clear();
  c.fetched_status.clear();
  c.keeping_rows = false;
  c.kept.clear();
  c.kept_complete = false;
  c.next_row = 0;
  c.long_bind = 0;
  c.long_data.clear();
  c.long_column = 0;
  c.long_offset = 0;
  call.finish();
}

}  // namespace tarn::dbclient
