// What the client needs of a database engine: connections that compile
// statements, statements that execute with position binds and hand out rows.
// The SQLite and PostgreSQL engines implement it; catalog results are
// statements over rows in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbclient/statement_text.h"
#include "platform/kernel/wintypes.h"

namespace tarn::dbclient {

enum class VType { Null, Int, Real, Text, Blob };

struct Value {
  VType type = VType::Null;
  int64_t i = 0;
  double d = 0;
  std::string s;  // Text and Blob bytes

  static Value null() { return {}; }
  static Value integer(int64_t v) { Value x; x.type = VType::Int; x.i = v; return x; }
  static Value real(double v) { Value x; x.type = VType::Real; x.d = v; return x; }
  static Value text(std::string v) { Value x; x.type = VType::Text; x.s = std::move(v); return x; }
  static Value blob(std::string v) { Value x; x.type = VType::Blob; x.s = std::move(v); return x; }
};

// A column as the describe calls report it.
struct ColumnDesc {
  std::string name;
  BYTE type = 5;    // ColumnType 1..10
  int length = 0;   // declared or display length (bytes)
  int precision = 0;
  int scale = 0;
  bool nullable = true;
};

// An engine's failure, in our code, with the offset in the engine's text
// where the engine found it (-1 when it gave none).
struct EngineError {
  WORD code = 0;
  long position = -1;
  bool rolled_back = false;
  std::string detail;  // the engine's own message, never holding a password
};

// The current row of a statement.
class RowView {
 public:
  virtual ~RowView() = default;
  virtual VType type(int col) const = 0;
  virtual int64_t integer(int col) const = 0;
  virtual double real(int col) const = 0;
  // Text or Blob bytes; for numbers their text. Date/time columns and exact
  // decimals come as text.
  virtual std::string_view bytes(int col) const = 0;
};

// A value that a row shows; text and blob bytes are viewed, not owned.
struct Field {
  VType type = VType::Null;
  int64_t i = 0;
  double d = 0;
  std::string_view s;
};

// A row of viewed values (rows in memory, kept rows): valid while what it
// views is.
class FieldRow final : public RowView {
 public:
  std::vector<Field> fields;
  mutable std::vector<std::string> number_text;  // text of numeric values, made on demand
  VType type(int col) const override { return fields[col].type; }
  int64_t integer(int col) const override { return fields[col].i; }
  double real(int col) const override { return fields[col].d; }
  std::string_view bytes(int col) const override;
};

// Copies the row's values.
void copy_row(const RowView& row, int columns, std::vector<Value>& out);

class Statement {
 public:
  virtual ~Statement() = default;
  virtual int column_count() const = 0;
  virtual const ColumnDesc& column(int i) const = 0;  // from 0
  virtual bool returns_rows() const = 0;
  virtual bool read_only() const = 0;
  // Runs with the given binds (index 0 is :1). For a query the rows follow
  // through next().
  virtual bool execute(const std::vector<Value>& binds, EngineError& err) = 0;
  // 0 a row, 1 the end, anything else an error (err filled).
  virtual int next(EngineError& err) = 0;
  virtual const RowView& row() const = 0;
  virtual int64_t rows_affected() const = 0;
  // Ends the current execution (frees locks of a running query).
  virtual void reset() = 0;
};

// Yields while an engine call waits: returns false when the caller asked to
// stop (the call is then broken off with kErrCancelled).
class Waiter {
 public:
  virtual ~Waiter() = default;
  virtual bool keep_waiting() = 0;
  // True once a stop has been asked for in the current call: no new work
  // may start.
  virtual bool stopped() const = 0;
};

struct IsolationLevel {
  char code[3] = "RR";  // RR, CS, RL, RO
};

class Connection {
 public:
  virtual ~Connection() = default;
  virtual Dialect dialect() const = 0;
  virtual DWORD brand() const = 0;
  virtual std::string version() const = 0;
  virtual std::unique_ptr<Statement> prepare(const std::string& sql, EngineError& err) = 0;
  virtual bool commit(EngineError& err) = 0;
  virtual bool rollback(EngineError& err) = 0;
  virtual bool set_isolation(const IsolationLevel& level, EngineError& err) = 0;
  // Seconds; -1 waits for ever, 0 does not wait.
  virtual bool set_lock_timeout(int seconds, EngineError& err) = 0;
  virtual void set_autocommit(bool on) = 0;
  virtual void set_rollback_on_timeout(bool on) = 0;
  // The engine's plan of a statement, lines ended by line feeds.
  virtual bool plan(const std::string& sql, int binds, std::string& out, EngineError& err) = 0;
  // 0 no transaction, 1 a reading transaction, 2 a writing one, 3 a failed one.
  virtual int transaction_state() const = 0;
  // Makes sure a table of stored commands exists.
  virtual bool ensure_stored_table(EngineError& err) = 0;
  // Runs a statement text without binds or rows (engine dialect).
  virtual bool run(const std::string& sql, EngineError& err) = 0;
  virtual void set_waiter(Waiter* w) = 0;
  // The user name the connection runs as.
  virtual std::string user() const = 0;
};

struct ConnectRequest {
  std::string location;  // file path or connection options
  std::string user;
  std::string password;
  bool no_recovery = false;
};

std::unique_ptr<Connection> open_sqlite(const ConnectRequest& req, Waiter* waiter, EngineError& err);
std::unique_ptr<Connection> open_postgres(const ConnectRequest& req, Waiter* waiter, EngineError& err);

// A statement over rows computed in memory (catalog lists).
std::unique_ptr<Statement> make_memory_statement(std::vector<ColumnDesc> columns,
                                                 std::vector<std::vector<Value>> rows);

}  // namespace tarn::dbclient
