// The server engine: PostgreSQL through libpq. Calls are sent asynchronously
// and waited for in a loop that yields; a stop asked for while waiting sends
// a cancel request and waits for the server's answer. Inside a transaction
// every statement runs under a savepoint, so that a failing statement leaves
// the transaction as it was (the server would otherwise refuse everything
// until a rollback); only conflicts and deadlocks roll the transaction back.
#include <poll.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/dbclient/codes.h"
#include "platform/dbclient/column_types.h"
#include "platform/dbclient/engine.h"
#include "platform/dbclient/pq_calls.h"
#include "platform/dbclient/text_encoding.h"

namespace tarn::dbclient {

namespace {

// Type OIDs of the server's built-in types.
enum : Oid {
  kOidBool = 16, kOidBytea = 17, kOidChar = 18, kOidName = 19, kOidInt8 = 20, kOidInt2 = 21, kOidInt4 = 23,
  kOidText = 25, kOidOid = 26, kOidFloat4 = 700, kOidFloat8 = 701, kOidBpchar = 1042, kOidVarchar = 1043,
  kOidDate = 1082, kOidTime = 1083, kOidTimestamp = 1114, kOidTimestamptz = 1184, kOidNumeric = 1700,
};

// `mod` is the server's type modifier, -1 when the column was declared without a length or
// precision; otherwise it is the declared size plus 4. PostgreSQL's numeric packs the precision in
// the high 16 bits and the scale in the low 16.
void describe_oid(Oid type, int mod, ColumnDesc& d) {
  d.precision = d.scale = 0;
  switch (type) {
    case kOidInt2: case kOidBool: d.type = kTypeSmallint; d.length = 2; return;
    case kOidInt4: case kOidOid: d.type = kTypeInteger; d.length = 4; return;
    case kOidInt8: d.type = kTypeDecimal; d.length = 8; d.precision = 19; return;
    case kOidFloat4: case kOidFloat8: d.type = kTypeFloat; d.length = 8; return;
    case kOidNumeric:
      // For numeric(10,2) mod is 655366: less 4 that is 10 * 65536 + 2, so precision 10, scale 2
      // and length (10 + 2) / 2 = 6. A plain numeric has no fixed scale and is described as a
      // float.
      if (mod >= 4) {
        d.type = kTypeDecimal;
        d.precision = ((mod - 4) >> 16) & 0xFFFF;
        d.scale = (mod - 4) & 0xFFFF;
        d.length = (d.precision + 2) / 2;
      } else {
        d.type = kTypeFloat;
        d.length = 8;
      }
      return;
    case kOidChar: d.type = kTypeChar; d.length = 1; return;
    case kOidBpchar:
    case kOidVarchar: {
      // Without a length, or longer than a byte can tell: a long column.
      int n = mod >= 4 ? mod - 4 : -1;
      if (n < 0 || n > 254) {
        d.type = kTypeLong;
        d.length = 0;
        return;
      }
      // varchar(20) arrives with mod 24 and gets length 20 here, while varchar(255) has already
      // been made a long column above.
      d.type = type == kOidBpchar ? kTypeChar : kTypeVarchar;
      d.length = n;
      return;
    }
    case kOidName: d.type = kTypeVarchar; d.length = 63; return;
    case kOidText: case kOidBytea: d.type = kTypeLong; d.length = 0; return;
    case kOidDate: d.type = kTypeDate; d.length = 10; return;
    case kOidTime: d.type = kTypeTime; d.length = 15; return;
    case kOidTimestamp: case kOidTimestamptz: d.type = kTypeTimestamp; d.length = 26; return;
  }
  // Types without a case, such as uuid or interval, are read as text and described as the widest
  // varchar.
  d.type = kTypeVarchar;
  d.length = 254;
}

// Exact states are tested before their two-character class, so the order matters: 23505 must be
// caught before the general 23, and 42P07 before the closing 42 test, which turns the remaining
// states of that class into a syntax error. A null state, as when an error did not come from the
// server, gives the general engine error.
WORD map_sqlstate(const char* state) {
  if (!state) return kErrEngine;
  std::string s(state);
  if (s == "42601") return kErrSyntax;
  if (s == "42P01") return kErrNoSuchTable;
  if (s == "42703") return kErrNoSuchColumn;
  if (s == "23505") return kErrUniqueViolation;
  if (s.compare(0, 2, "23") == 0) return kErrConstraint;
  if (s == "42501") return kErrPermission;
  if (s == "42804" || s == "42883" || s == "22P02" || s == "42846" || s == "22007" || s == "22008")
    return kErrTypeMismatch;
  if (s == "25006") return kErrReadOnly;
  if (s == "55P03") return kErrLockTimeout;
  if (s == "40P01") return kErrDeadlock;
  if (s == "40001") return kErrConflict;
  if (s == "57014") return kErrCancelled;
  if (s == "22001") return kErrValueTooLong;
  if (s == "22012" || s == "22003") return kErrArithmetic;
  if (s == "42P07" || s == "42710") return kErrObjectExists;
  if (s.compare(0, 2, "08") == 0) return kErrServerUnavailable;
  if (s.compare(0, 2, "53") == 0 || s.compare(0, 2, "58") == 0) return kErrIo;
  if (s.compare(0, 2, "42") == 0) return kErrSyntax;
  return kErrEngine;
}

// libpq prints server notices to stderr unless a processor is set; this one drops them.
void quiet_notice(void*, const char*) {}

class PgConnection;

// A view of one row of a result in text format: each call parses the server's text again, and only
// unescaped or converted bytes are kept. The statement owns `res` and sets `row`; the views handed
// out do not outlive the result.
class PgRow final : public RowView {
 public:
  PGresult* res = nullptr;
  int row = 0;
  std::vector<Oid> types;
  // Columns made on demand (bytea unescaped, text converted), for one row.
  mutable std::vector<std::string> unescaped;
  // For each column, the row number its entry in `unescaped` was made for, or -1 for none.
  mutable std::vector<int> unescaped_row;

