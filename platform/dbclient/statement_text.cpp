/*
 * Turns the application's SQL into the engine's in one pass from left to right, changing only bind
 * markers and date words and copying the rest. Literals and comments are stepped over with
 * skip_literal, so text inside them stays as it is. While rewrite_statement builds the new text it
 * records each piece in a PositionMap, through which to_source leads an offset in the engine's
 * text back to the application's. named_object_offset serves errors that name an object but give
 * no position.
 */
#include "platform/dbclient/statement_text.h"

#include <algorithm>
#include <cctype>

namespace tarn::dbclient {

// Pieces must come in output order without gaps, as to_source searches them by their start.
// Neighbours of equal length on both sides are merged: "SELECT :1" adds lengths 7, 1 and 1 and
// ends as one piece of 9.
void PositionMap::add(size_t out, size_t in, size_t out_len, size_t in_len) {
  if (out_len == 0 && in_len == 0) return;
  if (!pieces_.empty()) {
    Piece& last = pieces_.back();
    bool last_copied = last.out_len == last.in_len;
    if (last_copied && out_len == in_len && last.out + last.out_len == out && last.in + last.in_len == in) {
      last.out_len += out_len;
      last.in_len += in_len;
      return;
    }
  }
  pieces_.push_back({out, in, out_len, in_len});
}

size_t PositionMap::to_source(size_t out_offset) const {
  if (pieces_.empty()) return 0;
  // Finds the first piece that starts after the offset; the one before it is the piece that holds
  // it.
  auto it = std::upper_bound(pieces_.begin(), pieces_.end(), out_offset,
                             [](size_t off, const Piece& p) { return off < p.out; });
  if (it == pieces_.begin()) return 0;
  const Piece& p = *(it - 1);
  if (out_offset >= p.out + p.out_len) return p.in + p.in_len;  // past the end
  if (p.out_len == p.in_len) return p.in + (out_offset - p.out);
  // Inside a replacement there is no matching character, so the start of the original word is
  // given. With "SELECT SYSDATE" for PostgreSQL, offset 10 falls in CURRENT_DATE and gives 7.
  return p.in;
}

namespace {

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool is_name_start(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalpha(u) || c == '_' || u >= 0x80;
}

// A character after which a ':' inside brackets is an array slice's.
bool ends_operand(char c) { return c == 'a' || c == '0' || c == ')' || c == ']' || c == '\''; }

struct DateWord {
  const char* word;
  const char* sqlite;
  const char* postgres;
};

// Compared with whole words, so SYSDATE does not match within SYSDATETIME and the order is free.
// SQLite's 'now' is UTC, hence 'localtime'.
constexpr DateWord kDateWords[] = {
    {"SYSDATETIME", "strftime('%Y-%m-%d %H:%M:%f','now','localtime')", "LOCALTIMESTAMP"},
    {"SYSDATE", "date('now','localtime')", "CURRENT_DATE"},
    {"SYSTIME", "time('now','localtime')", "LOCALTIME"},
};

bool after_word(std::string_view t, size_t i) { return i > 0 && is_word_char(t[i - 1]); }

}  // namespace

EngineText rewrite_statement(std::string_view t, Dialect dialect) {
  EngineText r;
  r.sql.reserve(t.size() + 16);
  size_t copy_from = 0;  // start of the pending copied run
  auto flush = [&](size_t upto) {
    if (upto > copy_from) {
      r.map.add(r.sql.size(), copy_from, upto - copy_from, upto - copy_from);
      r.sql.append(t.substr(copy_from, upto - copy_from));
    }
    copy_from = upto;
  };
  auto foreign = [&](size_t at) {
    if (r.foreign_marker < 0) r.foreign_marker = static_cast<long>(at);
  };
  bool pg = dialect == Dialect::Postgres;
  size_t i = 0;
  // Words, numbers and literals are stored as a code, not as their real last character: 'a' for a
  // word, '0' for a number or bind, a single quote for a string or quoted name. ends_operand
  // relies on these.
  char prev_sig = 0;  // last character outside white space before i
  int brackets = 0;   // depth of [ ] (PostgreSQL array subscripts)
  while (i < t.size()) {
    char c = t[i];
    size_t end = skip_literal(t, i, dialect, after_word(t, i));
    if (end != i) {
      // Comments leave prev_sig alone; strings and quoted names are operands.
      if (c != '-' && c != '/') prev_sig = '\'';
      i = end;
      continue;
    }
    // The second colon of a "::" cast is no bind, and neither is the one in a PostgreSQL slice: in
    // a[1:2] it follows an operand within brackets, while in a[:1] it follows the bracket and is a
    // bind.
    if (c == ':' && i + 1 < t.size() && is_digit(t[i + 1]) && prev_sig != ':' &&
        !(pg && brackets > 0 && ends_operand(prev_sig))) {
      size_t j = i + 1;
      int n = 0;
      while (j < t.size() && is_digit(t[j])) {
        // Stops growing at six digits, so a long run can't overflow the int; the digits themselves
        // are still copied in full.
        if (n < 100000) n = n * 10 + (t[j] - '0');
        ++j;
      }
      flush(i);
      // Same length as the original, so the piece maps offset by offset.
      r.sql.push_back(pg ? '$' : '?');
      r.map.add(r.sql.size() - 1, i, 1, 1);
      // Only the colon is replaced; the digits go out with the next copied run.
      copy_from = i + 1;
      r.highest_bind = std::max(r.highest_bind, n);
      // One entry for each occurrence, in text order, so ":2 + :2" adds two.
      r.binds.push_back({n, i});
      i = j;
      prev_sig = '0';
      continue;
    }
    if (is_word_char(c)) {
      size_t j = i;
      while (j < t.size() && is_word_char(t[j])) ++j;
      std::string_view word = t.substr(i, j - i);
      // Looks for the engine's own parameter markers, $1 in PostgreSQL and $name or @name in
      // SQLite. They arrive as words because is_word_char accepts both signs.
      if (word.size() > 1 && (pg ? c == '$' && is_digit(word[1]) : (c == '$' || c == '@') && is_name_start(word[1])))
        foreign(i);
      // A word next to a dot is part of a qualified name, such as a column t.sysdate, and stays as
      // it is.
      if (prev_sig != '.' && (j >= t.size() || t[j] != '.')) {
        for (const DateWord& w : kDateWords) {
          if (iequals(word, w.word)) {
            flush(i);
            std::string_view rep = pg ? w.postgres : w.sqlite;
            r.map.add(r.sql.size(), i, rep.size(), word.size());
            r.sql.append(rep);
            copy_from = j;
            break;
          }
        }
      }
      i = j;
      prev_sig = is_digit(c) ? '0' : 'a';
      continue;
    }
    if (!pg && (c == '?' || (c == ':' && i + 1 < t.size() && is_name_start(t[i + 1])))) foreign(i);
    if (c == '[') ++brackets;
    if (c == ']' && brackets > 0) --brackets;
    if (!std::isspace(static_cast<unsigned char>(c))) prev_sig = c;
    ++i;
  }
  flush(t.size());
  return r;
}

// Takes the name after the first ": ", drops any qualifier and finds its first use as a whole
// word, ignoring case. "no such column: t.qty" with "SELECT qty FROM t" gives 7. Quoted names are
// skipped as literals; when nothing matches the answer is -1.
long named_object_offset(std::string_view message, std::string_view sql, Dialect dialect) {
  size_t colon = message.find(": ");
  if (colon == std::string_view::npos) return -1;
  std::string_view name = message.substr(colon + 2);
  size_t end = 0;
  while (end < name.size() && (is_word_char(name[end]) || name[end] == '.')) ++end;
  name = name.substr(0, end);
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(dot + 1);
  if (name.empty()) return -1;
  size_t i = 0;
  while (i < sql.size()) {
    char c = sql[i];
    size_t end = skip_literal(sql, i, dialect, after_word(sql, i));
    if (end != i) {
      i = end;
      continue;
    }
    if (is_word_char(c)) {
      size_t j = i;
      while (j < sql.size() && is_word_char(sql[j])) ++j;
      if (iequals(sql.substr(i, j - i), name)) return static_cast<long>(i);
      i = j;
      continue;
    }
    ++i;
  }
  return -1;
}

std::string first_keyword(std::string_view t) {
  size_t i = 0;
  for (;;) {
    while (i < t.size() && (std::isspace(static_cast<unsigned char>(t[i])) || t[i] == '(')) ++i;
    if (i + 1 < t.size() && t[i] == '-' && t[i + 1] == '-') {
      size_t j = t.find('\n', i);
      i = j == std::string_view::npos ? t.size() : j;
      continue;
    }
    if (i + 1 < t.size() && t[i] == '/' && t[i + 1] == '*') {
      size_t j = t.find("*/", i + 2);
      i = j == std::string_view::npos ? t.size() : j + 2;
      continue;
    }
    break;
  }
  std::string w;
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i])))
    w.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(t[i++]))));
  return w;
}

}  // namespace tarn::dbclient
