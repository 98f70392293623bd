// The embedded engine: SQLite files. Each cursor has a connection of its own;
// writers wait for one another through a busy handler that yields, and long
// statements yield through the progress handler, which also breaks them off
// when the application stops.

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/dbclient/codes.h"
#include "platform/dbclient/column_types.h"
#include "platform/dbclient/engine.h"
#include "platform/dbclient/sqlite_calls.h"
#include "platform/dbclient/sqlite_users.h"
#include "platform/dbclient/text_encoding.h"

namespace tarn::dbclient {

namespace {

bool contains(const char* msg, const char* what) { return msg && std::strstr(msg, what); }

WORD map_sqlite_error(sqlite3* db, int rc) {
  const char* msg = db ? sq().errmsg(db) : "";
  // Extended codes keep the primary code in their low byte: SQLITE_CONSTRAINT_UNIQUE is 2067, and
  // 2067 & 0xFF is 19, SQLITE_CONSTRAINT. The switch groups by that primary code, while the unique
  // and primary key test compares the whole rc.
  switch (rc & 0xFF) {
    // SQLITE_ERROR covers many causes under one code, so only the message text tells them apart; a
    // message that matches none of these ends as kErrEngine.
    case SQLITE_ERROR:
      if (contains(msg, "no such table") || contains(msg, "no such view")) return kErrNoSuchTable;
      if (contains(msg, "no such column") || contains(msg, "has no column")) return kErrNoSuchColumn;
      if (contains(msg, "already exists")) return kErrObjectExists;
      if (contains(msg, "syntax error") || contains(msg, "incomplete input") || contains(msg, "unrecognized token"))
        return kErrSyntax;
      if (contains(msg, "datatype mismatch")) return kErrTypeMismatch;
      return kErrEngine;
    case SQLITE_CONSTRAINT:
      if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) return kErrUniqueViolation;
      return kErrConstraint;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kErrLockTimeout;
    case SQLITE_READONLY: return kErrReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH: return kErrPermission;
    case SQLITE_INTERRUPT: return kErrCancelled;
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: return kErrIo;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return kErrCorrupt;
    case SQLITE_MISMATCH: return kErrTypeMismatch;
    case SQLITE_TOOBIG: return kErrValueTooLong;
    case SQLITE_RANGE: return kErrBadBindNumber;
    case SQLITE_NOMEM: return kErrEngine;
  }
  return kErrEngine;
}

class SqliteConnection;

// A view of the statement's current row; it does not own the statement. load() caches values and
// types after a step, and the readers ask the statement itself only for a column outside the
// cached range.
class SqliteRow final : public RowView {
 public:
  sqlite3_stmt* st = nullptr;
  uint64_t serial = 0;  // counts the steps; a converted text belongs to one
  mutable std::vector<std::string> converted;
  mutable std::vector<uint64_t> converted_at;
  // Each column's value and engine type, taken once a step: the engine
  // locks its connection on every column call, a value's own readers do
  // not (one thread uses a connection). Sized to the statement's columns.
  std::vector<sqlite3_value*> values;
  std::vector<int> types;
  void size_columns(int n) {
    values.assign(static_cast<size_t>(n), nullptr);
    types.assign(static_cast<size_t>(n), SQLITE_NULL);
  }
  // After each step that gave a row.
  void load() {
    ++serial;
    for (size_t i = 0; i < values.size(); ++i) {
      values[i] = sq().column_value(st, static_cast<int>(i));
      // The type is taken before a reader runs, because reading a number as bytes may convert it
      // to text, after which the type the engine reports is no longer reliable.
      types[i] = sq().value_type(values[i]);
    }
  }
  sqlite3_value* value(int col) const {
    if (static_cast<size_t>(col) >= values.size()) return sq().column_value(st, col);
    return values[static_cast<size_t>(col)];
  }
  int engine_type(int col) const {
    if (static_cast<size_t>(col) >= types.size()) return sq().column_type(st, col);
    return types[static_cast<size_t>(col)];
  }
  VType type(int col) const override {
    switch (engine_type(col)) {
      case SQLITE_INTEGER: return VType::Int;
      case SQLITE_FLOAT: return VType::Real;
      case SQLITE_TEXT: return VType::Text;
      case SQLITE_BLOB: return VType::Blob;
    }
    return VType::Null;
  }
  int64_t integer(int col) const override { return sq().value_int64(value(col)); }
  double real(int col) const override { return sq().value_double(value(col)); }
  // Blobs as they are, text in the application's characters, numbers as
  // their text.
  std::string_view bytes(int col) const override {
    bool text = engine_type(col) == SQLITE_TEXT;
    sqlite3_value* v = value(col);
    // value_blob goes before value_bytes: the first may turn a number into text, and the second
    // then gives the length of that text. The integer 42 comes out as the two characters "42". A
    // NULL or an empty blob gives a null pointer and so an empty view.
    const void* p = sq().value_blob(v);
    int n = sq().value_bytes(v);
    std::string_view raw = p ? std::string_view(static_cast<const char*>(p), n) : std::string_view();
    if (!text || is_ascii(raw)) return raw;
    if (converted.size() <= static_cast<size_t>(col)) {
      converted.resize(col + 1);
      converted_at.resize(col + 1, 0);
    }
    // New slots start at 0 while load() has already raised serial to at least 1, so a column is
    // converted on its first read in a step and taken from the slot on later reads of the same
    // step.
    if (converted_at[col] != serial) {
      converted[col] = from_engine_text(raw);
      converted_at[col] = serial;
    }
    return converted[col];
  }
};

// Runs one prepared statement, which it owns and finalizes. execute() binds and makes the first
// step, so an error there shows before a row is asked for; next() hands out that first row and
// then steps for the others. The connection is held by reference and must still exist when
// execute() or next() runs.
class SqliteStatement final : public Statement {
 public:
  SqliteStatement(SqliteConnection& conn, sqlite3_stmt* st);
  ~SqliteStatement() override { sq().finalize(st_); }
  int column_count() const override { return static_cast<int>(cols_.size()); }
  const ColumnDesc& column(int i) const override { return cols_[i]; }
  bool returns_rows() const override { return !cols_.empty(); }
  bool read_only() const override { return sq().stmt_readonly(st_) != 0; }
  bool execute(const std::vector<Value>& binds, EngineError& err) override;
  int next(EngineError& err) override;
  const RowView& row() const override { return row_; }
  int64_t rows_affected() const override { return changes_; }
  // Afterwards next() answers end of rows until execute() runs again; the bindings and changes_
  // stay as they were.
  void reset() override {
    sq().reset(st_);
    pending_row_ = false;
    done_ = true;
  }

