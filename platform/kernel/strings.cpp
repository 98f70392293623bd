/*
 * Copies, compares, case-maps, classifies and converts 8-bit strings byte by byte, mostly through
 * lookup tables. Comparison, case mapping and the IsChar tests share one table of per-byte facts,
 * built on first use and only read afterwards; the ANSI/OEM conversions use two fixed tables of
 * their own. Copying and comparing take a null source as an empty string, while the OEM
 * conversions need real pointers. lstrcpy and lstrcat cannot check the room at their destination,
 * so the caller must provide it.
 */
#include "platform/kernel/strings.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Indexed by byte - 0x80, as is the table below. Many entries share 0x5F ('_'), so converting
// there and back can lose characters.
const uint8_t kAnsiToOem[128] = {
    0x5F, 0x5F, 0x5F, 0x9F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x53, 0x5F, 0x5F, 0x5F, 0x5A, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x73, 0x5F, 0x5F, 0x5F, 0x7A, 0x59,
    0xFF, 0xAD, 0x9B, 0x9C, 0x5F, 0x9D, 0x5F, 0x5F, 0x5F, 0x5F, 0xA6, 0xAE, 0xAA, 0x5F, 0x5F, 0x5F,
    0xF8, 0xF1, 0xFD, 0x5F, 0x5F, 0xE6, 0x5F, 0xFA, 0x5F, 0x5F, 0xA7, 0xAF, 0xAC, 0xAB, 0x5F, 0xA8,
    0x41, 0x41, 0x41, 0x41, 0x8E, 0x8F, 0x92, 0x80, 0x45, 0x90, 0x45, 0x45, 0x49, 0x49, 0x49, 0x49,
    0x5F, 0xA5, 0x4F, 0x4F, 0x4F, 0x4F, 0x99, 0x5F, 0x5F, 0x55, 0x55, 0x55, 0x9A, 0x59, 0x5F, 0xE1,
    0x85, 0xA0, 0x83, 0x61, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    0x5F, 0xA4, 0x95, 0xA2, 0x93, 0x6F, 0x94, 0xF6, 0x5F, 0x97, 0xA3, 0x96, 0x81, 0x79, 0x5F, 0x98,
};
const uint8_t kOemToAnsi[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x5F, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0x5F, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x5F, 0x5F, 0x5F, 0x7C, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x7C, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B,
    0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x2B, 0x2B,
    0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0xDF, 0x5F, 0x5F, 0x5F, 0x5F, 0xB5, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0xB1, 0x5F, 0x5F, 0x5F, 0x5F, 0xF7, 0x5F, 0xB0, 0x5F, 0xB7, 0x5F, 0x5F, 0xB2, 0x5F, 0xA0,
};

// Per ANSI character: its base letter ('A'..'Z', 0 when not a letter), its
// accent rank among the letters of that base, and whether it is upper case.
struct CharInfo {
  uint8_t base = 0;
  uint8_t accent = 0;
  bool upper = false;
  uint8_t to_upper = 0;
  uint8_t to_lower = 0;
};

