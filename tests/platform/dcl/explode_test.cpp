// Explode against streams worked out bit by bit from the format, and its
// refusal of streams that are cut short, malformed or would overflow.
#include "platform/dcl/dcl.h"
#include "platform/dcl/dcl_memory.h"
#include "dcl_test_data.h"

#include <gtest/gtest.h>

#include <string>

using dcl_test::Bytes;

namespace {

struct KnownStream {
  const char* what;
  Bytes stream;
  std::string text;
  UINT dict_size;
};

// Bits are taken from the low end of each byte after the two header bytes. In the first sample, 0
// and eight bits give 'A', the next nine give 'I', then 1, 00100 and extra bit 1 give length 10 +
// 1 = 11. Distance code 11 with low bits 1000 gives distance 2, so the match copies bytes it has
// just written. The end code is 1, seven zeros and eight ones: length 264 + 255 = 519.
std::vector<KnownStream> KnownStreams() {
  return {
      {"the widely published sample: two literals, one overlapping match",
       {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f}, "AIAIAIAIAIAIA", 1024},
      {"no data: the end code alone", {0x00, 0x04, 0x01, 0xff}, "", 1024},
      {"a match of length 2 with its 2 low distance bits",
       {0x00, 0x06, 0x82, 0x08, 0xed, 0x05, 0xfc, 0x03}, "ABAB", 4096},
      {"distance 20 in a 1024-byte dictionary: high code 1, low bits 3",
       {0x00, 0x04, 0x60, 0xc4, 0x90, 0x31, 0x83, 0x46, 0x0d, 0x1b, 0x37, 0x70, 0xe4, 0x08,
        0x22, 0x64, 0x08, 0x91, 0x22, 0x46, 0x8e, 0x20, 0x49, 0xa2, 0x34, 0x3d, 0x01, 0xff},
       "0123456789ABCDEFGHIJ0123", 1024},
      {"length 300 at distance 1, 2048-byte dictionary",
       {0x00, 0x05, 0xfe, 0x03, 0x48, 0x06, 0x01, 0xff}, std::string(301, '\xff'), 2048},
      {"two maximal lengths, then the full dictionary distance 1024",
       {0x00, 0x04, 0xc4, 0x84, 0x05, 0xf8, 0x0f, 0x01, 0xf0, 0xc3, 0x01, 0x3e, 0xe0, 0x1f},
       "b" + std::string(1023, 'a') + "baa", 1024},
  };
}

TEST(Explode, DecodesStreamsWorkedOutFromTheFormat) {
  for (const KnownStream& k : KnownStreams()) {
    Bytes out;
    // The limit of 1 MiB is far above the longest text here, so running out of room cannot be what
    // decides the result.
    ASSERT_EQ(DclExplodeVector(k.stream.data(), k.stream.size(), 1 << 20, &out), CMP_NO_ERROR)
        << k.what;
    EXPECT_EQ(std::string(out.begin(), out.end()), k.text) << k.what;
  }
}

TEST(Explode, IgnoresBytesAfterTheEndCode) {
  Bytes s = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f, 0x12, 0x34, 0x56};
  Bytes out;
  EXPECT_EQ(DclExplodeVector(s.data(), s.size(), 100, &out), CMP_NO_ERROR);
  EXPECT_EQ(std::string(out.begin(), out.end()), "AIAIAIAIAIAIA");
}

TEST(Explode, RefusesMalformedStreams) {
  struct Case {
    const char* what;
    Bytes stream;
    UINT expected;
  };
  // The header cases end in a valid end code, so the mode or dictionary byte alone decides the
  // error. In the last case 0x7f supplies extra bits 127, and 264 + 127 = 391 is an ordinary
  // length, so a distance must follow.
  const Case cases[] = {
      {"nothing at all", {}, CMP_BAD_DATA},
      {"half a header", {0x00}, CMP_BAD_DATA},
      {"header without data", {0x00, 0x04}, CMP_BAD_DATA},
      {"text literal mode", {0x01, 0x04, 0x01, 0xff}, CMP_INVALID_MODE},
      {"unknown literal mode", {0x02, 0x04, 0x01, 0xff}, CMP_INVALID_MODE},
      {"dictionary bits 3", {0x00, 0x03, 0x01, 0xff}, CMP_INVALID_DICTSIZE},
      {"dictionary bits 7", {0x00, 0x07, 0x01, 0xff}, CMP_INVALID_DICTSIZE},
      // flag 1, length 3 (11), distance code 0 (11), low bits 0000: distance 1
      // before any byte exists.
      {"reference before the start", {0x00, 0x04, 0x1f, 0x02, 0xfe, 0x01}, CMP_BAD_DATA},
      {"length 391 with its distance missing", {0x00, 0x04, 0x01, 0x7f}, CMP_BAD_DATA},
  };
  for (const Case& c : cases) {
    Bytes out;
    EXPECT_EQ(DclExplodeVector(c.stream.data(), c.stream.size(), 1 << 20, &out), c.expected)
        << c.what;
  }
}

