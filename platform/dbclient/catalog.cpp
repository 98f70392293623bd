/*
 * Answers a CATALOG command with rows read from the engine's system catalog. compile_catalog
 * checks the command token by token and builds a CatalogStatement from the chosen items, without
 * running a query. Its execute goes through list_tables or list_columns, lays out each result row
 * in the order the items were asked for, and hands the rows to an in-memory statement. next, row
 * and reset forward to that inner statement, so execute has to come before row, while the column
 * descriptions are ready from construction.
 */
#include "platform/dbclient/catalog.h"

#include <cctype>

#include "platform/dbclient/codes.h"
#include "platform/dbclient/column_types.h"

namespace tarn::dbclient {

namespace {

// offset is where the token begins in the command, after skipped white space; a syntax error
// reports it as its position.
struct Token {
  enum Kind { Word, Quoted, Comma, Period, Other, End } kind;
  std::string text;  // upper-cased word, or the identifier without its quotes
  size_t offset;
};

// Keeps a view of the command, so the text must outlive the lexer. Once the text is used up, each
// further next gives End again.
class Lexer {
 public:
  explicit Lexer(std::string_view t) : t_(t) {}
  Token next() {
    while (i_ < t_.size() && (std::isspace(static_cast<unsigned char>(t_[i_])) || t_[i_] == ';')) ++i_;
    // Semicolons were skipped along with white space, so a command that closes with one still
    // reaches End.
    size_t at = i_;
    if (i_ >= t_.size()) return {Token::End, "", at};
    char c = t_[i_];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      std::string w;
      while (i_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[i_])) || t_[i_] == '_'))
        w.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(t_[i_++]))));
      return {Token::Word, w, at};
    }
    if (c == '"') {
      std::string id;
      ++i_;
      for (;;) {
        // An identifier with no closing quote comes back as Other at its opening quote, so a
        // caller that wants Quoted rejects it there.
        if (i_ >= t_.size()) return {Token::Other, "", at};  // not closed
        if (t_[i_] == '"') {
          // A doubled quote stands for one quote in the name: "a""b" gives a"b. The look-ahead is
          // what tells it from the closing quote.
          if (i_ + 1 < t_.size() && t_[i_ + 1] == '"') {
            id.push_back('"');
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        id.push_back(t_[i_++]);
      }
      return {Token::Quoted, id, at};
    }
    ++i_;
    if (c == ',') return {Token::Comma, ",", at};
    if (c == '.') return {Token::Period, ".", at};
    return {Token::Other, std::string(1, c), at};
  }

 private:
  std::string_view t_;
  size_t i_ = 0;
};

enum class List { Tables, Columns };

struct Item {
  const char* name;
  BYTE type;
  int length;
};

// Names must be in upper case, because they are compared with words that the lexer has
// upper-cased.
constexpr Item kTableItems[] = {
    {"TBNAME", kTypeVarchar, 64}, {"CREATOR", kTypeVarchar, 64}, {"TYPE", kTypeChar, 1},
    {"REMARKS", kTypeVarchar, 254}, {"COLCOUNT", kTypeSmallint, 2}};
constexpr Item kColumnItems[] = {
    {"NAME", kTypeVarchar, 64},   {"TBNAME", kTypeVarchar, 64}, {"TBCREATOR", kTypeVarchar, 64},
    {"COLNO", kTypeSmallint, 2},  {"COLTYPE", kTypeChar, 8},    {"LENGTH", kTypeSmallint, 2},
    {"SCALE", kTypeSmallint, 2},  {"NULLS", kTypeChar, 1},      {"REMARKS", kTypeVarchar, 254}};

// One row of a catalog list, by item name.
struct TableRow {
  std::string name, creator, type;
  int columns = 0;
};
struct ColumnRow {
  std::string name, table, creator, type_name;
  int number = 0, length = 0, scale = 0;
  bool nullable = true;
};

// Turns the ?1 markers of the shared SQL into $1 for Postgres. Every question mark is replaced, so
// the SQL given here may use one only as a bind marker.
std::string place(Dialect d, const char* sql) {
  std::string s(sql);
  if (d == Dialect::Postgres)
    for (char& c : s)
      if (c == '?') c = '$';
  return s;
}

