// Streams as another writer of the format may produce them: any mix of
// literals and matches, every length and distance code, lengths of 2 at
// their farthest distance, the full dictionary distance. They are written
// here from the format's code tables as published (bit strings in the order
// they are sent), independently of implode.
#include "platform/dcl/dcl.h"
#include "platform/dcl/dcl_codes.h"
#include "platform/dcl/dcl_memory.h"
#include "dcl_test_data.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using dcl_test::Bytes;

namespace {

const char* const kLengthStrings[16] = {
    "101",   "11",    "100",    "011",    "0101",   "0100",    "0011",    "00101",
    "00100", "00011", "00010",  "000011", "000010", "000001",  "0000001", "0000000"};
const unsigned kLengthBases[16] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
const unsigned kLengthExtras[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

const char* const kDistanceStrings[64] = {
    "11", "1011", "1010", "10011", "10010", "10001", "10000", "011111",
    "011110", "011101", "011100", "011011", "011010", "011001", "011000", "010111",
    "010110", "010101", "010100", "010011", "010010", "010001", "0100001", "0100000",
    "0011111", "0011110", "0011101", "0011100", "0011011", "0011010", "0011001", "0011000",
    "0010111", "0010110", "0010101", "0010100", "0010011", "0010010", "0010001", "0010000",
    "0001111", "0001110", "0001101", "0001100", "0001011", "0001010", "0001001", "0001000",
    "00001111", "00001110", "00001101", "00001100", "00001011", "00001010", "00001001", "00001000",
    "00000111", "00000110", "00000101", "00000100", "00000011", "00000010", "00000001", "00000000"};

// Bits as characters in the order sent; packed low bit first at the end.
struct BitWriter {
  std::string bits;
  void code(const char* s) { bits += s; }
  void number(unsigned v, unsigned n) {
    for (unsigned i = 0; i < n; ++i) bits += ((v >> i) & 1) ? '1' : '0';
  }
  Bytes pack(uint8_t mode, uint8_t dict_bits) const {
    Bytes out = {mode, dict_bits};
    for (size_t i = 0; i < bits.size(); i += 8) {
      uint8_t b = 0;
      for (size_t k = 0; k < 8 && i + k < bits.size(); ++k)
        if (bits[i + k] == '1') b |= static_cast<uint8_t>(1u << k);
      out.push_back(b);
    }
    return out;
  }
};

std::string AsString(const dcl::Code& c) {
  std::string s;
  for (unsigned i = 0; i < c.length; ++i) s += ((c.bits >> i) & 1) ? '1' : '0';
  return s;
}

TEST(ForeignStreams, CodeTablesAreTheFormats) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(AsString(dcl::kLengthCodes[i]), kLengthStrings[i]) << i;
  for (int i = 0; i < 64; ++i) EXPECT_EQ(AsString(dcl::kDistanceCodes[i]), kDistanceStrings[i]) << i;
}

// Random tokens: every length symbol with random extra bits, distances of
// every code, some at the limit; the expected bytes are built alongside.
void WriteRandomStream(unsigned dict_bits, uint32_t seed, Bytes* stream, Bytes* expected) {
  std::mt19937 rng(seed);
  BitWriter w;
  Bytes& out = *expected;
  for (int token = 0; token < 4000; ++token) {
    if (out.empty() || rng() % 3 == 0) {
      uint8_t b = static_cast<uint8_t>(rng());
      w.bits += '0';
      w.number(b, 8);
      out.push_back(b);
      continue;
    }
    unsigned sym = rng() % 16;
    unsigned extra = rng() & ((1u << kLengthExtras[sym]) - 1);
    unsigned length = kLengthBases[sym] + extra;
    if (length == 519) --extra, --length;
    unsigned low_bits = length == 2 ? 2 : dict_bits;
    size_t farthest = std::min<size_t>(out.size(), size_t{64} << low_bits);
    size_t distance = rng() % 4 == 0 ? farthest : 1 + rng() % farthest;
    unsigned d = static_cast<unsigned>(distance - 1);
    w.bits += '1';
    w.code(kLengthStrings[sym]);
    w.number(extra, kLengthExtras[sym]);
    w.code(kDistanceStrings[d >> low_bits]);
    w.number(d & ((1u << low_bits) - 1), low_bits);
    for (unsigned i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
  }
  w.bits += '1';
  w.code(kLengthStrings[15]);
  w.number(255, 8);
  *stream = w.pack(CMP_BINARY, static_cast<uint8_t>(dict_bits));
}

TEST(ForeignStreams, ExplodeDecodesAnyMixOfTokens) {
  for (unsigned dict_bits : {4u, 5u, 6u}) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      Bytes stream, expected, out;
      WriteRandomStream(dict_bits, seed * 10 + dict_bits, &stream, &expected);
      ASSERT_EQ(DclExplodeVector(stream.data(), stream.size(), expected.size(), &out), CMP_NO_ERROR)
          << "dictionary bits " << dict_bits << ", seed " << seed;
      EXPECT_EQ(out, expected) << "dictionary bits " << dict_bits << ", seed " << seed;
    }
  }
}

TEST(ForeignStreams, LengthTwoReachesOnly256Back) {
  // 300 literals, then a length-2 match with the largest distance code and
  // low bits 3: distance 256. The same code cannot say 257.
  BitWriter w;
  Bytes expected;
  for (int i = 0; i < 300; ++i) {
    w.bits += '0';
    w.number(i & 0xFF, 8);
    expected.push_back(static_cast<uint8_t>(i));
  }
  w.bits += '1';
  w.code(kLengthStrings[0]);
  w.code(kDistanceStrings[63]);
  w.number(3, 2);
  expected.push_back(expected[300 - 256]);
  expected.push_back(expected[301 - 256]);
  w.bits += '1';
  w.code(kLengthStrings[15]);
  w.number(255, 8);
  Bytes stream = w.pack(CMP_BINARY, 6), out;
  ASSERT_EQ(DclExplodeVector(stream.data(), stream.size(), 1000, &out), CMP_NO_ERROR);
  EXPECT_EQ(out, expected);
}

}  // namespace