struct Tables {
  std::array<CharInfo, 256> info{};
  Tables() {
    for (int c = 0; c < 256; ++c) {
      // Both maps start as the identity, so a byte that gets no partner below maps to itself.
      info[c].to_upper = info[c].to_lower = static_cast<uint8_t>(c);
    }
    auto letter = [&](int c, char base, uint8_t accent, bool upper) {
      info[c].base = static_cast<uint8_t>(base);
      info[c].accent = accent;
      info[c].upper = upper;
    };
    // Both cases get the same base and accent rank and differ only in the upper flag, so Collate
    // sees them as equal until its last pass.
    auto pair = [&](int up, int low, char base, uint8_t accent) {
      letter(up, base, accent, true);
      letter(low, base, accent, false);
      info[up].to_lower = static_cast<uint8_t>(low);
      info[low].to_upper = static_cast<uint8_t>(up);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32, static_cast<char>(c), 0);
    // Latin-1 block: 0xC0..0xDE upper, 0xE0..0xFE lower, 0xD7/0xF7 are signs.
    static const char kBase[] = "AAAAAAACEEEEIIIIDNOOOOO_OUUUUYT";
    // Stops at 0xDE/0xFE: 0xDF and 0xFF are not two cases of one letter and are entered separately
    // below.
    for (int i = 0; i < 31; ++i) {
      if (kBase[i] == '_') continue;
      // The rank is one more than the number of earlier entries with the same base: 0xC3 (i = 3)
      // follows three other A's and gets 4. Plain letters keep 0 and so sort first.
      uint8_t accent = 1;
      for (int j = 0; j < i; ++j)
        if (kBase[j] == kBase[i]) ++accent;
      char base = kBase[i];
      if (i == 30) base = 'Z', accent = 20;  // thorn sorts after z
      pair(0xC0 + i, 0xE0 + i, base, accent);
    }
    // Ranks from 10 up stay clear of those given by the loop, which reach 7 at most (0xC6, the
    // seventh A).
    pair(0x8A, 0x9A, 'S', 10);   // S caron
    pair(0x8C, 0x9C, 'O', 10);   // OE
    pair(0x8E, 0x9E, 'Z', 10);   // Z caron
    pair(0x9F, 0xFF, 'Y', 10);   // Y diaeresis
    letter(0xDF, 'S', 11, false);  // sharp s: no upper-case form
    letter(0x83, 'F', 10, false);  // florin sign counts as a letter
    letter(0xAA, 'A', 12, false);  // ordinal indicators
    letter(0xBA, 'O', 12, false);
    letter(0xB5, 'M', 10, false);  // micro sign
  }
};

// A function-local static is built once, at the first call, even with several threads, so static
// initialisers elsewhere can use these functions too.
const Tables& T() {
  static const Tables t;
  return t;
}

// Null falls in this range as character 0, so AnsiUpper and AnsiLower hand null back without
// reading memory.
bool IsSingleChar(const void* p) { return reinterpret_cast<uintptr_t>(p) <= 0xFFFF; }

// Primary weight: non-letters in character order, then digits, then letters.
unsigned Primary(unsigned char c) {
  // The three ranges cannot overlap: other characters stay below 0x100, digits take 0x100 to 0x109
  // and letters 0x200 to 0x219. Thus '_' sorts before '7', and '7' before 'a'.
  const CharInfo& i = T().info[c];
  if (i.base) return 0x200 + static_cast<unsigned>(i.base - 'A');
  if (c >= '0' && c <= '9') return 0x100 + (c - '0');
  return c;
}

// Compares in passes over the whole strings, so a later difference in letters outweighs an earlier
// one in accent or case: "Ab" sorts before "ac", although 'A' alone sorts after 'a'.
int Collate(LPCSTR a, LPCSTR b, bool with_case) {
  if (!a) a = "";
  if (!b) b = "";
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  // Pass 1: primary weights decide; a shorter prefix sorts first.
  size_t i = 0;
  for (;; ++i) {
    // Leaving the loop by break means both strings ended together. The later passes rely on that
    // equal length when they test only x for the end.
    if (!x[i] || !y[i]) {
      if (x[i] != y[i]) return x[i] ? 1 : -1;
      break;
    }
    unsigned px = Primary(x[i]), py = Primary(y[i]);
    if (px != py) return px < py ? -1 : 1;
  }
  // Pass 2: accents.
  for (size_t k = 0; x[k]; ++k) {
    unsigned ax = T().info[x[k]].accent, ay = T().info[y[k]].accent;
    if (ax != ay) return ax < ay ? -1 : 1;
  }
  if (!with_case) return 0;
  // Pass 3: lower case before upper case.
  for (size_t k = 0; x[k]; ++k) {
    // The first position that differs in case decides: "aB" sorts before "Ab".
    bool ux = T().info[x[k]].upper, uy = T().info[y[k]].upper;
    if (ux != uy) return ux ? 1 : -1;
  }
  return 0;
}

}  // namespace

int lstrlen(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
  if (!dst) return nullptr;
  // memmove allows the buffers to overlap. The extra byte is the terminator, so a null source
  // leaves dst as an empty string.
  std::memmove(dst, src ? src : "", lstrlen(src) + 1);
  return dst;
}

LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int max) {
  // With no room even for the terminator, dst is left untouched. Otherwise max = 4 and "window"
  // give "win" and a zero.
  if (!dst || max <= 0) return dst;
  int n = 0;
  if (src)
    while (n < max - 1 && src[n]) ++n;
  std::memmove(dst, src ? src : "", n);
  dst[n] = 0;
  return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
  if (!dst) return nullptr;
  // The source length is taken before any byte moves, so appending a string to itself works when
  // the buffer has room for it.
  lstrcpy(dst + lstrlen(dst), src);
  return dst;
}