 private:
  SqliteConnection& conn_;
  sqlite3_stmt* st_;
  std::vector<ColumnDesc> cols_;
  SqliteRow row_;
  bool pending_row_ = false;  // the first row, stepped by execute
  bool done_ = true;
  // The engine's change count when the first step already finished the statement, otherwise the
  // number of rows next() has handed out so far.
  int64_t changes_ = 0;
};

// Owns the database handle and the transaction on it. Two notions of autocommit meet here:
// autocommit_ is what the caller asked for, while the engine's get_autocommit tells whether a
// transaction is open right now. With autocommit_ off, begin_for() opens one before a statement
// that needs it, and it stays open until a commit, a rollback or the destructor.
class SqliteConnection final : public Connection {
 public:
  SqliteConnection(sqlite3* db, std::string user) : db_(db), user_(std::move(user)) {
    // SQLite keeps the raw this pointer for both callbacks, so the object must not change its
    // address. A connection has one busy handler, so this call also replaces the busy timeout set
    // while opening.
    sq().busy_handler(db_, &SqliteConnection::busy, this);
    sq().progress_handler(db_, 1000, &SqliteConnection::progress, this);
  }
  ~SqliteConnection() override {
    // Uncommitted work of a connection that goes away is kept: the
    // disconnect commits.
    if (!sq().get_autocommit(db_)) sq().exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    // With close_v2 the handle lives on until its last statement is finalized, so a statement
    // destroyed after its connection can still finalize.
    sq().close_v2(db_);
  }
  Dialect dialect() const override { return Dialect::Sqlite; }
  DWORD brand() const override { return kBrandEmbedded; }
  std::string version() const override { return std::string("SQLite ") + sq().libversion(); }
  std::string user() const override { return user_; }
  void set_waiter(Waiter* w) override { waiter_ = w; }
  void set_autocommit(bool on) override { autocommit_ = on; }
  void set_rollback_on_timeout(bool on) override { rollback_on_timeout_ = on; }

