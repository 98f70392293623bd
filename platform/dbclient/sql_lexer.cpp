/*
 * Finds where strings, quoted names and comments end without building tokens. skip_literal looks
 * at the first one or two characters and hands over to the helper for that form, which answers
 * with the offset past the closing mark, or the text's length when there is none. An answer equal
 * to i means that nothing starts there, so a scanning loop must then step forward by itself or it
 * would stand still.
 */
#include "platform/dbclient/sql_lexer.h"

#include <cctype>

namespace tarn::dbclient {

bool is_word_char(char c) {
  // isalnum is undefined for negative values, which a plain char above 0x7F may have, hence the
  // cast.
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '$' || c == '#' || c == '@' || u >= 0x80;
}

namespace {

// A quoted piece whose quote is doubled inside it: 'it''s', "a""b", `x`.
size_t skip_doubled(std::string_view t, size_t i, char q) {
  for (size_t j = i + 1; j < t.size(); ++j) {
    if (t[j] != q) continue;
    if (j + 1 < t.size() && t[j + 1] == q) {
      ++j;
      continue;
    }
    return j + 1;
  }
  return t.size();
}

// E'...': a backslash takes the next character as it is; '' is a quote too.
size_t skip_escaped(std::string_view t, size_t i) {
  for (size_t j = i + 1; j < t.size(); ++j) {
    if (t[j] == '\\') {
      ++j;
      continue;
    }
    if (t[j] != '\'') continue;
    if (j + 1 < t.size() && t[j + 1] == '\'') {
      ++j;
      continue;
    }
    return j + 1;
  }
  return t.size();
}

bool is_tag_start(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalpha(u) || c == '_' || u >= 0x80;
}

// $tag$ ... $tag$ (the tag may be empty); i when text[i] opens none.
size_t skip_dollar_quoted(std::string_view t, size_t i) {
  size_t j = i + 1;
  if (j < t.size() && is_tag_start(t[j])) {
    while (j < t.size() && (is_tag_start(t[j]) || std::isdigit(static_cast<unsigned char>(t[j])))) ++j;
  }
  // "$1" stops here and gives i, since a tag can't start with a digit; "$$" passes as the empty
  // tag.
  if (j >= t.size() || t[j] != '$') return i;
  std::string_view tag = t.substr(i, j + 1 - i);
  size_t end = t.find(tag, j + 1);
  return end == std::string_view::npos ? t.size() : end + tag.size();
}

size_t skip_block_comment(std::string_view t, size_t i, bool nested) {
  int depth = 0;
  for (size_t j = i; j + 1 < t.size(); ++j) {
    if (t[j] == '/' && t[j + 1] == '*' && (nested || depth == 0)) {
      ++depth;
      ++j;
    } else if (t[j] == '*' && t[j + 1] == '/') {
      if (--depth == 0) return j + 2;
      ++j;
    }
  }
  return t.size();
}

}  // namespace

size_t skip_literal(std::string_view t, size_t i, Dialect d, bool after_word) {
  if (i >= t.size()) return i;
  char c = t[i];
  char next = i + 1 < t.size() ? t[i + 1] : '\0';
  bool pg = d == Dialect::Postgres;
  if (c == '-' && next == '-') {
    size_t j = t.find('\n', i);
    // The newline itself is left to the caller, which sees it as white space.
    return j == std::string_view::npos ? t.size() : j;
  }
  if (c == '/' && next == '*') return skip_block_comment(t, i, pg);
  if (c == '\'' || c == '"') return skip_doubled(t, i, c);
  if (pg) {
    if ((c == 'E' || c == 'e') && next == '\'' && !after_word) return skip_escaped(t, i + 1);
    if (c == '$' && !after_word) return skip_dollar_quoted(t, i);
  } else {
    if (c == '`') return skip_doubled(t, i, c);
    if (c == '[') {
      size_t j = t.find(']', i + 1);
      return j == std::string_view::npos ? t.size() : j + 1;
    }
  }
  return i;
}

}  // namespace tarn::dbclient