int lstrcmp(LPCSTR a, LPCSTR b) { return Collate(a, b, true); }
int lstrcmpi(LPCSTR a, LPCSTR b) { return Collate(a, b, false); }

namespace tarn {
unsigned char AnsiUpperChar(unsigned char c) { return T().info[c].to_upper; }
unsigned char AnsiLowerChar(unsigned char c) { return T().info[c].to_lower; }
// Equal means the same upper-case byte at each position up to and including the end, so accents
// still count. A shorter string fails where its zero meets a character.
bool AnsiEqualNoCase(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (;; ++a, ++b) {
    unsigned char x = AnsiUpperChar(static_cast<unsigned char>(*a));
    unsigned char y = AnsiUpperChar(static_cast<unsigned char>(*b));
    if (x != y) return false;
    if (!x) return true;
  }
}
}  // namespace tarn

LPSTR AnsiUpper(LPSTR s) {
  if (IsSingleChar(s))
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(tarn::AnsiUpperChar(reinterpret_cast<uintptr_t>(s) & 0xFF)));
  AnsiUpperBuff(s, static_cast<UINT>(std::strlen(s)));
  return s;
}

LPSTR AnsiLower(LPSTR s) {
  if (IsSingleChar(s))
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(tarn::AnsiLowerChar(reinterpret_cast<uintptr_t>(s) & 0xFF)));
  AnsiLowerBuff(s, static_cast<UINT>(std::strlen(s)));
  return s;
}

UINT AnsiUpperBuff(LPSTR s, UINT len) {
  // Counts bytes and does not stop at a zero, so a buffer may hold several strings.
  for (UINT i = 0; i < len; ++i) s[i] = static_cast<char>(tarn::AnsiUpperChar(static_cast<unsigned char>(s[i])));
  return len;
}

UINT AnsiLowerBuff(LPSTR s, UINT len) {
  for (UINT i = 0; i < len; ++i) s[i] = static_cast<char>(tarn::AnsiLowerChar(static_cast<unsigned char>(s[i])));
  return len;
}

// Single-byte character set: a character is a byte. The end stays the end.
LPSTR AnsiNext(LPCSTR s) {
  if (!s) return nullptr;
  return const_cast<LPSTR>(*s ? s + 1 : s);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR s) {
  if (!s) return nullptr;
  // Never moves before start; at start it answers start again.
  return const_cast<LPSTR>(s > start ? s - 1 : start);
}

namespace {
// Bytes below 0x80 pass unchanged, including the terminator that the string forms count in len.
// Each byte is read before the same index is written, which makes converting in place work.
void Convert(const uint8_t* table, LPCSTR src, LPSTR dst, size_t len) {
  for (size_t i = 0; i < len; ++i) {
    auto c = static_cast<unsigned char>(src[i]);
    dst[i] = static_cast<char>(c < 0x80 ? c : table[c - 0x80]);
  }
}
}  // namespace

void AnsiToOem(LPCSTR src, LPSTR dst) { Convert(kAnsiToOem, src, dst, std::strlen(src) + 1); }
void OemToAnsi(LPCSTR src, LPSTR dst) { Convert(kOemToAnsi, src, dst, std::strlen(src) + 1); }
void AnsiToOemBuff(LPCSTR src, LPSTR dst, UINT len) { Convert(kAnsiToOem, src, dst, len); }
void OemToAnsiBuff(LPCSTR src, LPSTR dst, UINT len) { Convert(kOemToAnsi, src, dst, len); }

// The cast matters where char is signed: a byte from 0x80 up would otherwise be a negative index.
BOOL IsCharAlpha(char c) { return T().info[static_cast<unsigned char>(c)].base != 0; }
BOOL IsCharAlphaNumeric(char c) { return IsCharAlpha(c) || (c >= '0' && c <= '9'); }
BOOL IsCharUpper(char c) { return IsCharAlpha(c) && T().info[static_cast<unsigned char>(c)].upper; }
// Also true for letters without an upper-case form, such as sharp s, which AnsiUpper leaves as
// they are.
BOOL IsCharLower(char c) { return IsCharAlpha(c) && !T().info[static_cast<unsigned char>(c)].upper; }