// Appends each result row to rows. After a failure rows may already hold the rows read before it.
bool query(Connection& conn, const char* sql, const std::vector<Value>& binds,
           std::vector<std::vector<Value>>& rows, EngineError& err) {
  auto st = conn.prepare(place(conn.dialect(), sql), err);
  if (!st || !st->execute(binds, err)) return false;
  for (;;) {
    int r = st->next(err);
    // next gives 0 for a row and 1 at the end; any other code fails the query.
    if (r == 1) return true;
    if (r != 0) return false;
    rows.emplace_back();
    copy_row(st->row(), st->column_count(), rows.back());
  }
}

std::string text_of(const Value& v) {
  if (v.type == VType::Int) return std::to_string(v.i);
  return v.s;
}

// A table that the engine does not know yields no rows, which is success with nothing added to
// out. On SQLite the creator takes no part in the query and is only copied into the rows.
bool list_columns(Connection& conn, const std::string& creator, const std::string& table,
                  std::vector<ColumnRow>& out, EngineError& err) {
  std::vector<std::vector<Value>> rows;
  bool ok;
  if (conn.dialect() == Dialect::Sqlite) {
    // cid counts from 0, so adding 1 makes the first column number 1, as attnum does on Postgres.
    ok = query(conn, "SELECT cid + 1, name, type, \"notnull\" FROM pragma_table_info(?1) ORDER BY cid",
               {Value::text(table)}, rows, err);
  } else {
    // Positive attnum leaves out system columns, and attisdropped leaves out dropped ones.
    // Postgres does not renumber, so dropping column 2 of 3 leaves COLNO 1 and 3.
    ok = query(conn,
               "SELECT a.attnum, a.attname::text, format_type(a.atttypid, a.atttypmod), "
               "CASE WHEN a.attnotnull THEN 1 ELSE 0 END FROM pg_catalog.pg_attribute a "
               "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
               "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
               "WHERE n.nspname = ?1 AND c.relname = ?2 AND a.attnum > 0 AND NOT a.attisdropped "
               "ORDER BY a.attnum",
               {Value::text(creator), Value::text(table)}, rows, err);
  }
  if (!ok) return false;
  for (auto& r : rows) {
    ColumnRow c;
    c.number = static_cast<int>(r[0].i);
    c.name = text_of(r[1]);
    ColumnDesc d;
    // Both engines give a type as text here, such as "character varying(30)" from format_type,
    // which reads as VARCHAR with length 30.
    describe_declared_type(text_of(r[2]), d);
    c.type_name = column_type_name(d.type);
    // A decimal reports its digits, not its storage size: for DECIMAL(10,2), d.length is 6 but
    // LENGTH shows 10.
    c.length = d.type == kTypeDecimal ? d.precision : d.type == kTypeLong ? 0 : d.length;
    c.scale = d.scale;
    c.nullable = r[3].i == 0;
    c.table = table;
    c.creator = creator;
    out.push_back(std::move(c));
  }
  return true;
}

