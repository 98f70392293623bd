/*
 * Checks the run-length code byte for byte, then by round trips, then with too little room or
 * input. A group is a control byte followed by literals: the low half counts the zeros that come
 * first, the high half the literals after them, each 15 at most. So 0x12 0x42 stands for 00 00 42.
 * Encode and Decode wrap the raw calls, and Decode also insists that the whole code was consumed.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/files/rle.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Encode(const Bytes& in) {
  // Without zeros to save on, the code grows by one control byte per 15 literals: 30 literals take
  // 32 bytes, and the room here is 34.
  Bytes out(in.size() + in.size() / 15 + 2);
  out.resize(RleEncode(in.data(), out.data(), static_cast<DWORD>(in.size())));
  return out;
}

Bytes Decode(const Bytes& code, DWORD size) {
  Bytes out(size);
  DWORD used = 0, made = 0;
  RleDecode(out.data(), size, code.data(), static_cast<DWORD>(code.size()), &used, &made);
  EXPECT_EQ(code.size(), used);
  out.resize(made);
  return out;
}

Bytes Seq(BYTE from, BYTE to) {
  Bytes b;
  // The counter is an int because a BYTE would wrap at 255 and never pass to = 0xFF.
  for (int v = from; v <= to; ++v) b.push_back(static_cast<BYTE>(v));
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(RleCode, GroupsAreFormedAsTheCodeDefines) {
  struct Case {
    const char* what;
    Bytes in, out;
  } cases[] = {
      {"a single zero between literals stays a literal", {0x41, 0x00, 0x42}, {0x30, 0x41, 0x00, 0x42}},
      {"two zeros close the group", {0x41, 0x00, 0x00, 0x42}, {0x10, 0x41, 0x12, 0x42}},
      {"fifteen literals close a group", Cat({Seq(1, 15), {0x00, 0x43}}), Cat({{0xF0}, Seq(1, 15), {0x11, 0x43}})},
      {"a full group splits at its zero", Cat({{0x01, 0x02, 0x00}, Seq(3, 0x11)}),
       Cat({{0x20, 0x01, 0x02, 0xF1}, Seq(3, 0x11)})},
      {"fifteen zeros are one control byte", Bytes(15, 0), {0x0F}},
      {"trailing zeros", {0x07, 0x00, 0x00, 0x00}, {0x10, 0x07, 0x03}},
      {"a trailing single zero is a literal", {0x07, 0x00}, {0x20, 0x07, 0x00}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.out, Encode(c.in)) << c.what;
    EXPECT_EQ(c.in, Decode(c.out, static_cast<DWORD>(c.in.size()))) << c.what;
  }
}

TEST(RleCode, AChunkOfZerosCodesToControlBytesOnly) {
  Bytes code = Encode(Bytes(kRleChunk, 0));
  // 2184 full groups of 15 zeros make 32760, and the last byte, 0x08, adds 8 to reach the chunk's
  // 32768.
  ASSERT_EQ(2185u, code.size());
  EXPECT_EQ(Bytes(2184, 0x0F), Bytes(code.begin(), code.end() - 1));
  EXPECT_EQ(0x08, code.back());
}

TEST(RleCode, RoundTripsAndStaysWithinItsWorstCase) {
  std::mt19937 rng(7);
  for (int density : {0, 1, 3, 8, 50, 100}) {
    Bytes in(kRleChunk);
    // Nonzero bytes are drawn from 1 to 255, so density alone sets the percentage of zeros.
    for (BYTE& b : in) b = static_cast<BYTE>(static_cast<int>(rng() % 100) < density ? 0 : 1 + rng() % 255);
    Bytes code = Encode(in);
    EXPECT_LE(code.size(), kRleChunkWorst) << density;
    EXPECT_EQ(in, Decode(code, kRleChunk)) << density;
  }
  // Runs of every length, and lone zeros at every place of a group.
  for (int run = 0; run < 40; ++run)
    for (int lead = 0; lead < 17; ++lead) {
      Bytes in = Cat({Bytes(lead, 0x55), Bytes(run, 0), Seq(1, 20), {0}, Seq(1, static_cast<BYTE>(lead + 1))});
      EXPECT_EQ(in, Decode(Encode(in), static_cast<DWORD>(in.size()))) << run << " " << lead;
    }
}

TEST(RleCode, TheDecoderNeverWritesPastTheRoomOrReadsPastTheInput) {
  Bytes code = {0x3F, 1, 2, 3};  // 15 zeros and 3 literals
  struct Case {
    DWORD room;
    DWORD avail;
    DWORD used, made;
  } cases[] = {
      {18, 4, 4, 18},
      {17, 4, 0, 0},  // the group does not fit: nothing of it is written
      {18, 3, 0, 0},  // its literals are not all there
      {0, 4, 0, 0},
  };
  for (const Case& c : cases) {
    Bytes out(c.room + 8, 0xEE);
    DWORD used = 99, made = 99;
    RleDecode(out.data(), c.room, code.data(), c.avail, &used, &made);
    EXPECT_EQ(c.used, used) << c.room << "/" << c.avail;
    EXPECT_EQ(c.made, made) << c.room << "/" << c.avail;
    // The check starts at made, not at room: a refused group must leave even the permitted room
    // untouched. The group needs 15 + 3 = 18 bytes, so a room of 17 gets none.
    for (DWORD i = c.made; i < out.size(); ++i) ASSERT_EQ(0xEE, out[i]) << c.room << "/" << c.avail;
  }
}

}  // namespace
