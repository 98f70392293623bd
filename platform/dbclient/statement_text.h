// Turns an application's statement text into the text an engine runs:
// position binds ":1", ":2" outside quotes and comments become the engine's
// placeholders, and the system date-time words become the engine's
// expressions. A position map takes an error offset in the engine's text
// back to the application's text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbclient/sql_lexer.h"

namespace tarn::dbclient {

class PositionMap {
 public:
  // A piece of the engine's text [out, out + out_len) that came from
  // [in, in + in_len) of the application's text. Copied pieces have equal
  // lengths and map offset by offset; a replaced piece maps to its start.
  struct Piece {
    size_t out, in, out_len, in_len;
  };
  void add(size_t out, size_t in, size_t out_len, size_t in_len);
  size_t to_source(size_t out_offset) const;
  const std::vector<Piece>& pieces() const { return pieces_; }

 private:
  std::vector<Piece> pieces_;
};

struct EngineText {
  std::string sql;
  PositionMap map;
  int highest_bind = 0;       // the largest N of the ":N" binds, 0 when none
  struct BindUse {
    int number;     // N
    size_t offset;  // of the ':' in the application's text
  };
  std::vector<BindUse> binds;  // every ":N", in the order met
  // Offset in the application's text of a parameter written in the
  // engine's own syntax (SQLite "?", "?5", ":name", "@name", "$name";
  // PostgreSQL "$5"), which no bind call could reach; -1 when none.
  long foreign_marker = -1;
};

EngineText rewrite_statement(std::string_view text, Dialect dialect);

// Where the object that an engine message names ("no such table: X",
// "no such column: t.X") first appears in the statement as a word outside
// quotes and comments; -1 when the message names none or the word is not
// found.
long named_object_offset(std::string_view message, std::string_view sql, Dialect dialect = Dialect::Sqlite);

// The first word of a statement (after white space, comments and opening
// parentheses), upper-cased; empty when there is none.
std::string first_keyword(std::string_view text);

}  // namespace tarn::dbclient