// With want_count, every table costs one more column query, and a failure in any of them fails the
// whole list.
bool list_tables(Connection& conn, const std::string& user, bool want_count, std::vector<TableRow>& out,
                 EngineError& err) {
  std::vector<std::vector<Value>> rows;
  bool ok;
  if (conn.dialect() == Dialect::Sqlite) {
    // The underscore is a LIKE wildcard, so it is escaped to match only itself. SQLite has no
    // default escape character and needs the ESCAPE clause; Postgres takes the backslash by
    // default, so its query goes without.
    ok = query(conn,
               "SELECT name, '', CASE type WHEN 'view' THEN 'V' ELSE 'T' END FROM sqlite_schema "
               "WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
               "AND name NOT LIKE 'tarn\\_%' ESCAPE '\\' ORDER BY name",
               {}, rows, err);
  } else {
    // Ordinary tables (r) and partitioned tables (p) both show as T, views as V. ORDER BY 2, 1
    // sorts by schema, then by table name.
    ok = query(conn,
               "SELECT c.relname::text, n.nspname::text, CASE c.relkind WHEN 'v' THEN 'V' ELSE 'T' END "
               "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
               "WHERE c.relkind IN ('r', 'v', 'p') AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
               "AND n.nspname NOT LIKE 'pg\\_%' AND c.relname NOT LIKE 'tarn\\_%' ORDER BY 2, 1",
               {}, rows, err);
  }
  if (!ok) return false;
  for (auto& r : rows) {
    TableRow t;
    t.name = text_of(r[0]);
    t.creator = conn.dialect() == Dialect::Sqlite ? embedded_creator(user) : text_of(r[1]);
    t.type = text_of(r[2]);
    if (want_count) {
      std::vector<ColumnRow> cols;
      if (!list_columns(conn, t.creator, t.name, cols, err)) return false;
      t.columns = static_cast<int>(cols.size());
    }
    out.push_back(std::move(t));
  }
  return true;
}

// Holds the connection by reference, so the connection must outlive the statement. The item
// pointers refer to the constant tables above and stay valid.
class CatalogStatement final : public Statement {
 public:
  CatalogStatement(Connection& conn, std::string user, List list, std::vector<const Item*> items,
                   std::string creator, std::string table)
      : conn_(conn), user_(std::move(user)), list_(list), items_(std::move(items)),
        creator_(std::move(creator)), table_(std::move(table)) {
    for (const Item* it : items_) {
      ColumnDesc d;
      d.name = it->name;
      d.type = it->type;
      d.length = it->length;
      cols_.push_back(d);
    }
  }
  int column_count() const override { return static_cast<int>(cols_.size()); }
  const ColumnDesc& column(int i) const override { return cols_[i]; }
  bool returns_rows() const override { return true; }
  bool read_only() const override { return true; }
  // Bind values are ignored. Each execute queries the catalog again and replaces the rows of the
  // one before.
  bool execute(const std::vector<Value>&, EngineError& err) override {
    std::vector<std::vector<Value>> rows;
    if (list_ == List::Tables) {
      bool want_count = false;
      // The count is asked for only when COLCOUNT is selected, which spares the query per table.
      // The string_view makes == compare characters, not pointers.
      for (const Item* it : items_) want_count |= std::string_view(it->name) == "COLCOUNT";
      std::vector<TableRow> tables;
      if (!list_tables(conn_, user_, want_count, tables, err)) return false;
      for (const TableRow& t : tables) {
        std::vector<Value> row;
        for (const Item* it : items_) {
          std::string_view n = it->name;
          // The last branch takes whatever item is left, now only COLCOUNT. An item added to
          // kTableItems needs its own branch, or it would show the column count.
          if (n == "TBNAME") row.push_back(Value::text(t.name));
          else if (n == "CREATOR") row.push_back(Value::text(t.creator));
          else if (n == "TYPE") row.push_back(Value::text(t.type));
          else if (n == "REMARKS") row.push_back(Value::text(""));
          else row.push_back(Value::integer(t.columns));
        }
        rows.push_back(std::move(row));
      }
    } else {
      std::vector<ColumnRow> columns;
      if (!list_columns(conn_, creator_, table_, columns, err)) return false;
      for (const ColumnRow& c : columns) {
        std::vector<Value> row;
        for (const Item* it : items_) {
          std::string_view n = it->name;
          // Here the last branch stands for REMARKS and gives empty text, so a new column item
          // needs a branch above it too.
          if (n == "NAME") row.push_back(Value::text(c.name));
          else if (n == "TBNAME") row.push_back(Value::text(c.table));
          else if (n == "TBCREATOR") row.push_back(Value::text(c.creator));
          else if (n == "COLNO") row.push_back(Value::integer(c.number));
          else if (n == "COLTYPE") row.push_back(Value::text(c.type_name));
          else if (n == "LENGTH") row.push_back(Value::integer(c.length));
          else if (n == "SCALE") row.push_back(Value::integer(c.scale));
          else if (n == "NULLS") row.push_back(Value::text(c.nullable ? "Y" : "N"));
          else row.push_back(Value::text(""));
        }
        rows.push_back(std::move(row));
      }
    }
    inner_ = make_memory_statement(cols_, std::move(rows));
    return inner_->execute({}, err);
  }
  // Before an execute there is no inner statement, and next reports the end of rows. row has no
  // such fallback and needs an inner statement.
  int next(EngineError& err) override { return inner_ ? inner_->next(err) : 1; }
  const RowView& row() const override { return inner_->row(); }
  int64_t rows_affected() const override { return 0; }
  void reset() override {
    if (inner_) inner_->reset();
  }

