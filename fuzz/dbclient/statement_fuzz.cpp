// Texts from outside: statements (the bind and date-word rewriting by each
// engine's literal syntax, with its position map; the text conversion), connect texts, settings files, and catalog commands run
// against an in-memory database; rows of the bytes' values kept as a result
// set keeps them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dbclient/catalog.h"
#include "platform/dbclient/connect_text.h"
#include "platform/dbclient/db_settings.h"
#include "platform/dbclient/engine.h"
#include "platform/dbclient/kept_rows.h"
#include "platform/dbclient/statement_text.h"
#include "platform/dbclient/text_encoding.h"

using namespace tarn::dbclient;

namespace {

Connection* memory_db() {
  static std::unique_ptr<Connection> conn = [] {
    EngineError err;
    ConnectRequest req;
    req.location = ":memory:";
    auto c = open_sqlite(req, nullptr, err);
    if (!c) std::abort();
    c->run("CREATE TABLE customer (id INTEGER, name VARCHAR(20)); CREATE TABLE \"q\"\"t\" (x)", err);
    return c;
  }();
  return conn.get();
}

void check_rewrite(std::string_view text, Dialect d) {
  EngineText e = rewrite_statement(text, d);
  if (e.highest_bind < 0) std::abort();
  if (e.foreign_marker >= static_cast<long>(text.size())) std::abort();
  for (const EngineText::BindUse& b : e.binds)
    if (b.offset >= text.size() || text[b.offset] != ':' || b.number > e.highest_bind) std::abort();
  // A literal or comment ends inside the text, after its start.
  for (size_t i = 0; i < text.size(); ++i) {
    size_t end = skip_literal(text, i, d, i > 0 && is_word_char(text[i - 1]));
    if (end < i || end > text.size()) std::abort();
  }
  for (size_t i = 0; i <= e.sql.size() + 1; ++i)
    if (e.map.to_source(i) > text.size()) std::abort();
  // Copied pieces map offset by offset onto the same text, but for the
  // colons of binds, which became the engine's placeholder.
  for (const auto& p : e.map.pieces()) {
    if (p.out + p.out_len > e.sql.size() || p.in + p.in_len > text.size()) std::abort();
    if (p.out_len != p.in_len) continue;
    for (size_t k = 0; k < p.out_len; ++k) {
      char o = e.sql[p.out + k], i = text[p.in + k];
      if (o != i && !(i == ':' && (o == '?' || o == '$'))) std::abort();
    }
  }
}

bool same(const Field& f, const Value& v) {
  if (f.type != v.type) return false;
  switch (v.type) {
    case VType::Int: return f.i == v.i;
    case VType::Real: return std::memcmp(&f.d, &v.d, sizeof f.d) == 0;
    case VType::Text:
    case VType::Blob: return f.s == v.s;
    case VType::Null: return true;
  }
  return false;
}

// Rows of the bytes' values kept, then read back in several orders as
// they were.
void check_kept_rows(const uint8_t* data, size_t size) {
  if (size < 2) return;
  size_t at = 0;
  auto byte = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  int columns = byte() % 8;
  std::vector<std::vector<Value>> rows;
  size_t large = 0;
  while (at < size && rows.size() < 2000) {
    std::vector<Value>& row = rows.emplace_back();
    for (int c = 0; c < columns; ++c) {
      uint8_t kind = byte();
      uint64_t bits = 0;
      switch (kind % 5) {
        case 0: row.push_back(Value::null()); break;
        case 1:
        case 2:
          for (int k = 0; k < 8; ++k) bits = bits << 8 | byte();
          if (kind % 5 == 1) {
            row.push_back(Value::integer(static_cast<int64_t>(bits)));
          } else {
            double d;
            std::memcpy(&d, &bits, sizeof d);
            row.push_back(Value::real(d));
          }
          break;
        default: {
          // Now and then a value larger than any block.
          size_t n = kind >= 250 && large++ < 3 ? 300000 : byte();
          std::string s;
          for (size_t k = 0; k < n; ++k) s.push_back(static_cast<char>(at + k < size ? data[at + k] : k));
          at += std::min(n, size - at);
          row.push_back(kind % 5 == 3 ? Value::text(std::move(s)) : Value::blob(std::move(s)));
        }
      }
    }
  }
  std::vector<ColumnDesc> descs(static_cast<size_t>(columns));
  auto st = make_memory_statement(descs, rows);
  EngineError err;
  if (!st->execute({}, err)) std::abort();
  KeptRows kept;
  while (st->next(err) == 0) kept.add(st->row(), columns);
  if (kept.size() != rows.size()) std::abort();
  FieldRow out;
  auto check = [&](size_t i) {
    kept.view(i, out);
    if (out.fields.size() != rows[i].size()) std::abort();
    for (size_t c = 0; c < rows[i].size(); ++c)
      if (!same(out.fields[c], rows[i][c])) std::abort();
  };
  for (size_t i = rows.size(); i-- > 0;) check(i);
  for (size_t i = 0; i < rows.size(); ++i) check(i);
  for (size_t i = 0; i < rows.size(); i += 1 + data[i % size] % 23) check(i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  check_rewrite(text, Dialect::Sqlite);
  check_rewrite(text, Dialect::Postgres);
  // Text goes to the engines' UTF-8 and back unchanged.
  std::string utf8 = to_engine_text(text);
  if (from_engine_text(utf8) != text || application_offset(utf8, utf8.size()) != text.size()) std::abort();
  (void)application_offset(text, size / 2);
  if (from_engine_text(text).size() > text.size()) std::abort();
  (void)first_keyword(text);
  long at = named_object_offset(text, text);
  if (at > static_cast<long>(text.size())) std::abort();
  ConnectParts parts;
  if (split_connect_text(text, parts) &&
      parts.database.size() + parts.user.size() + parts.password.size() > text.size())
    std::abort();
  for (const SettingsEntry& e : parse_settings(text)) {
    if (!valid_database_name(e.name)) std::abort();
    DatabaseTarget t;
    (void)entry_target(e, t);
  }
  check_kept_rows(data, size);
  if (first_keyword(text) == "CATALOG") {
    EngineError err;
    auto st = compile_catalog(*memory_db(), "fuzz", text, err);
    if (st) {
      if (st->execute({}, err))
        while (st->next(err) == 0) {
        }
    } else if (err.position < 0 || err.position > static_cast<long>(text.size())) {
      std::abort();
    }
  }
  return 0;
}
