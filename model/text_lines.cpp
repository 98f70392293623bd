/*
 * Writes item lines and hexadecimal dumps of the text form, and undoes the escape on continuation
 * lines. Both item writers append to the caller's string and share ValueLines, which cuts a value
 * at each CR LF and either indents or escapes what follows.
 */
#include "model/text_lines.h"

#include <cstdio>

#include "platform/numlib/text.h"

namespace {

// The next CR LF at or after `from`. On a multi-byte system a lead byte
// and its trail byte are one character, so a trail byte is never a CR.
size_t FindCrLf(const std::string& s, size_t from) {
  BOOL multiByte = TxtIsMultiByte();
  for (size_t i = from; i < s.size(); ++i) {
    if (multiByte && TxtIsLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    // A CR or LF on its own is no line end and stays in the text.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') return i;
  }
  return std::string::npos;
}

// Appends the value's lines, each after the first behind `prefix` and
// escaped when asked.
void ValueLines(std::string* out, const std::string& value, const std::string& prefix, bool escape) {
  // With escaping, the value "a", CR LF, ".b" comes out as "a", CR LF, "..b". The first line is
  // left as it is because it follows the keyword. A value that ends in CR LF gives one more, empty
  // line.
  size_t at = 0;
  for (bool first = true;; first = false) {
    size_t crlf = FindCrLf(value, at);
    std::string line = value.substr(at, crlf == std::string::npos ? std::string::npos : crlf - at);
    if (!first) *out += prefix;
    *out += escape && !first ? TextFormEscapeContinuation(line) : line;
    if (crlf == std::string::npos) return;
    *out += "\r\n";
    at = crlf + 2;
  }
}

}  // namespace

void TextFormHeadLine(std::string* out, int depth, bool lineChild, const std::string& keyword,
                      const std::string& value) {
  char head[32];
  std::snprintf(head, sizeof head, ".head %d %c  ", depth, lineChild ? '+' : '-');
  *out += head;
  *out += keyword;
  if (!keyword.empty() && !value.empty()) *out += ' ';
  ValueLines(out, value, std::string(), true);
  *out += "\r\n";
}

void TextFormIndentedLine(std::string* out, int depth, const std::string& keyword, const std::string& value) {
  out->append(depth, '\t');
  *out += keyword;
  if (!value.empty()) {
    *out += ' ';
    ValueLines(out, value, std::string(depth + 2, '\t'), false);
  }
  *out += "\r\n";
}

void TextFormHexBytes(std::string* out, const BYTE* data, DWORD len) {
  char cell[16];
  for (DWORD i = 0; i < len; ++i) {
    // Line headings bring their own CR LF, the first one too, so no line end follows the last
    // byte. Byte 32 starts the line "0020: ".
    if (i % 32 == 0) {
      std::snprintf(cell, sizeof cell, "\r\n%04lX: ", static_cast<unsigned long>(i));
      *out += cell;
    } else if (i % 8 == 0) {
      *out += ' ';
    }
    std::snprintf(cell, sizeof cell, "%02X", data[i]);
    *out += cell;
  }
}

std::string TextFormEscapeContinuation(const std::string& line) {
  return !line.empty() && line[0] == '.' ? "." + line : line;
}

BOOL TextFormHeadContinuation(LPCSTR line, LPCSTR* text) {
  if (line[0] != '.') {
    *text = line;
    return TRUE;
  }
  // "..b" gives ".b", while ".head" or a lone "." is structure and leaves *text unset.
  if (line[1] != '.') return FALSE;
  *text = line + 1;
  return TRUE;
}
