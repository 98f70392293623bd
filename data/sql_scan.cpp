/*
 * Takes the variable names out of a statement: DbScanStatement copies the text, blanks a SELECT's
 * INTO list, then replaces the remaining colon names with numbers. That order matters, since INTO
 * names left in place would be numbered as binds. Both passes, and the two readers of bare name
 * lists, get their names through DbNextColonName. Breaking a limit does not stop a scan, so a
 * caller must check the result before using the lists.
 */
#include "data/sql_scan.h"

#include <cctype>
#include <cstring>

namespace {

constexpr const char* kFirstSkip = "\t\n\v\f\r ";
constexpr const char* kNextSkip = " ,\n\r\t";
constexpr const char* kDelimiters = " ,\n\r\t)'";

// strchr also finds the terminating NUL, so a NUL character is ruled out first.
bool In(const char* set, char c) { return c && std::strchr(set, c); }

// The word must be given in upper case. Only a prefix is compared, so SELECTED passes for SELECT;
// a text that ends early fails at its NUL.
BOOL StartsWithWord(LPCSTR text, const char* word) {
  if (!text) return FALSE;
  while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
  size_t n = std::strlen(word);
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return FALSE;
  return TRUE;
}

}  // namespace

BOOL DbIsSelectText(LPCSTR text) { return StartsWithWord(text, "SELECT") || StartsWithWord(text, "CATALOG"); }
BOOL DbIsCreateText(LPCSTR text) { return StartsWithWord(text, "CREATE"); }

// In "SELECT a INTO :x" a blank separator answers 8. Offset 0 means not found, so a separator
// there is passed over. A doubled quote toggles the literal state twice and leaves it unchanged.
size_t DbFindInto(const std::string& text, char separator) {
  bool literal = false;
  for (size_t p = 0; p < text.size(); ++p) {
    char c = text[p];
    if (c == '\'') {
      literal = !literal;
      continue;
    }
    if (literal || c != separator || p == 0) continue;
    if (p + 5 >= text.size()) return 0;
    char word[5] = {};
    for (int i = 0; i < 4; ++i) word[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[p + 1 + i])));
    char after = text[p + 5];
    if (std::strcmp(word, "into") == 0 && (after == ' ' || after == '\t' || after == '\n')) return p;
  }
  return 0;
}

size_t DbNextColonName(const std::string& text, size_t at, const char* skip, std::string* name) {
  name->clear();
  size_t p = at;
  while (p < text.size() && In(skip, text[p])) ++p;
  if (p >= text.size() || text[p] != ':') return 0;
  size_t start = ++p;
  while (p < text.size() && !In(kDelimiters, text[p])) ++p;
  if (p == start) return 0;
  name->assign(text, start, p - start);
  return p - at;
}

namespace {

// INTO names from `from` on; answers where the last one ended.
size_t ReadIntoNames(const std::string& text, size_t from, std::vector<std::string>* names, DbScanResult* result) {
  size_t at = from;
  const char* skip = kFirstSkip;
  std::string name;
  while (size_t n = DbNextColonName(text, at, skip, &name)) {
    if (name.size() > kDbMaxNameChars) *result = kScanNameTooLong;
    // The list grows by one name a turn, so equality is met exactly when name 256 arrives.
    if (names->size() == kDbMaxIntoNames) *result = kScanTooManyNames;
    names->push_back(name);
    at += n;
    skip = kNextSkip;
  }
  return at;
}

}  // namespace

DbScanResult DbScanStatement(LPCSTR statement, DbScannedStatement* out) {
  *out = {};
  std::string& text = out->text;
  // Null scans as empty text. Carriage returns go before the INTO search, which accepts only a
  // blank, tab or line feed after the word.
  text = statement ? statement : "";
  for (char& c : text)
    if (c == '\r') c = ' ';
  DbScanResult result = kScanOk;
  if (DbIsSelectText(text.c_str())) {
    size_t g = 0;
    for (char separator : {' ', '\t', '\n'})
      if ((g = DbFindInto(text, separator)) != 0) break;
    if (g) {
      // g + 5 is the character just after INTO. Without a name there, the text stays as it is.
      size_t end = ReadIntoNames(text, g + 5, &out->into, &result);
      if (!out->into.empty())
        for (size_t i = g; i < end; ++i) text[i] = ' ';
    }
  }
  if (DbIsCreateText(text.c_str())) return result;
  bool literal = false;
  for (size_t p = 0; p < text.size(); ++p) {
    char c = text[p];
    if (c == '\'') {
      literal = !literal;
      continue;
    }
    if (literal || c != ':') continue;
    char next = p + 1 < text.size() ? text[p + 1] : 0;
    // A position number already written, or a cast (::), is no variable.
    if (std::isdigit(static_cast<unsigned char>(next))) continue;
    if (next == ':') {
      ++p;
      continue;
    }
    std::string name;
    // With nothing to skip, the name must follow its colon directly.
    size_t n = DbNextColonName(text, p, "", &name);
    if (!n) continue;
    if (name.size() > kDbMaxNameChars) result = kScanNameTooLong;
    if (out->binds.size() == kDbMaxBindNames) result = kScanTooManyNames;
    out->binds.push_back(name);
    // A repeated name gets a new number at each use, matching its place in binds.
    std::string number = std::to_string(out->binds.size());
    size_t span = n - 1;  // the characters after the colon
    // Padding keeps the length: ":name" as bind 1 becomes ":1" and three blanks. A tenth bind ":a"
    // grows to ":10".
    if (number.size() <= span) {
      text.replace(p + 1, span, number + std::string(span - number.size(), ' '));
    } else {
      text.replace(p + 1, span, number);
    }
    // Stops on the last digit; the loop's increment then leaves the number.
    p += number.size();
  }
  return result;
}

DbScanResult DbScanBindNames(const std::string& text, std::vector<std::string>* names) {
  names->clear();
  DbScanResult result = kScanOk;
  for (size_t p = 0; p < text.size(); ++p) {
    if (text[p] != ':' || (p + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[p + 1])))) continue;
    std::string name;
    if (size_t n = DbNextColonName(text, p, "", &name)) {
      if (name.size() > kDbMaxNameChars) result = kScanNameTooLong;
      if (names->size() == kDbMaxBindNames) result = kScanTooManyNames;
      names->push_back(name);
      // Lands on the name's last character.
      p += n - 1;
    }
  }
  return result;
}

DbScanResult DbScanIntoNames(const std::string& text, std::vector<std::string>* names) {
  names->clear();
  DbScanResult result = kScanOk;
  ReadIntoNames(text, 0, names, &result);
  return result;
}