  // The null test comes first because libpq returns an empty string for a NULL value. Numeric,
  // date and time columns have no case and come out as Text, so a numeric keeps all its digits
  // instead of passing through a double.
  VType type(int col) const override {
    if (pq().getisnull(res, row, col)) return VType::Null;
    switch (types[col]) {
      case kOidInt2: case kOidInt4: case kOidInt8: case kOidOid: case kOidBool: return VType::Int;
      case kOidFloat4: case kOidFloat8: return VType::Real;
      case kOidBytea: return VType::Blob;
    }
    return VType::Text;
  }
  // The server writes a boolean as t or f, which strtoll would read as 0 in both cases.
  int64_t integer(int col) const override {
    const char* v = pq().getvalue(res, row, col);
    if (types[col] == kOidBool) return v[0] == 't' ? 1 : 0;
    return std::strtoll(v, nullptr, 10);
  }
  double real(int col) const override { return std::strtod(pq().getvalue(res, row, col), nullptr); }
  std::string_view bytes(int col) const override {
    if (types[col] == kOidBytea) {
      return converted(col, [&] {
        size_t n = 0;
        unsigned char* p =
            pq().unescapeBytea(reinterpret_cast<const unsigned char*>(pq().getvalue(res, row, col)), &n);
        // unescapeBytea returns null when it runs out of memory, which becomes an empty value
        // here. The buffer belongs to libpq and must be released with its own freemem, after the
        // bytes have been copied.
        std::string bytes(p ? reinterpret_cast<const char*>(p) : "", p ? n : 0);
        pq().freemem(p);
        return bytes;
      });
    }
    if (types[col] == kOidBool) return pq().getvalue(res, row, col)[0] == 't' ? "1" : "0";
    std::string_view raw(pq().getvalue(res, row, col), pq().getlength(res, row, col));
    // ASCII text is the same in both encodings, so the view can point straight into the result
    // without a copy.
    if (is_ascii(raw)) return raw;
    return converted(col, [&] { return from_engine_text(raw); });
  }

