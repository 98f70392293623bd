#include "platform/dbclient/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/kernel/code_page.h"

namespace tarn::dbclient {

namespace {

// The bytes the code page leaves empty stand for the control code points of
// the same value, so that any byte string goes to the database and back.
uint32_t code_point_of(unsigned char b) {
  uint32_t cp = code_page::AnsiToUnicode(b);
  return cp || !b ? cp : b;
}

char byte_of(uint32_t cp) {
  int b = code_page::UnicodeToAnsi(cp);
  if (b >= 0) return static_cast<char>(b);
  if (cp >= 0x80 && cp < 0xA0 && !code_page::AnsiToUnicode(static_cast<uint8_t>(cp))) return static_cast<char>(cp);
  return kUnmappedChar;
}

// Length of the valid UTF-8 sequence at s[i] and its code point; 0 when
// none begins there.
size_t sequence_at(std::string_view s, size_t i, uint32_t& cp) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t min;
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  if (b >= 0xC2 && b <= 0xDF) n = 2, cp = b & 0x1F, min = 0x80;
  else if (b >= 0xE0 && b <= 0xEF) n = 3, cp = b & 0x0F, min = 0x800;
  else if (b >= 0xF0 && b <= 0xF4) n = 4, cp = b & 0x07, min = 0x10000;
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

bool is_ascii(std::string_view text) {
  // Eight bytes a step: no byte of the word has its high bit.
  const char* p = text.data();
  size_t n = text.size(), i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ull) return false;
  }
  for (; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  return true;
}

std::string to_engine_text(std::string_view t) {
  std::string out;
  out.reserve(t.size() + t.size() / 4);
  for (char ch : t) {
    uint32_t cp = code_point_of(static_cast<unsigned char>(ch));
    if (cp < 0x80) {
      out.push_back(ch);
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::string from_engine_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    size_t n = sequence_at(s, i, cp);
    if (n == 0) {
      out.push_back(s[i++]);
      continue;
    }
    out.push_back(byte_of(cp));
    i += n;
  }
  return out;
}

size_t application_offset(std::string_view s, size_t byte_offset) {
  size_t chars = 0;
  byte_offset = std::min(byte_offset, s.size());
  for (size_t i = 0; i < byte_offset;) {
    uint32_t cp = 0;
    size_t n = sequence_at(s, i, cp);
    i += n ? n : 1;
    ++chars;
  }
  return chars;
}

}  // namespace tarn::dbclient