  std::unique_ptr<Statement> prepare(const std::string& app_sql, EngineError& err) override {
    std::string sql = to_engine_text(app_sql);
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sq().prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, &tail);
    if (rc != SQLITE_OK) {
      error(rc, err, sql.c_str());
      return nullptr;
    }
    if (!st) {  // only white space or comments
      err.code = kErrSyntax;
      err.position = 0;
      err.detail = "empty statement";
      return nullptr;
    }
    // One statement per compile: a second one after a semicolon is refused.
    for (const char* p = tail; p && *p; ++p) {
      if (*p == ';' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') continue;
      sq().finalize(st);
      err.code = kErrSyntax;
      // p points into the converted text, so its offset, 10 for "SELECT 1; SELECT 2", has to be
      // mapped back to the application's characters.
      err.position = static_cast<long>(application_offset(sql, static_cast<size_t>(p - sql.c_str())));
      err.detail = "more than one statement";
      return nullptr;
    }
    return std::make_unique<SqliteStatement>(*this, st);
  }

  bool commit(EngineError& err) override {
    // SQLite reports an error for COMMIT or ROLLBACK outside a transaction, so having nothing open
    // counts as success here and in rollback().
    if (sq().get_autocommit(db_)) return true;
    return run("COMMIT", err);
  }
  bool rollback(EngineError& err) override {
    if (sq().get_autocommit(db_)) return true;
    return run("ROLLBACK", err);
  }
  bool set_isolation(const IsolationLevel& level, EngineError& err) override {
    isolation_ = level;
    bool ro = std::strcmp(level.code, "RO") == 0;
    return run(ro ? "PRAGMA query_only=1" : "PRAGMA query_only=0", err);
  }
  bool set_lock_timeout(int seconds, EngineError&) override {
    lock_timeout_ = seconds;
    return true;
  }
  bool plan(const std::string& sql, int, std::string& out, EngineError& err) override {
    auto st = prepare("EXPLAIN QUERY PLAN " + sql, err);
    if (!st) return false;
    if (!st->execute({}, err)) return false;
    out.clear();
    std::vector<std::pair<int64_t, int>> depth;  // node id, depth
    for (;;) {
      int r = st->next(err);
      if (r == 1) break;
      if (r != 0) return false;
      const RowView& row = st->row();
      int64_t id = row.integer(0), parent = row.integer(1);
      int d = 0;
      // The parent is looked up among the rows already seen, so it must come before its children.
      // Id 2 with parent 0 finds no match and gets depth 0; id 5 with parent 2 then gets depth 1
      // and an indent of two spaces.
      for (auto& [nid, nd] : depth)
        if (nid == parent) d = nd + 1;
      depth.push_back({id, d});
      out.append(static_cast<size_t>(d) * 2, ' ');
      out.append(row.bytes(3));
      out.push_back('\n');
    }
    return true;
  }
  int transaction_state() const override {
    if (sq().get_autocommit(db_)) return 0;
    // 2 means the transaction is writing; 1 means it is open without having written, which
    // includes a BEGIN that has read nothing yet.
    return sq().txn_state(db_, nullptr) == SQLITE_TXN_WRITE ? 2 : 1;
  }
  bool ensure_stored_table(EngineError& err) override {
    return run("CREATE TABLE IF NOT EXISTS tarn_stored_commands (name TEXT PRIMARY KEY, command TEXT NOT NULL)",
               err);
  }
  bool run(const std::string& app_sql, EngineError& err) override {
    std::string sql = to_engine_text(app_sql);
    int rc = sq().exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      error(rc, err, sql.c_str());
      return false;
    }
    return true;
  }