 private:
  // The column's bytes made once per row.
  template <typename Make>
  std::string_view converted(int col, Make make) const {
    // Both lists are sized for all columns together, so that making a second column does not move
    // the strings that views of the first point to. A view of a converted column lasts until the
    // same column is made for another row.
    if (unescaped.size() < types.size()) {
      unescaped.resize(types.size());
      unescaped_row.assign(types.size(), -1);
    }
    if (unescaped_row[col] != row) {
      unescaped[col] = make();
      unescaped_row[col] = row;
    }
    return unescaped[col];
  }
};

// A statement prepared on the server under `name_`. It holds a reference to its connection and
// uses it in its destructor, so it must be destroyed before the connection. execute fetches the
// whole result into `row_.res`, and next only steps through it.
class PgStatement final : public Statement {
 public:
  PgStatement(PgConnection& conn, std::string name, PGresult* desc, bool reads);
  ~PgStatement() override;
  int column_count() const override { return static_cast<int>(cols_.size()); }
  const ColumnDesc& column(int i) const override { return cols_[i]; }
  bool returns_rows() const override { return !cols_.empty(); }
  bool read_only() const override { return reads_; }
  bool execute(const std::vector<Value>& binds, EngineError& err) override;
  // Without a result, that is before execute, after reset or after a command that returns no rows,
  // this reports the end at once.
  int next(EngineError&) override {
    if (!row_.res || next_ >= pq().ntuples(row_.res)) return 1;
    row_.row = next_++;
    return 0;
  }
  const RowView& row() const override { return row_; }
  int64_t rows_affected() const override { return changes_; }
  // Frees the client's result only; the prepared statement stays on the server and can be executed
  // again.
  void reset() override {
    if (row_.res) pq().clear(row_.res);
    row_.res = nullptr;
    next_ = 0;
  }

 private:
  PgConnection& conn_;
  std::string name_;
  std::vector<Oid> param_types_;
  std::vector<ColumnDesc> cols_;
  PgRow row_;
  int next_ = 0;
  int64_t changes_ = 0;
  // Decided when the statement is prepared; execute passes its opposite to before_statement as
  // `writes`.
  bool reads_;
};

// Owns the libpq connection and follows its transaction. The state is asked from libpq each time,
// and only what libpq cannot tell is kept here: whether the savepoint exists and whether a writing
// statement was started. Statements go through before_statement, a send, wait_result and, on
// failure, after_failure, in that order.
class PgConnection final : public Connection {
 public:
  PgConnection(PGconn* conn, std::string user) : conn_(conn), user_(std::move(user)) {
    pq().setNoticeProcessor(conn_, &quiet_notice, nullptr);
    static int serial = 0;
    id_ = ++serial;
  }
  ~PgConnection() override {
    // The disconnect keeps the connection's work.
    if (pq().transactionStatus(conn_) == PQTRANS_INTRANS) {
      EngineError err;
      run("COMMIT", err);
    }
    pq().finish(conn_);
  }
  Dialect dialect() const override { return Dialect::Postgres; }
  DWORD brand() const override { return kBrandServer; }
  std::string version() const override {
    const char* v = pq().parameterStatus(conn_, "server_version");
    return std::string("PostgreSQL ") + (v ? v : "");
  }
  std::string user() const override { return user_; }
  void set_waiter(Waiter* w) override { waiter_ = w; }
  void set_autocommit(bool on) override { autocommit_ = on; }
  void set_rollback_on_timeout(bool on) override { rollback_on_timeout_ = on; }

  std::unique_ptr<Statement> prepare(const std::string& sql, EngineError& err) override {
    // The third statement of connection 1 is called tarn_1_3. The counter only grows, so a name is
    // not used again while an earlier statement still holds it.
    std::string name = "tarn_" + std::to_string(id_) + "_" + std::to_string(++statements_);
    if (!prepare_under_savepoint(name, sql, err)) return nullptr;
    // A stop can come while the prepare is being answered and still let it succeed. The name is
    // then given back, since no PgStatement will exist to do it.
    if (cancelled(err)) {
      EngineError ignored;
      run("DEALLOCATE " + name, ignored);
      return nullptr;
    }
    // The description supplies the parameter types and columns before the statement has run. The
    // PgStatement takes over the result and frees it.
    if (!pq().sendDescribePrepared(conn_, name.c_str())) return lost(err);
    PGresult* desc = wait_result(err);
    if (!desc) return nullptr;
    std::string kw = first_keyword(sql);
    bool reads = kw == "SELECT" || kw == "EXPLAIN" || kw == "WITH" || kw == "VALUES" || kw == "SHOW";
    return std::make_unique<PgStatement>(*this, name, desc, reads);
  }