TEST(Explode, EveryCutOfAStreamIsBadData) {
  Bytes data = dcl_test::TextBytes(5000, 7);
  Bytes stream;
  ASSERT_EQ(DclImplodeVector(data.data(), data.size(), 2048, &stream), CMP_NO_ERROR);
  // The end code finishes in the last byte of the stream, so each shorter prefix lacks it,
  // including the empty one and those that cut the header.
  for (size_t cut = 0; cut < stream.size(); ++cut) {
    Bytes out;
    EXPECT_EQ(DclExplodeVector(stream.data(), cut, 1 << 20, &out), CMP_BAD_DATA) << cut;
    EXPECT_LE(out.size(), data.size());
  }
}

// A flip inside a literal can still leave a decodable stream, so success is as acceptable as an
// error code. What must hold is that the call returns a known code and stays within its room; the
// 8 bytes beyond the room are a guard.
TEST(Explode, AnySingleBitFlipEndsCleanlyWithinTheRoom) {
  Bytes data = dcl_test::TextBytes(2000, 5);
  Bytes stream;
  ASSERT_EQ(DclImplodeVector(data.data(), data.size(), 1024, &stream), CMP_NO_ERROR);
  const size_t room = data.size();
  Bytes dst(room + 8);
  for (size_t bit = 0; bit < stream.size() * 8; ++bit) {
    Bytes bad = stream;
    // Flat bit index to byte and mask: bit 10 is byte 1, mask 0x04. The first 16 flips damage the
    // header.
    bad[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    std::fill(dst.begin(), dst.end(), 0xAA);
    size_t produced = 0;
    UINT rc = DclExplodeMemory(bad.data(), bad.size(), dst.data(), room, &produced);
    ASSERT_LE(rc, CMP_ABORT) << bit;
    ASSERT_LE(produced, room) << bit;
    for (size_t i = room; i < dst.size(); ++i) ASSERT_EQ(dst[i], 0xAA) << bit;
  }
}

TEST(Explode, StopsAtTheRoomGivenWithoutWritingPastIt) {
  Bytes data = dcl_test::TextBytes(30000, 3);
  Bytes stream;
  ASSERT_EQ(DclImplodeVector(data.data(), data.size(), 4096, &stream), CMP_NO_ERROR);
  // The rooms run from nothing to one byte too few. In each case the room must be filled
  // completely with the right prefix before CMP_ABORT is returned, even when a match straddles the
  // limit.
  for (size_t room : {size_t{0}, size_t{1}, size_t{4096}, size_t{12345}, data.size() - 1}) {
    Bytes dst(room + 16, 0xAA);
    size_t produced = 0;
    EXPECT_EQ(DclExplodeMemory(stream.data(), stream.size(), dst.data(), room, &produced),
              CMP_ABORT)
        << room;
    EXPECT_EQ(produced, room);
    EXPECT_TRUE(std::equal(dst.begin(), dst.begin() + room, data.begin())) << room;
    for (size_t i = room; i < dst.size(); ++i) ASSERT_EQ(dst[i], 0xAA) << room;
  }
  // Room for exactly the data is enough, because the end code produces no output.
  Bytes exact(data.size());
  size_t produced = 0;
  EXPECT_EQ(DclExplodeMemory(stream.data(), stream.size(), exact.data(), exact.size(), &produced),
            CMP_NO_ERROR);
  EXPECT_EQ(exact, data);
}

}  // namespace