  // Starts the transaction that a statement needs when autocommit is off.
  bool begin_for(sqlite3_stmt* st, EngineError& err) {
    // Nothing to do when the caller wants autocommit or when a transaction is already open; later
    // statements then join that one.
    if (autocommit_ || !sq().get_autocommit(db_)) return true;
    if (sq().stmt_isexplain(st)) return true;
    const char* sql = sq().sql(st);
    std::string kw = first_keyword(sql ? sql : "");
    // These control transactions themselves, or are left to run outside one: VACUUM, for example,
    // fails inside a transaction, and so does a second BEGIN.
    if (kw == "BEGIN" || kw == "COMMIT" || kw == "END" || kw == "ROLLBACK" || kw == "SAVEPOINT" ||
        kw == "RELEASE" || kw == "PRAGMA" || kw == "VACUUM" || kw == "ATTACH" || kw == "DETACH")
      return true;
    bool writes = !sq().stmt_readonly(st);
    if (!writes && std::strcmp(isolation_.code, "RR") != 0) return true;  // reads see the latest data
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here through
    // busy(), before the statement has read anything. A read under "RR" gets a plain BEGIN, which
    // keeps its later reads on the same snapshot.
    return run(writes ? "BEGIN IMMEDIATE" : "BEGIN", err);
  }

  // sql: the engine's (UTF-8) text; positions go back to the application's.
  void error(int rc, EngineError& err, const char* sql = nullptr) {
    err.code = map_sqlite_error(db_, rc);
    std::string_view text = sql ? sql : "";
    std::string message = sq().errmsg(db_);
    int off = sq().error_offset(db_);
    // The engine gives a negative offset when it knows no place in the text; then the object named
    // in the message is searched for, and -1 is reported if that fails too.
    long pos = off >= 0 ? off : named_object_offset(message, text);
    err.position = pos >= 0 ? static_cast<long>(application_offset(text, static_cast<size_t>(pos))) : -1;
    err.detail = from_engine_text(message);
    // This has to stay last: the ROLLBACK is a call on the same handle and replaces the message
    // and offset read above.
    if (err.code == kErrLockTimeout && rollback_on_timeout_ && !sq().get_autocommit(db_)) {
      sq().exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      err.rolled_back = true;
    }
  }

  // After a failed step: a transaction that was open and is gone was rolled
  // back by the engine.
  void note_rollback(bool had_transaction, EngineError& err) {
    if (had_transaction && sq().get_autocommit(db_)) err.rolled_back = true;
  }

  sqlite3* db() { return db_; }

