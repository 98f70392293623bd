// Code tables of the imploded format, shared by implode and explode.
//
// A match is a length code (16 symbols, each a base length and a number of
// extra bits), then a distance code (64 symbols) giving the high bits of
// distance - 1, then its low bits: 2 for a match of length 2, else the
// dictionary's 4, 5 or 6. A literal is a 0 flag bit and 8 plain bits.
//
// The prefix codes are fixed: each symbol's code is the bitwise complement of
// the canonical code for the bit lengths below, sent first bit first. Fields
// that are not prefix codes are sent low bit first. Bits fill each byte from
// its low bit up.
#pragma once

#include <array>
#include <cstdint>

namespace dcl {

constexpr unsigned kMinMatch = 2;
constexpr unsigned kMaxMatch = 518;
constexpr unsigned kEndLength = 519;  // length 264 + 255: the end code
constexpr unsigned kMaxDictSize = 4096;
constexpr unsigned kShortMatchLowBits = 2;
constexpr unsigned kShortMatchMaxDistance = 64u << kShortMatchLowBits;

constexpr int kLengthSymbols = 16;
constexpr int kDistanceSymbols = 64;

inline constexpr uint16_t kLengthBase[kLengthSymbols] = {
    2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
inline constexpr uint8_t kLengthExtraBits[kLengthSymbols] = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr uint8_t kLengthCodeBits[kLengthSymbols] = {
    3, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7};
inline constexpr uint8_t kDistanceCodeBits[kDistanceSymbols] = {
    2, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};

// A prefix code as it goes into the bit stream: its first bit in bit 0.
struct Code {
  uint16_t bits;
  uint8_t length;
};

template <size_t N>
constexpr std::array<Code, N> MakeCodes(const uint8_t (&lengths)[N]) {
  std::array<Code, N> codes{};
  unsigned next = 0;
  for (unsigned len = 1; len <= 8; ++len) {
    for (size_t sym = 0; sym < N; ++sym) {
      if (lengths[sym] != len) continue;
      unsigned value = ~next++ & ((1u << len) - 1);
      unsigned reversed = 0;
      for (unsigned i = 0; i < len; ++i) reversed |= ((value >> (len - 1 - i)) & 1u) << i;
      codes[sym] = Code{static_cast<uint16_t>(reversed), static_cast<uint8_t>(len)};
    }
    next <<= 1;
  }
  return codes;
}

inline constexpr auto kLengthCodes = MakeCodes(kLengthCodeBits);
inline constexpr auto kDistanceCodes = MakeCodes(kDistanceCodeBits);

// Decoding table: the next 8 bits of the stream (first bit in bit 0) give the
// symbol whose code they start with and that code's length.
struct LutEntry {
  uint8_t symbol;
  uint8_t length;
};

template <size_t N>
constexpr std::array<LutEntry, 256> MakeLut(const std::array<Code, N>& codes) {
  std::array<LutEntry, 256> lut{};
  for (size_t sym = 0; sym < N; ++sym) {
    unsigned mask = (1u << codes[sym].length) - 1;
    for (unsigned e = 0; e < 256; ++e)
      if ((e & mask) == codes[sym].bits)
        lut[e] = LutEntry{static_cast<uint8_t>(sym), codes[sym].length};
  }
  return lut;
}

inline constexpr auto kLengthLut = MakeLut(kLengthCodes);
inline constexpr auto kDistanceLut = MakeLut(kDistanceCodes);

// Length symbol of every length from 0 to the end code (0 and 1 unused).
constexpr std::array<uint8_t, kEndLength + 1> MakeLengthSymbols() {
  std::array<uint8_t, kEndLength + 1> syms{};
  int sym = 0;
  for (unsigned len = kMinMatch; len <= kEndLength; ++len) {
    while (sym + 1 < kLengthSymbols && kLengthBase[sym + 1] <= len) ++sym;
    syms[len] = static_cast<uint8_t>(sym);
  }
  return syms;
}

inline constexpr auto kLengthSymbolOf = MakeLengthSymbols();

// Header byte 1: the low distance bits of the dictionary size, 0 if invalid.
constexpr unsigned DictBitsFor(unsigned dict_size) {
  switch (dict_size) {
    case 1024: return 4;
    case 2048: return 5;
    case 4096: return 6;
    default: return 0;
  }
}

}  // namespace dcl
