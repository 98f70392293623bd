// Texts from outside: statements (the bind and date-word rewriting by each
// engine's literal syntax, with its position map; the text conversion), connect texts, settings files, and catalog commands run
// against an in-memory database.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dbclient/catalog.h"
#include "platform/dbclient/connect_text.h"
#include "platform/dbclient/db_settings.h"
#include "platform/dbclient/engine.h"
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
