// The library's state: the table of cursors and, per cursor, its connection,
// compiled statement, binds, select buffers, result set and last error.
#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbclient/engine.h"
#include "platform/dbclient/kept_rows.h"
#include "platform/dbclient/statement_text.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/wintypes.h"

namespace tarn::dbclient {

struct SelectBuffer {
  BYTE kind = 0;
  void* buffer = nullptr;
  BYTE length = 0;
};

struct Cursor {
  std::unique_ptr<Connection> conn;
  DWORD brand = 0;
  std::string user;

  // The compiled statement.
  std::string text;  // as the application gave it
  EngineText engine_text;
  std::unique_ptr<Statement> stmt;
  BYTE command_type = 0;
  std::vector<Value> binds;  // index 0 is :1
  std::vector<bool> bound;   // the bind has been given a value since the compile
  std::vector<SelectBuffer> selects;
  bool executed = false;
  int64_t rows_affected = 0;

  // The current row: a view of the statement's row or of a kept row.
  const RowView* row = nullptr;
  std::vector<BYTE> fetched_length;
  std::vector<BYTE> fetched_status;

  // Result set mode keeps every row read so far; next_row is the row that
  // the next fetch returns.
  bool result_set = false;
  bool keeping_rows = false;
  KeptRows kept;
  bool kept_complete = false;
  size_t next_row = 0;
  FieldRow kept_row;  // views the kept row fetched last

  // Long values: the bind being written, the column being read.
  int long_bind = 0;
  std::string long_data;
  int long_column = 0;
  size_t long_offset = 0;

  // Parameters.
  IsolationLevel isolation;
  int lock_timeout = 300;
  bool autocommit = false;
  DWORD preserve = 0, rollback_on_timeout = 0, fetch_through = 0, no_prebuild = 0;
  DWORD option3018 = 0, option5106 = 0;
  WORD in_message = 0, out_message = 0;
  std::string cursor_name;

  // The last operation's outcome.
  WORD last_code = 0;
  WORD error_position = 0;
  BYTE rolled_back = 0;

  // Engine calls of this cursor now running; while one waits, calls made
  // from the yield procedure cannot use the cursor.
  int busy = 0;
};

class Client {
 public:
  // Inline: every call of the library asks for it first.
  static Client& get() {
    static Client c;
    return c;
  }

  bool started = false;
  FARPROC yield = nullptr;
  HandleTable<Cursor> cursors{1, 1};
  // The engine's message of the latest error of each code, shown after our
  // own text.
  WORD detail_code = 0;
  std::string detail;
};

// The cursor of a number, or nullptr when there is none or it is busy.
Cursor* find_cursor(WORD cursor);
// Why find_cursor gave nullptr: kErrCursorBusy or kErrInvalidCursor.
WORD cursor_error(WORD cursor);

// Records an operation's outcome on the cursor and returns the code.
WORD succeed(Cursor& c);
WORD fail(Cursor& c, WORD code);
WORD fail(Cursor& c, const EngineError& err);
// As fail, with the error position at an offset of the application's text.
WORD fail_at(Cursor& c, WORD code, size_t offset);

// Drops the compiled statement and everything that belongs to it.
void release_statement(Cursor& c);

}  // namespace tarn::dbclient