  bool commit(EngineError& err) override {
    // The savepoint ends with its transaction. Were the flag left set, the next statement could
    // try to release a savepoint that does not exist.
    sp_open_ = false;
    wrote_ = false;
    if (pq().transactionStatus(conn_) == PQTRANS_IDLE) return true;
    return run("COMMIT", err);
  }
  bool rollback(EngineError& err) override {
    sp_open_ = false;
    wrote_ = false;
    if (pq().transactionStatus(conn_) == PQTRANS_IDLE) return true;
    return run("ROLLBACK", err);
  }
  // Session characteristics apply to transactions that begin later, not to one already open. Codes
  // other than RR and RO get read committed with writing allowed.
  bool set_isolation(const IsolationLevel& level, EngineError& err) override {
    const char* sql = "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED, READ WRITE";
    if (std::strcmp(level.code, "RR") == 0)
      sql = "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ WRITE";
    else if (std::strcmp(level.code, "RO") == 0)
      sql = "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED, READ ONLY";
    return run(sql, err);
  }
  bool set_lock_timeout(int seconds, EngineError& err) override {
    // For the server 0 means no limit, so a negative value maps to it, and a wait of 0 seconds
    // becomes the shortest limit, 1 ms. 300 gives '300s'.
    std::string v = seconds < 0 ? "0" : seconds == 0 ? "'1ms'" : "'" + std::to_string(seconds) + "s'";
    return run("SET lock_timeout = " + v, err);
  }
  // The generic plan, which does not depend on bind values: EXPLAIN EXECUTE
  // of the prepared statement with NULL binds under a forced generic plan.
  bool plan(const std::string& sql, int binds, std::string& out, EngineError& err) override {
    // The plan's name is the same at each call, so it must be deallocated at the end or the next
    // prepare would fail as a duplicate.
    std::string name = "tarn_" + std::to_string(id_) + "_plan";
    if (!prepare_under_savepoint(name, sql, err)) {
      err.position = -1;
      return false;
    }
    std::string call = "EXPLAIN EXECUTE " + name;
    // Two binds give "EXPLAIN EXECUTE tarn_1_plan(NULL, NULL)"; with none, no parentheses are
    // written.
    for (int i = 0; i < binds; ++i) call += i == 0 ? "(NULL" : ", NULL";
    if (binds) call += ")";
    EngineError ignored;
    bool ok = run("SET plan_cache_mode = force_generic_plan", err);
    std::unique_ptr<Statement> st;
    if (ok) st = prepare(call, err);
    ok = ok && st && st->execute({}, err);
    out.clear();
    while (ok && st->next(err) == 0) {
      out.append(st->row().bytes(0));
      out.push_back('\n');
    }
    // The statement goes first, which frees its result and its server name. The setting is
    // restored even after a failure, since it would otherwise steer the plans of later statements.
    // These steps use `ignored` so that they do not overwrite the error being returned.
    st.reset();
    run("RESET plan_cache_mode", ignored);
    run("DEALLOCATE " + name, ignored);
    err.position = -1;
    return ok;
  }
  // 0 is no open transaction, 1 an open one, 2 one in which a writing statement was started, 3 one
  // that failed and awaits a rollback. While a command is running or the connection is bad, the
  // answer is 0.
  int transaction_state() const override {
    switch (pq().transactionStatus(conn_)) {
      case PQTRANS_INTRANS: return wrote_ ? 2 : 1;
      case PQTRANS_INERROR: return 3;
      default: return 0;
    }
  }
  // Goes through prepare and execute, not run, so it follows the transaction rules: with
  // autocommit off, the new table becomes part of the open transaction.
  bool ensure_stored_table(EngineError& err) override {
    auto st = prepare("CREATE TABLE IF NOT EXISTS tarn_stored_commands (name TEXT PRIMARY KEY, command TEXT NOT NULL)",
                      err);
    return st && st->execute({}, err);
  }
  // Sends text without parameters, which may hold several commands separated by semicolons;
  // success means that none of them failed. It sets no savepoint itself, which is why
  // before_statement can call it.
  bool run(const std::string& sql, EngineError& err) override {
    if (!pq().sendQuery(conn_, to_engine_text(sql).c_str())) {
      lost(err);
      return false;
    }
    PGresult* r = wait_result(err);
    if (!r) return false;
    pq().clear(r);
    return true;
  }