 private:
  Connection& conn_;
  std::string user_;
  List list_;
  std::vector<const Item*> items_;
  std::string creator_, table_;
  std::vector<ColumnDesc> cols_;
  std::unique_ptr<Statement> inner_;
};

std::unique_ptr<Statement> bad(EngineError& err, size_t offset, const char* what) {
  err.code = kErrBadCatalog;
  err.position = static_cast<long>(offset);
  err.detail = what;
  return nullptr;
}

}  // namespace

// "ann" becomes "ANN"; an empty user name becomes "SYSADM".
std::string embedded_creator(const std::string& user) {
  if (user.empty()) return "SYSADM";
  std::string u;
  for (char c : user) u.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return u;
}

std::unique_ptr<Statement> compile_catalog(Connection& conn, const std::string& user, std::string_view text,
                                           EngineError& err) {
  Lexer lx(text);
  // The first token is dropped unchecked; the caller has to have recognized the command by it.
  Token t = lx.next();  // CATALOG
  t = lx.next();
  List list;
  if (t.kind == Token::Word && t.text == "TABLE") list = List::Tables;
  else if (t.kind == Token::Word && t.text == "COLUMN") list = List::Columns;
  else return bad(err, t.offset, "expected TABLE or COLUMN");
  t = lx.next();
  if (t.kind != Token::Word || t.text != "SELECT") return bad(err, t.offset, "expected SELECT");
  std::vector<const Item*> items;
  // Needs at least one item, and keeps repeats: "NAME, NAME" gives two columns. The loop leaves t
  // on the first token after the list, which the checks below go on from.
  for (;;) {
    t = lx.next();
    if (t.kind != Token::Word) return bad(err, t.offset, "expected a list item");
    const Item* found = nullptr;
    if (list == List::Tables) {
      for (const Item& it : kTableItems)
        if (t.text == it.name) found = &it;
    } else {
      for (const Item& it : kColumnItems)
        if (t.text == it.name) found = &it;
    }
    if (!found) return bad(err, t.offset, "unknown list item");
    items.push_back(found);
    t = lx.next();
    if (t.kind != Token::Comma) break;
  }
  std::string creator, table;
  if (list == List::Columns) {
    if (t.kind != Token::Word || t.text != "FROM") return bad(err, t.offset, "expected FROM");
    Token a = lx.next();
    if (a.kind != Token::Quoted) return bad(err, a.offset, "expected a quoted name");
    // Only the token after the first name shows whether that name was the creator or the table. If
    // it is no period, it already belongs to what follows and is passed on as t.
    Token p = lx.next();
    if (p.kind == Token::Period) {
      Token b = lx.next();
      if (b.kind != Token::Quoted) return bad(err, b.offset, "expected a quoted table name");
      creator = a.text;
      table = b.text;
      t = lx.next();
    } else {
      table = a.text;
      t = p;
    }
    // Applies both when no creator was written and when it was written as an empty quoted name.
    if (creator.empty()) creator = conn.dialect() == Dialect::Sqlite ? embedded_creator(user) : "public";
  }
  // "CATALOG TABLE SELECT TBNAME FROM" ends here with position 28, since the table list takes no
  // FROM.
  if (t.kind != Token::End) return bad(err, t.offset, "unexpected text after the command");
  return std::make_unique<CatalogStatement>(conn, user, list, std::move(items), creator, table);
}

}  // namespace tarn::dbclient
