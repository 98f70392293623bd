// Stored commands: statement texts kept by name in a table of the database
// (tarn_stored_commands), so that they outlive the connection. Storing and
// dropping commit the connection's transaction.
#include <cctype>
#include <cstring>

#include "platform/dbclient/catalog.h"
#include "platform/dbclient/client.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/dbclient/yield.h"

namespace tarn::dbclient {

// Keeps statement texts by name in a database table and brings them back as compiled statements.
// DbwStore tries a command out and then saves its source text; DbwRetrieve reads that text and
// hands it to compile_text, so the statement is rewritten and prepared anew for the connection.
// Each call checks the name first and makes sure that the table exists before using it. Storing
// and dropping end with a commit.
WORD compile_text(Cursor& c, std::string text);

namespace {

// Accepts 1 to 39 characters. The cast matters because isalnum is undefined for negative char
// values.
bool valid_name(const std::string& n) {
  if (n.empty() || n.size() > 39) return false;
  for (char ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '.' && ch != '$' && ch != '#')
      return false;
  return true;
}

std::string take(LPCSTR s, WORD length) {
  if (!s) return {};
  return length ? std::string(s, strnlen(s, length)) : std::string(s);
}

// Turns "?1" into "$1" for engines other than SQLite. Every question mark is replaced, so the SQL
// given here must not contain one in a literal.
std::string placeholders(Dialect d, const char* sql) {
  std::string out(sql);
  for (char& ch : out)
    if (ch == '?') ch = d == Dialect::Sqlite ? '?' : '$';
  return out;
}

// The changed count is written on success only, so the caller sets its starting value.
bool run_binds(Connection& conn, const char* sql, const std::vector<Value>& binds, int64_t* changed,
               EngineError& err) {
  auto st = conn.prepare(placeholders(conn.dialect(), sql), err);
  if (!st || !st->execute(binds, err)) return false;
  if (changed) *changed = st->rows_affected();
  return true;
}

}  // namespace

// The trial statement is thrown away, and the statement compiled on the cursor stays as it is.
WORD DbwStore(WORD cursor, LPCSTR name, WORD name_length, LPCSTR command, WORD command_length) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  std::string n = take(name, name_length);
  std::string text = take(command, command_length);
  if (!valid_name(n)) return fail(*c, kErrBadStoredName);
  EngineError err;
  EngineCall call(c);
  // The command must compile before it is kept.
  bool ok;
  if (first_keyword(text) == "CATALOG") {
    ok = compile_catalog(*c->conn, c->user, text, err) != nullptr;
  } else {
    EngineText et = rewrite_statement(text, c->conn->dialect());
    ok = c->conn->prepare(et.sql, err) != nullptr;
    // The engine's position refers to the rewritten SQL, so it is mapped back to the text the
    // caller passed.
    if (!ok && err.position >= 0) err.position = static_cast<long>(et.map.to_source(err.position));
  }
  if (ok) {
    const char* upsert = c->conn->dialect() == Dialect::Sqlite
                             ? "INSERT OR REPLACE INTO tarn_stored_commands (name, command) VALUES (?1, ?2)"
                             : "INSERT INTO tarn_stored_commands (name, command) VALUES (?1, ?2) "
                               "ON CONFLICT (name) DO UPDATE SET command = EXCLUDED.command";
    // The steps stop at the first failure, so the commit is reached only after the row has been
    // written.
    ok = c->conn->ensure_stored_table(err) && run_binds(*c->conn, upsert, {Value::text(n), Value::text(text)},
                                                         nullptr, err) &&
         c->conn->commit(err);
  }
  WORD rc = kOk;
  if (ok) {
    rc = succeed(*c);
  } else {
    // Positions are those of the command text.
    EngineText saved = std::move(c->engine_text);
    // The error position already refers to the command text, while the cursor's engine_text
    // belongs to its own statement. It is set aside while fail records the error, then put back.
    c->engine_text = {};
    rc = fail(*c, err);
    c->engine_text = std::move(saved);
  }
  call.finish();
  return rc;
}

WORD DbwRetrieve(WORD cursor, LPCSTR name, WORD name_length) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  std::string n = take(name, name_length);
  if (!valid_name(n)) return fail(*c, kErrBadStoredName);
  EngineError err;
  std::string text;
  bool found = false;
  {
    EngineCall call(c);
    if (c->conn->ensure_stored_table(err)) {
      auto st = c->conn->prepare(
          placeholders(c->conn->dialect(), "SELECT command FROM tarn_stored_commands WHERE name = ?1"), err);
      if (st && st->execute({Value::text(n)}, err)) {
        if (st->next(err) == 0) {
          // The text is copied out before the statement is reset.
          text.assign(st->row().bytes(0));
          found = true;
        }
        st->reset();
      }
    }
    // Without an error code the name was simply missing, which is reported below as
    // kErrStoredNotFound.
    if (!found && err.code) {
      WORD rc = fail(*c, err);
      call.finish();
      return rc;
    }
    call.finish();
  }
  if (!found) return fail(*c, kErrStoredNotFound);
  // Runs after the block above has ended, since compile_text opens an EngineCall of its own. The
  // cursor's current statement is replaced only once a text has been found.
  return compile_text(*c, std::move(text));
}

WORD DbwDropStored(WORD cursor, LPCSTR name, WORD name_length) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  std::string n = take(name, name_length);
  if (!valid_name(n)) return fail(*c, kErrBadStoredName);
  EngineError err;
  EngineCall call(c);
  int64_t changed = 0;
  bool ok = c->conn->ensure_stored_table(err) &&
            run_binds(*c->conn, "DELETE FROM tarn_stored_commands WHERE name = ?1", {Value::text(n)}, &changed,
                      err) &&
            c->conn->commit(err);
  // Deleting no row is no engine error: the commit has gone through, and the zero count is what
  // reveals an unknown name.
  WORD rc = !ok ? fail(*c, err) : changed == 0 ? fail(*c, kErrStoredNotFound) : succeed(*c);
  call.finish();
  return rc;
}

}  // namespace tarn::dbclient