  // Before a statement runs: a transaction when autocommit is off, and a
  // savepoint inside it.
  bool before_statement(bool writes, EngineError& err) {
    PGTransactionStatusType ts = pq().transactionStatus(conn_);
    // A transaction may have ended through a COMMIT or ROLLBACK sent as an ordinary statement, and
    // its savepoint with it.
    if (ts == PQTRANS_IDLE) sp_open_ = false;
    if (autocommit_ && ts == PQTRANS_IDLE) return true;
    std::string sql;
    if (ts == PQTRANS_IDLE) sql = "BEGIN; ";
    // Releasing the previous savepoint keeps that statement's work and leaves one savepoint at a
    // time; otherwise they would pile up under the same name. All steps go in one message, for
    // example "BEGIN; SAVEPOINT tarn_sp" for the first statement.
    if (sp_open_) sql += "RELEASE SAVEPOINT tarn_sp; ";
    sql += "SAVEPOINT tarn_sp";
    if (!run(sql, err)) return false;
    sp_open_ = true;
    // Set before the statement runs and kept when it fails, because earlier statements of the
    // transaction may have written.
    if (writes) wrote_ = true;
    return true;
  }

  // After a failed statement: back to the savepoint, or the whole
  // transaction for conflicts, deadlocks and (when asked) lock time-outs.
  void after_failure(EngineError& err) {
    // Outside a transaction the server has already undone the failed statement, so there is
    // nothing to do.
    if (pq().transactionStatus(conn_) != PQTRANS_INERROR) return;
    bool whole = err.code == kErrDeadlock || err.code == kErrConflict ||
                 (err.code == kErrLockTimeout && rollback_on_timeout_) || !sp_open_;
    EngineError ignored;
    // Rolling back to a savepoint keeps it in place, so `sp_open_` stays true and the next
    // statement releases it. If this step fails too, the whole transaction is rolled back.
    if (!whole && run("ROLLBACK TO SAVEPOINT tarn_sp", ignored)) return;
    run("ROLLBACK", ignored);
    sp_open_ = false;
    wrote_ = false;
    err.rolled_back = true;
  }

  // Waits for the answer to what was sent, yielding meanwhile; the last
  // result, or null with err filled.
  PGresult* wait_result(EngineError& err) {
    bool cancelled = false;
    for (;;) {
      if (!pq().consumeInput(conn_)) return lost(err);
      if (!pq().isBusy(conn_)) break;
      pollfd p{pq().socket(conn_), POLLIN, 0};
      // Waits at most 20 ms at a time, so the waiter gets its turn even when the server sends
      // nothing.
      poll(&p, 1, 20);
      // The cancel is sent once. The loop then goes on, because the server still answers the
      // command, either with an error or, if it had already finished, with its normal result.
      if (!cancelled && waiter_ && !waiter_->keep_waiting()) {
        cancelled = true;
        if (PGcancel* c = pq().getCancel(conn_)) {
          char buf[256];
          pq().cancel(c, buf, sizeof buf);
          pq().freeCancel(c);
        }
      }
    }
    PGresult* keep = nullptr;
    PGresult* failed = nullptr;
    bool copied = false;
    while (PGresult* r = pq().getResult(conn_)) {
      ExecStatusType s = pq().resultStatus(r);
      // COPY would hold the connection in its own protocol: end it at once.
      if (s == PGRES_COPY_IN || s == PGRES_COPY_OUT || s == PGRES_COPY_BOTH) {
        pq().clear(r);
        copied = true;
        if (s == PGRES_COPY_OUT) {
          char* row = nullptr;
          while (pq().getCopyData(conn_, &row, 0) > 0) pq().freemem(row);
        } else {
          pq().putCopyEnd(conn_, "COPY is not supported by the client");
        }
        continue;
      }
      if (s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE || s == PGRES_NONFATAL_ERROR) {
        // The first error is kept, as later ones may only follow from it; a failure anywhere
        // outweighs the results of commands that succeeded.
        if (s != PGRES_NONFATAL_ERROR && !failed) {
          failed = r;
          continue;
        }
        pq().clear(r);
        continue;
      }
      if (keep) pq().clear(keep);
      keep = r;
    }
    if (copied && !failed) {
      if (keep) pq().clear(keep);
      err.code = kErrNotSupported;
      err.detail = "COPY is not supported by the client";
      err.position = -1;
      return nullptr;
    }
    if (failed) {
      if (keep) pq().clear(keep);
      error_from(failed, err);
      pq().clear(failed);
      // After a cancel request, whatever error comes back is reported as the stop the caller asked
      // for.
      if (cancelled && err.code != kErrCancelled) err.code = kErrCancelled;
      return nullptr;
    }
    if (!keep) return lost(err);
    return keep;
  }