 private:
  static int busy(void* self, int count) {
    auto* c = static_cast<SqliteConnection*>(self);
    using clock = std::chrono::steady_clock;
    // SQLite passes 0 on the first call for a given lock, which starts the clock for that wait.
    // Returning 0 gives up, so that the statement fails with SQLITE_BUSY; returning 1 tries the
    // lock again.
    if (count == 0) c->busy_since_ = clock::now();
    if (c->waiter_ && !c->waiter_->keep_waiting()) return 0;
    // Zero fails at the first conflict, a positive value limits the wait in seconds, and a
    // negative one waits without limit until the waiter ends it. With 2 seconds and sleeps of 5 ms
    // there are at most about 400 tries.
    if (c->lock_timeout_ == 0) return 0;
    if (c->lock_timeout_ > 0 && clock::now() - c->busy_since_ >= std::chrono::seconds(c->lock_timeout_)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
  }
  static int progress(void* self) {
    auto* c = static_cast<SqliteConnection*>(self);
    // A nonzero result interrupts the running statement, which then fails with SQLITE_INTERRUPT
    // and reaches the caller as kErrCancelled. Without a waiter nothing is interrupted.
    return c->waiter_ && !c->waiter_->keep_waiting() ? 1 : 0;
  }

  sqlite3* db_;
  std::string user_;
  Waiter* waiter_ = nullptr;
  bool autocommit_ = false;
  bool rollback_on_timeout_ = false;
  int lock_timeout_ = 300;
  IsolationLevel isolation_;
  std::chrono::steady_clock::time_point busy_since_{};
};

SqliteStatement::SqliteStatement(SqliteConnection& conn, sqlite3_stmt* st) : conn_(conn), st_(st) {
  row_.st = st_;
  int n = sq().column_count(st_);
  cols_.resize(n);
  row_.size_columns(n);
  for (int i = 0; i < n; ++i) {
    const char* name = sq().column_name(st_, i);
    cols_[i].name = from_engine_text(name ? name : "");
    const char* decl = sq().column_decltype(st_, i);
    // Only a column taken directly from a table has a declared type; for an expression such as
    // count(*) the engine gives null, passed on here as empty text.
    describe_declared_type(decl ? decl : "", cols_[i]);
  }
}

bool SqliteStatement::execute(const std::vector<Value>& binds, EngineError& err) {
  // The reset must come first, as SQLite refuses to bind to a statement that is still being
  // stepped. Clearing sets the parameters to NULL, so no value of an earlier run is left over.
  sq().reset(st_);
  sq().clear_bindings(st_);
  pending_row_ = false;
  done_ = true;
  changes_ = 0;
  int params = sq().bind_parameter_count(st_);
  for (int i = 1; i <= params; ++i) {
    // "?N" binds number N; the position in our list is N - 1.
    const char* name = sq().bind_parameter_name(st_, i);
    size_t at = static_cast<size_t>(i - 1);
    // "?3" gives position 2, the third value in binds. A parameter without a number, such as ":a",
    // takes its place from its index i.
    if (name && name[0] == '?') at = static_cast<size_t>(std::atoi(name + 1) - 1);
    // A parameter with no value in the list is no error; it stays NULL from the clearing above.
    if (at >= binds.size()) continue;
    const Value& v = binds[at];
    int rc = SQLITE_OK;
    switch (v.type) {
      case VType::Null: rc = sq().bind_null(st_, i); break;
      case VType::Int: rc = sq().bind_int64(st_, i, v.i); break;
      case VType::Real: rc = sq().bind_double(st_, i, v.d); break;
      case VType::Text: {
        std::string text = is_ascii(v.s) ? v.s : to_engine_text(v.s);
        // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because text is gone
        // at the end of this case while the step comes later.
        rc = sq().bind_text64(st_, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
      case VType::Blob: rc = sq().bind_blob64(st_, i, v.s.data(), v.s.size(), SQLITE_TRANSIENT); break;
    }
    if (rc != SQLITE_OK) {
      conn_.error(rc, err);
      return false;
    }
  }
  if (!conn_.begin_for(st_, err)) return false;
  // Sampled after begin_for() so that a transaction it has just opened counts too, and before the
  // step, which may end it.
  bool had_tx = !sq().get_autocommit(conn_.db());
  int rc = sq().step(st_);
  if (rc == SQLITE_ROW) {
    // The row is loaded now but only marked as pending. For a result of two rows, execute() steps
    // to the first, next() hands it out without a step, the second next() steps to the other row,
    // and the third returns 1.
    row_.load();
    pending_row_ = true;
    done_ = false;
    return true;
  }
  if (rc == SQLITE_DONE) {
    changes_ = sq().changes64(conn_.db());
    // The statement is finished and done_ is still true, so a following next() returns 1 without
    // stepping; a further step would run the statement again from the start.
    sq().reset(st_);
    return true;
  }
  // The error is read before the reset, while the handle still describes the failed step. The
  // engine's own SQL text is passed so that an offset can be turned into a position.
  conn_.error(rc, err, sq().sql(st_));
  conn_.note_rollback(had_tx, err);
  sq().reset(st_);
  return false;
}

// Returns 0 when a row is ready in row(), 1 at the end and -1 on an error. After 1 or -1 it keeps
// returning 1 until execute() runs again.
int SqliteStatement::next(EngineError& err) {
  if (pending_row_) {
    pending_row_ = false;
    ++changes_;
    return 0;
  }
  if (done_) return 1;
  bool had_tx = !sq().get_autocommit(conn_.db());
  int rc = sq().step(st_);
  if (rc == SQLITE_ROW) {
    row_.load();
    ++changes_;
    return 0;
  }
  done_ = true;
  if (rc == SQLITE_DONE) {
    sq().reset(st_);  // frees the statement's read lock
    return 1;
  }
  conn_.error(rc, err, sq().sql(st_));
  conn_.note_rollback(had_tx, err);
  sq().reset(st_);
  return -1;
}

}  // namespace

std::unique_ptr<Connection> open_sqlite(const ConnectRequest& req, Waiter* waiter, EngineError& err) {
  if (!open_sqlite_library()) {
    err.code = kErrServerUnavailable;
    err.detail = "the SQLite library (libsqlite3.so.0) is not installed";
    return nullptr;
  }
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file is an error and not a new empty database. NOMUTEX
  // leaves out the handle's own locking, so two threads must not use the connection at the same
  // time.
  int rc = sq().open_v2(req.location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // No file handles left is the system's refusal, not a bad file.
    int sys = db ? sq().system_errno(db) : 0;
    bool no_handles = sys == EMFILE || sys == ENFILE;
    err.code = no_handles ? kErrSystemRefused : kErrDbCannotOpen;
    // SQLite usually gives a handle even when opening fails, and the message belongs to it, so it
    // is read before close_v2. If there is no handle, closing null does nothing.
    err.detail = no_handles ? std::strerror(sys) : db ? sq().errmsg(db) : "cannot open";
    sq().close_v2(db);
    return nullptr;
  }
  // map_sqlite_error() depends on this: without extended codes a duplicate key would arrive as
  // plain SQLITE_CONSTRAINT and be reported as kErrConstraint.
  sq().extended_result_codes(db, 1);
  // Another connection's commit may hold the file for a moment while this
  // one opens; the connection's own busy handler takes over afterwards.
  sq().busy_timeout(db, 5000);
  // A file that is not a database shows here.
  rc = sq().exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    err.code = kErrDbCannotOpen;
    err.detail = sq().errmsg(db);
    sq().close_v2(db);
    return nullptr;
  }
  // The login is checked before the journal mode is set, since WAL mode is recorded in the file: a
  // refused user leaves that setting as it was.
  WORD auth = check_sqlite_user(db, req.user, req.password);
  if (auth != kOk) {
    err.code = auth;
    sq().close_v2(db);
    return nullptr;
  }
  // Readers and one writer at a time side by side; a read-only file keeps its mode.
  sq().exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (req.no_recovery) sq().exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  // SQLite keeps this setting per connection and ignores a change inside a transaction, so it is
  // made here, before one can be opened.
  sq().exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
  // From here the connection owns db and closes it; the failing paths above had to close it
  // themselves.
  auto conn = std::make_unique<SqliteConnection>(db, req.user);
  conn->set_waiter(waiter);
  return conn;
}

}  // namespace tarn::dbclient
