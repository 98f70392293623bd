// Implode and explode driven through their callbacks the way a file reader
// and writer drive them: short reads, refusing writers, misbehaving readers,
// and a work buffer at any alignment.
#include "platform/dcl/dcl.h"
#include "platform/dcl/dcl_memory.h"
#include "dcl_test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using dcl_test::Bytes;

namespace {

struct Stream {
  const Bytes* in = nullptr;
  size_t in_pos = 0;
  size_t chunk = SIZE_MAX;      // at most this many bytes per read
  UINT extra_read = 0;          // claim this many more bytes than asked
  Bytes out;
  size_t write_limit = SIZE_MAX;  // the writer takes no more than this in total
  size_t reads = 0;
  size_t refusals = 0;  // writes taken only in part
};

UINT Read(char* buf, UINT* size, void* param) {
  auto& s = *static_cast<Stream*>(param);
  ++s.reads;
  size_t n = std::min({size_t{*size}, s.in->size() - s.in_pos, s.chunk});
  std::memcpy(buf, s.in->data() + s.in_pos, n);
  s.in_pos += n;
  return static_cast<UINT>(n ? n + s.extra_read : 0);
}

UINT Write(char* buf, UINT* size, void* param) {
  auto& s = *static_cast<Stream*>(param);
  size_t n = std::min(size_t{*size}, s.write_limit - s.out.size());
  if (n < *size) ++s.refusals;
  s.out.insert(s.out.end(), buf, buf + n);
  return static_cast<UINT>(n);
}

struct WorkBuffer {
  // One byte of slack so the buffer can start at an odd address.
  std::unique_ptr<char[]> block{new char[DCL_WORK_BUFFER_SIZE + 1]};
  char* at(size_t offset) { return block.get() + offset; }
};

UINT ImplodeWith(Stream& s, UINT dict, char* work) {
  UINT type = CMP_BINARY;
  return implode(Read, Write, work, &s, &type, &dict);
}

TEST(Callbacks, ShortReadsAndAnyAlignmentGiveTheSameStream) {
  Bytes data = dcl_test::TextBytes(40000, 21);
  Bytes reference;
  ASSERT_EQ(DclImplodeVector(data.data(), data.size(), 4096, &reference), CMP_NO_ERROR);
  WorkBuffer work;
  for (size_t chunk : {size_t{1}, size_t{7}, size_t{511}, SIZE_MAX}) {
    for (size_t offset : {0, 1}) {
      Stream imp;
      imp.in = &data;
      imp.chunk = chunk;
      ASSERT_EQ(ImplodeWith(imp, 4096, work.at(offset)), CMP_NO_ERROR);
      EXPECT_EQ(imp.out, reference) << "chunk " << chunk;

      Stream exp;
      exp.in = &reference;
      exp.chunk = chunk;
      ASSERT_EQ(explode(Read, Write, work.at(offset), &exp), CMP_NO_ERROR);
      EXPECT_EQ(exp.out, data) << "chunk " << chunk;
    }
  }
}

TEST(Callbacks, AWriterThatRefusesStopsEitherDirection) {
  Bytes data = dcl_test::TextBytes(50000, 22);
  Bytes stream;
  ASSERT_EQ(DclImplodeVector(data.data(), data.size(), 1024, &stream), CMP_NO_ERROR);
  WorkBuffer work;
  for (size_t limit : {size_t{0}, size_t{1}, size_t{3000}}) {
    Stream imp;
    imp.in = &data;
    imp.write_limit = limit;
    EXPECT_EQ(ImplodeWith(imp, 1024, work.at(0)), CMP_ABORT) << limit;
    EXPECT_EQ(imp.refusals, 1u) << "no write after the refusal";
    EXPECT_EQ(imp.out.size(), limit);

    Stream exp;
    exp.in = &stream;
    exp.write_limit = limit;
    EXPECT_EQ(explode(Read, Write, work.at(0), &exp), CMP_ABORT) << limit;
    EXPECT_EQ(exp.refusals, 1u);
    EXPECT_EQ(exp.out.size(), limit);
  }
}

TEST(Callbacks, AReaderThatClaimsMoreThanAskedIsAnAbort) {
  Bytes data = dcl_test::TextBytes(10000, 23);
  Bytes stream;
  ASSERT_EQ(DclImplodeVector(data.data(), data.size(), 2048, &stream), CMP_NO_ERROR);
  WorkBuffer work;
  Stream imp;
  imp.in = &data;
  imp.extra_read = 0x8000;
  EXPECT_EQ(ImplodeWith(imp, 2048, work.at(0)), CMP_ABORT);

  Stream exp;
  exp.in = &stream;
  exp.extra_read = 0x8000;
  EXPECT_EQ(explode(Read, Write, work.at(0), &exp), CMP_ABORT);
}

TEST(Callbacks, ExplodeStopsReadingAtTheEndOfItsInput) {
  // A stream cut short meets a reader that keeps answering 0; explode must
  // give up instead of asking forever.
  Bytes data = dcl_test::RandomBytes(3000, 24);
  Bytes stream;
  ASSERT_EQ(DclImplodeVector(data.data(), data.size(), 4096, &stream), CMP_NO_ERROR);
  stream.resize(stream.size() / 2);
  WorkBuffer work;
  Stream exp;
  exp.in = &stream;
  exp.chunk = 100;
  EXPECT_EQ(explode(Read, Write, work.at(0), &exp), CMP_BAD_DATA);
  EXPECT_LE(exp.reads, stream.size() / 100 + 2);
}

}  // namespace