  void error_from(PGresult* r, EngineError& err) {
    err.code = map_sqlstate(pq().resultErrorField(r, PG_DIAG_SQLSTATE));
    const char* msg = pq().resultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    err.detail = from_engine_text(msg ? msg : pq().errorMessage(conn_));
    const char* pos = pq().resultErrorField(r, PG_DIAG_STATEMENT_POSITION);
    // The server counts from 1 and callers from 0: position 8 becomes 7. An error without a
    // position gives -1.
    err.position = pos ? std::atol(pos) - 1 : -1;
  }

  // A stop asked for while an earlier step waited ends the call before the
  // next step is sent.
  bool cancelled(EngineError& err) {
    if (!waiter_ || !waiter_->stopped()) return false;
    err.code = kErrCancelled;
    err.detail.clear();
    return true;
  }

  // Returns a null pointer constant so that callers returning either a PGresult or a unique_ptr
  // can write `return lost(err)`.
  std::nullptr_t lost(EngineError& err) {
    err.code = kErrServerUnavailable;
    err.detail = from_engine_text(pq().errorMessage(conn_));
    return nullptr;
  }

  PGconn* conn() { return conn_; }

 private:
  // Outside a transaction no savepoint is set, so preparing alone does not open a transaction even
  // with autocommit off.
  bool prepare_under_savepoint(const std::string& name, const std::string& sql, EngineError& err) {
    // Parse errors inside a transaction abort it too.
    bool in_tx = pq().transactionStatus(conn_) == PQTRANS_INTRANS;
    if (in_tx && !before_statement(false, err)) return false;
    // The server counts error positions in characters, which are the
    // application's bytes.
    if (!pq().sendPrepare(conn_, name.c_str(), to_engine_text(sql).c_str(), 0, nullptr)) {
      lost(err);
      return false;
    }
    PGresult* r = wait_result(err);
    if (!r) {
      after_failure(err);
      return false;
    }
    pq().clear(r);
    return true;
  }

