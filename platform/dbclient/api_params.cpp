// Transactions, parameters, isolation levels, lock time-outs, cursor names,
// status records and database lists.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/dbclient/client.h"
#include "platform/dbclient/db_settings.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/dbclient/yield.h"
#include "platform/kernel/bytes.h"

namespace tarn::dbclient {

namespace {

// Reads and changes the settings of a cursor and its connection, ends transactions, and fills
// status records and database lists. Work that reaches the engine goes through engine_op, which
// runs a callback and records its outcome on the cursor. Isolation and lock time-out can each be
// set by a call of their own or by DbwSetParameter, and both ways meet in one helper that updates
// the cursor after the connection has accepted the value. The database lists use no cursor and
// need just a started client.
constexpr size_t kParamTextRoom = 40;  // callers give 40- and 50-byte buffers

// The callback returns false on failure and leaves the reason in err. Outcome and return code come
// from here, so callers return the result as it is.
template <class F>
WORD engine_op(Cursor& c, F&& f) {
  EngineError err;
  EngineCall call(&c);
  bool ok = f(err);
  WORD rc = ok ? succeed(c) : fail(c, err);
  call.finish();
  return rc;
}

WORD set_isolation(Cursor& c, std::string level) {
  // Spaces and case do not matter: " r r " becomes "RR". An empty level matches none of the four
  // and is refused.
  level.erase(std::remove(level.begin(), level.end(), ' '), level.end());
  for (char& ch : level) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (level != "RR" && level != "CS" && level != "RL" && level != "RO") return fail(c, kErrBadIsolation);
  IsolationLevel l;
  // Three bytes are the two letters and the terminating zero; the check above has made sure of
  // that length.
  std::memcpy(l.code, level.c_str(), 3);
  // A new level starts with a new transaction.
  return engine_op(c, [&](EngineError& err) {
    // The commit comes first, so if the connection then refuses the level, the old transaction has
    // already ended while the cursor still shows its old level.
    if (!c.conn->commit(err) || !c.conn->set_isolation(l, err)) return false;
    c.isolation = l;
    return true;
  });
}

WORD set_lock_timeout(Cursor& c, int seconds) {
  // Anything below -1 is stored as -1, so -5 and -1 have the same effect.
  if (seconds < -1) seconds = -1;
  return engine_op(c, [&](EngineError& err) {
    if (!c.conn->set_lock_timeout(seconds, err)) return false;
    c.lock_timeout = seconds;
    return true;
  });
}

// At most 39 characters and a zero are written. The length leaves out the zero, and a null value
// pointer still gets the length.
void put_text(const std::string& s, void* value, WORD* length) {
  size_t n = std::min(s.size(), kParamTextRoom - 1);
  if (value) {
    std::memcpy(value, s.data(), n);
    static_cast<char*>(value)[n] = 0;
  }
  if (length) *length = static_cast<WORD>(n);
}

// Writes four bytes whatever the parameter, so the caller's buffer needs room for them.
void put_number(DWORD v, void* value, WORD* length) {
  if (value) put32(value, v);
  if (length) *length = 4;
}

}  // namespace

WORD DbwCommit(WORD cursor) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  return engine_op(*c, [&](EngineError& err) { return c->conn->commit(err); });
}

WORD DbwRollback(WORD cursor) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  return engine_op(*c, [&](EngineError& err) { return c->conn->rollback(err); });
}

WORD DbwSetIsolation(WORD cursor, LPCSTR level) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  return set_isolation(*c, level ? level : "");
}

WORD DbwSetLockTimeout(WORD cursor, SHORT seconds) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  return set_lock_timeout(*c, seconds);
}

WORD DbwSetCursorName(WORD cursor, LPCSTR name, WORD length) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  // Here a length of 0 gives the empty name, unlike in DbwCompile, where it means that the text
  // ends at its zero.
  std::string n = name ? std::string(name, strnlen(name, length)) : std::string();
  if (n.size() > 18) return fail(*c, kErrBadCursorName);
  for (char ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return fail(*c, kErrBadCursorName);
  c->cursor_name = n;  // the empty name closes the named cursor
  return succeed(*c);
}

WORD DbwSetInMessage(WORD cursor, WORD size) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  c->in_message = size;
  return succeed(*c);
}

WORD DbwSetOutMessage(WORD cursor, WORD size) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  c->out_message = size;
  return succeed(*c);
}

