// The ANSI code page (1252) against Unicode. Header only, so that the screen
// back ends and the build tools, which link no kernel, share the one table.
#pragma once

#include <cstdint>

namespace tarn::code_page {

// What the bytes 0x80..0x9F stand for; 0 where the code page holds nothing.
inline constexpr uint16_t kAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code point of an ANSI byte; 0 for the five bytes the code page leaves
// empty (and for the byte 0 itself).
constexpr uint32_t AnsiToUnicode(uint8_t b) { return b >= 0x80 && b < 0xA0 ? kAnsiHigh[b - 0x80] : b; }

// The ANSI byte of a code point, or -1 where the code page has none.
constexpr int UnicodeToAnsi(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kAnsiHigh[i] && kAnsiHigh[i] == cp) return 0x80 + i;
  return -1;
}

}  // namespace tarn::code_page