  PGconn* conn_;
  std::string user_;
  // Not owned; it is called during waits, so it must live until it is replaced or the connection
  // is gone.
  Waiter* waiter_ = nullptr;
  bool autocommit_ = false;
  bool rollback_on_timeout_ = false;
  // True while the savepoint tarn_sp exists in the open transaction.
  bool sp_open_ = false;
  bool wrote_ = false;
  int id_ = 0;
  int statements_ = 0;
};

// Takes ownership of `desc` and clears it once everything needed has been copied out.
PgStatement::PgStatement(PgConnection& conn, std::string name, PGresult* desc, bool reads)
    : conn_(conn), name_(std::move(name)), reads_(reads) {
  int np = pq().nparams(desc);
  for (int i = 0; i < np; ++i) param_types_.push_back(pq().paramtype(desc, i));
  int nf = pq().nfields(desc);
  cols_.resize(nf);
  for (int i = 0; i < nf; ++i) {
    cols_[i].name = from_engine_text(pq().fname(desc, i));
    describe_oid(pq().ftype(desc, i), pq().fmod(desc, i), cols_[i]);
    row_.types.push_back(pq().ftype(desc, i));
  }
  pq().clear(desc);
}

PgStatement::~PgStatement() {
  reset();
  // In a failed transaction the server refuses every command but a rollback, so DEALLOCATE would
  // only fail.
  if (pq().transactionStatus(conn_.conn()) == PQTRANS_INERROR) return;
  EngineError ignored;
  conn_.run("DEALLOCATE " + name_, ignored);
}

bool PgStatement::execute(const std::vector<Value>& binds, EngineError& err) {
  reset();
  changes_ = 0;
  size_t n = param_types_.size();
  std::vector<std::string> text(n);
  // A null pointer is how libpq is told NULL, so a Null bind and a parameter without a bind are
  // both left as they start. Binds beyond the statement's parameters are ignored.
  std::vector<const char*> values(n, nullptr);
  std::vector<int> lengths(n, 0), formats(n, 0);
  for (size_t i = 0; i < n && i < binds.size(); ++i) {
    const Value& v = binds[i];
    switch (v.type) {
      case VType::Null: continue;
      case VType::Int: text[i] = std::to_string(v.i); break;
      case VType::Real: {
        // The shortest text that reads back as the same double: 0.1, not
        // 0.10000000000000001, which a numeric column would keep as it is.
        char buf[40];
        auto res = std::to_chars(buf, buf + sizeof buf, v.d);
        text[i].assign(buf, res.ptr);
        break;
      }
      case VType::Text:
      case VType::Blob:
        // A bytea parameter takes the bytes as they are; text goes as UTF-8.
        if (param_types_[i] == kOidBytea) {
          text[i] = v.s;
          formats[i] = 1;
        } else {
          text[i] = v.type == VType::Text ? to_engine_text(v.s) : v.s;
        }
        break;
    }
    // The pointers stay good until the send because `text` got its full size at the start and each
    // string is final by now.
    values[i] = text[i].c_str();
    lengths[i] = static_cast<int>(text[i].size());
  }
  // The savepoint comes first, then the test for a stop that arrived while it was being set, so
  // that the statement itself is not sent after a stop.
  if (!conn_.before_statement(!reads_, err) || conn_.cancelled(err)) return false;
  if (!pq().sendQueryPrepared(conn_.conn(), name_.c_str(), static_cast<int>(n), values.data(), lengths.data(),
                           formats.data(), 0)) {
    conn_.lost(err);
    return false;
  }
  PGresult* r = conn_.wait_result(err);
  if (!r) {
    conn_.after_failure(err);
    return false;
  }
  if (pq().resultStatus(r) == PGRES_TUPLES_OK && !cols_.empty()) {
    row_.res = r;
    // Row numbers start at 0 again with each result; without this, row 0 could show a converted
    // value left from the previous execution.
    row_.unescaped_row.assign(row_.types.size(), -1);
    next_ = 0;
    return true;
  }
  // libpq gives an empty string for commands that have no row count, such as CREATE TABLE, which
  // counts as 0 here.
  const char* t = pq().cmdTuples(r);
  changes_ = t && *t ? std::atoll(t) : 0;
  pq().clear(r);
  return true;
}

// Fills `out` with the options that have a value. A password makes the result false but does not
// end the loop early, because the parsed options must still be freed.
bool parse_options(const std::string& location, std::vector<std::pair<std::string, std::string>>& out) {
  char* errmsg = nullptr;
  PQconninfoOption* opts = pq().conninfoParse(location.c_str(), &errmsg);
  if (!opts) {
    pq().freemem(errmsg);
    return false;
  }
  bool ok = true;
  for (PQconninfoOption* o = opts; o->keyword; ++o) {
    if (!o->val || !*o->val) continue;
    // Passwords do not belong in the settings file.
    if (std::strcmp(o->keyword, "password") == 0) ok = false;
    out.emplace_back(o->keyword, o->val);
  }
  pq().conninfoFree(opts);
  return ok;
}

// The connect's refusal in our codes. The server's messages name the user
// and the database, never the password.
WORD connect_failure(PGconn* conn, const std::string& password, std::string& detail) {
  detail = from_engine_text(pq().errorMessage(conn));
  if (!password.empty())
    for (size_t at; (at = detail.find(password)) != std::string::npos;) detail.replace(at, password.size(), "***");
  while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
  if (detail.find("password authentication failed") != std::string::npos ||
      detail.find("no password supplied") != std::string::npos || pq().connectionNeedsPassword(conn))
    return kErrInvalidPassword;
  if (detail.find("role") != std::string::npos && detail.find("does not exist") != std::string::npos)
    return kErrInvalidUser;
  if (detail.find("database") != std::string::npos && detail.find("does not exist") != std::string::npos)
    return kErrDbNotFound;
  return kErrServerUnavailable;
}

}  // namespace

std::unique_ptr<Connection> open_postgres(const ConnectRequest& req, Waiter* waiter, EngineError& err) {
  if (!open_pq()) {
    err.code = kErrServerUnavailable;
    err.detail = "the PostgreSQL client library (libpq.so.5) is not installed";
    return nullptr;
  }
  std::vector<std::pair<std::string, std::string>> opts;
  if (!parse_options(req.location, opts)) {
    err.code = kErrBadSettingsEntry;
    err.detail = "the settings entry's connection options cannot be used";
    return nullptr;
  }
  // The statement scanner reads '...' as a standard string: a backslash is a
  // character like any other.
  std::string options = "-c DateStyle=ISO,MDY -c standard_conforming_strings=on";
  bool has_timeout = false;
  std::vector<const char*> keys, values;
  for (auto& [k, v] : opts) {
    if (k == "options") {
      // Joined into one string, because libpq lets a later value for the same keyword replace an
      // earlier one.
      options += " " + v;
      continue;
    }
    if (k == "connect_timeout") has_timeout = true;
    // The encoding is fixed to UTF8 below, since the text conversions rely on it, and the user is
    // chosen there as well: the request's name wins over the entry's.
    if (k == "client_encoding" || k == "user") continue;
    keys.push_back(k.c_str());
    values.push_back(v.c_str());
  }
  // The connect text's user and password go as separate values, never into
  // an option string.
  std::string user = req.user;
  // A deque does not move its elements when it grows at the end, so the pointers already stored in
  // `values` stay valid. In a vector, short strings would move with their characters.
  std::deque<std::string> kept;  // the values outlive the connect
  auto add = [&](const char* k, const std::string& v) {
    if (v.empty()) return;
    keys.push_back(k);
    values.push_back(kept.emplace_back(v).c_str());
  };
  for (auto& [k, v] : opts)
    if (k == "user" && user.empty()) user = v;
  add("user", user);
  add("password", req.password);
  add("client_encoding", "UTF8");
  add("options", options);
  add("fallback_application_name", "tarnwick");
  if (!has_timeout) add("connect_timeout", "10");
  // Both lists must stay in step and end with a null, which is how libpq finds their end.
  keys.push_back(nullptr);
  values.push_back(nullptr);

  PGconn* conn = pq().connectStartParams(keys.data(), values.data(), 0);
  if (!conn) {
    err.code = kErrServerUnavailable;
    return nullptr;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // libpq asks callers to begin as if the last poll had wanted to write.
  PostgresPollingStatusType st = PGRES_POLLING_WRITING;
  while (pq().status(conn) != CONNECTION_BAD && st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
    pollfd p{pq().socket(conn), static_cast<short>(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    int ready = p.fd >= 0 ? poll(&p, 1, 20) : 0;
    if (waiter && !waiter->keep_waiting()) {
      pq().finish(conn);
      err.code = kErrCancelled;
      return nullptr;
    }
    if (std::chrono::steady_clock::now() > deadline) break;
    // connectPoll is called only when the socket is ready, as it could block otherwise, or when
    // there is no socket to wait on.
    if (ready > 0 || p.fd < 0) st = pq().connectPoll(conn);
  }
  if (pq().status(conn) != CONNECTION_OK) {
    err.code = connect_failure(conn, req.password, err.detail);
    pq().finish(conn);
    return nullptr;
  }
  // From here the PgConnection owns `conn`, so the failing return below closes it through the
  // destructor.
  auto c = std::make_unique<PgConnection>(conn, user);
  c->set_waiter(waiter);
  EngineError setup;
  IsolationLevel rr;
  if (!c->set_isolation(rr, setup) || !c->set_lock_timeout(300, setup)) {
    err = setup;
    return nullptr;
  }
  return c;
}

}  // namespace tarn::dbclient