WORD DbwGetParameter(WORD cursor, WORD parameter, void* value, WORD* length) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  switch (parameter) {
    case kParamBrand: put_number(c->brand, value, length); break;
    case kParamVersion: put_text(c->conn->version(), value, length); break;
    case kParamIsolation: put_text(c->isolation.code, value, length); break;
    // The time-out is a 16-bit number; -1 arrives as 0x0000FFFF.
    case kParamLockTimeout: put_number(static_cast<WORD>(c->lock_timeout), value, length); break;
    case kParamPreserve: put_number(c->preserve, value, length); break;
    case kParamAutocommit: put_number(c->autocommit ? 1 : 0, value, length); break;
    case kParamRollbackOnTimeout: put_number(c->rollback_on_timeout, value, length); break;
    case kParamFetchThrough: put_number(c->fetch_through, value, length); break;
    case kParamNoPrebuild: put_number(c->no_prebuild, value, length); break;
    case kParamOption3018: put_number(c->option3018, value, length); break;
    case kParamOption5106: put_number(c->option5106, value, length); break;
    default: return fail(*c, kErrUnknownParameter);
  }
  return succeed(*c);
}

WORD DbwSetParameter(WORD cursor, WORD parameter, const void* value, WORD length) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  // The length alone decides how the value is read: 0 or 4 means a 32-bit number, anything else
  // means text. An isolation level must therefore come as text, with its length of 2; as a number
  // it turns into the empty level and is refused.
  bool number = length == 0 || length == 4;
  DWORD v = number && value ? get32(value) : 0;
  std::string text = !number && value ? std::string(static_cast<const char*>(value), length) : std::string();
  switch (parameter) {
    case kParamBrand:
    case kParamVersion:
      return fail(*c, kErrReadOnlyParameter);
    case kParamIsolation:
      return set_isolation(*c, number ? std::string() : text);
    case kParamLockTimeout:
      // Only the low 16 bits count and they are signed, so 0x0000FFFF becomes -1, matching what
      // DbwGetParameter returns.
      return set_lock_timeout(*c, static_cast<int16_t>(v & 0xFFFF));
    case kParamAutocommit:
      return engine_op(*c, [&](EngineError& err) {
        // Turning autocommit on ends the open transaction.
        if (v && !c->conn->commit(err)) return false;
        c->autocommit = v != 0;
        c->conn->set_autocommit(c->autocommit);
        return true;
      });
    case kParamRollbackOnTimeout:
      // The cursor keeps the number as given for DbwGetParameter, while the connection just learns
      // whether it is nonzero.
      c->rollback_on_timeout = v;
      c->conn->set_rollback_on_timeout(v != 0);
      break;
    case kParamPreserve: c->preserve = v; break;
    case kParamFetchThrough: c->fetch_through = v; break;
    case kParamNoPrebuild: c->no_prebuild = v; break;
    case kParamOption3018: c->option3018 = v; break;
    case kParamOption5106: c->option5106 = v; break;
    default: return fail(*c, kErrUnknownParameter);
  }
  return succeed(*c);
}

// The record is 24 bytes: code at 0, row count at 2, command type at 6, column count at 7,
// transaction state at 22, zeros elsewhere. The call returns without recording an outcome of its
// own, and the row count is capped to fit a signed 32-bit number.
WORD DbwGetStatus(WORD cursor, BYTE* record) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (!record) return fail(*c, kErrBufferTooSmall);
  std::memset(record, 0, 24);
  put16(record, c->last_code);
  put32(record + 2, static_cast<DWORD>(std::min<int64_t>(c->rows_affected, 0x7FFFFFFF)));
  record[6] = c->command_type;
  record[7] = c->stmt ? static_cast<BYTE>(std::min(c->stmt->column_count(), 255)) : 0;
  record[22] = static_cast<BYTE>(c->conn->transaction_state());
  return kOk;
}

namespace {

WORD put_names(const std::vector<std::string>& names, LPSTR buffer, WORD size) {
  if (!buffer || size < 2) return kErrBufferTooSmall;
  size_t at = 0;
  WORD rc = kOk;
  for (const std::string& n : names) {
    // The 2 covers the name's own zero and the one that ends the list. With size 8, "AB" and "CDE"
    // fit exactly: 3 + 4 + 1 bytes. If a name does not fit, those before it stay as a properly
    // ended list and the error is returned.
    if (at + n.size() + 2 > size) {
      rc = kErrBufferTooSmall;
      break;
    }
    std::memcpy(buffer + at, n.c_str(), n.size() + 1);
    at += n.size() + 1;
  }
  buffer[at] = 0;  // the empty name ends the list
  return rc;
}

}  // namespace

WORD DbwListDatabases(WORD, LPSTR buffer, WORD size) {
  if (!Client::get().started) return kErrNotStarted;
  return put_names(list_databases(), buffer, size);
}

WORD DbwListDatabasesOn(LPCSTR server, LPSTR buffer, WORD size) {
  if (!Client::get().started) return kErrNotStarted;
  return put_names(list_databases_on(server ? server : ""), buffer, size);
}

}  // namespace tarn::dbclient
