// Implode's output: exact streams for small inputs, round trips through
// explode over a table of inputs and dictionary sizes, and the sizes that
// show the matches were found.
#include "platform/dcl/dcl.h"
#include "platform/dcl/dcl_memory.h"
#include "dcl_test_data.h"

#include <gtest/gtest.h>

#include <string>

using dcl_test::Bytes;

namespace {

// EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. After
// a failure the caller goes on with whatever the stream holds.
Bytes Implode(const Bytes& data, UINT dict_size) {
  Bytes stream;
  EXPECT_EQ(DclImplodeVector(data.data(), data.size(), dict_size, &stream), CMP_NO_ERROR);
  return stream;
}

Bytes Explode(const Bytes& stream, size_t limit) {
  Bytes out;
  EXPECT_EQ(DclExplodeVector(stream.data(), stream.size(), limit, &out), CMP_NO_ERROR);
  return out;
}

Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// These are byte-exact, so a change in how matches are chosen can fail here even if the result
// still decodes. "ABAB" becomes two literals and a match of length 2 at distance 2; length 2
// carries 2 low distance bits even with the 4096-byte dictionary.
TEST(Implode, WritesTheStreamsOfTheFormatForSmallInputs) {
  struct Case {
    std::string text;
    UINT dict_size;
    Bytes stream;
  };
  const Case cases[] = {
      {"AIAIAIAIAIAIA", 1024, {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f}},
      {"", 1024, {0x00, 0x04, 0x01, 0xff}},
      {"ABAB", 4096, {0x00, 0x06, 0x82, 0x08, 0xed, 0x05, 0xfc, 0x03}},
      {"", 2048, {0x00, 0x05, 0x01, 0xff}},
  };
  for (const Case& c : cases) EXPECT_EQ(Implode(Of(c.text), c.dict_size), c.stream) << c.text;
}

struct Input {
  const char* what;
  Bytes data;
};

// The longest match is 518, since 519 is the end code. A run of 519 is therefore one literal and
// one full match, 520 leaves a single byte over, and 1037 is one literal and two full matches.
std::vector<Input> RoundTripInputs() {
  Bytes pattern1500 = dcl_test::RandomBytes(1500, 11);
  Bytes pattern3000 = dcl_test::RandomBytes(3000, 12);
  std::vector<Input> v = {
      {"empty", {}},
      {"one byte", {0x5A}},
      {"two bytes", {0x00, 0x00}},
      {"all 256 values", {}},
      {"100000 zero bytes", Bytes(100000, 0)},
      {"random 70000", dcl_test::RandomBytes(70000, 1)},
      {"text 200000", dcl_test::TextBytes(200000, 2)},
      {"period 1500", dcl_test::Repeat(pattern1500, 20000)},
      {"period 3000", dcl_test::Repeat(pattern3000, 20000)},
      {"two-byte period", dcl_test::Repeat({0x01, 0x02}, 9999)},
  };
  // Fills the "all 256 values" entry by position, so that entry must stay fourth in the list
  // above.
  for (int i = 0; i < 256; ++i) v[3].data.push_back(static_cast<uint8_t>(i));
  // Runs around the longest match and twice it.
  for (size_t n : {517, 518, 519, 520, 521, 1035, 1036, 1037, 1038})
    v.push_back({"run near a multiple of 518", Bytes(n, 0x77)});
  // A run after a literal, so the first match is one byte away.
  for (size_t n : {518, 519, 520}) {
    Bytes b = {0x01};
    b.insert(b.end(), n, 0x02);
    v.push_back({"literal then a run", b});
  }
  return v;
}

TEST(Implode, RoundTripsThroughExplode) {
  for (const Input& in : RoundTripInputs()) {
    for (UINT dict : {1024, 2048, 4096}) {
      Bytes stream = Implode(in.data, dict);
      // Two header bytes and the 16 bits of the end code are the least a stream can have, which is
      // what empty input gives.
      ASSERT_GE(stream.size(), 4u);
      EXPECT_EQ(stream[0], CMP_BINARY);
      EXPECT_EQ(stream[1], dict == 1024 ? 4 : dict == 2048 ? 5 : 6);
      // The limit is one byte more than the input, so a decoder that produced an extra byte would
      // show up as a difference in content.
      EXPECT_EQ(Explode(stream, in.data.size() + 1), in.data) << in.what << ", dict " << dict;
      // Nine bits per literal is the worst a byte can cost.
      EXPECT_LE(stream.size(), 2 + (in.data.size() * 9 + 16 + 7) / 8) << in.what;
    }
  }
}

TEST(Implode, FindsMatchesUpToTheDictionarySizeAndNoFurther) {
  // Random data repeated at a given period compresses only when the period
  // fits the dictionary.
  struct Case {
    size_t period;
    UINT dict;
    bool shrinks;
  };
  const Case cases[] = {
      {1024, 1024, true},  {1025, 1024, false}, {2048, 2048, true},
      {2049, 2048, false}, {4096, 4096, true},  {4097, 4096, false},
      {3000, 4096, true},  {3000, 2048, false},
  };
  for (const Case& c : cases) {
    // With eight copies, a usable period costs about one copy in literals, 9/8 of an eighth or
    // roughly 0.14 of the data, which is under the sixth allowed. Without usable matches the cost
    // is near 9/8 of the data.
    Bytes data = dcl_test::Repeat(dcl_test::RandomBytes(c.period, 5), c.period * 8);
    Bytes stream = Implode(data, c.dict);
    EXPECT_EQ(Explode(stream, data.size()), data);
    if (c.shrinks)
      EXPECT_LT(stream.size(), data.size() / 6) << c.period << " in " << c.dict;
    else
      EXPECT_GT(stream.size(), data.size()) << c.period << " in " << c.dict;
  }
}

// A match of 518 at distance 1 takes 1 + 7 + 8 + 2 + 4 = 22 bits in the 1024-byte dictionary, so
// 100 of them take 275 bytes, and the limit of 300 leaves little slack for shorter matches.
TEST(Implode, CompressesTextAndRuns) {
  Bytes text = dcl_test::TextBytes(100000, 9);
  EXPECT_LT(Implode(text, 4096).size(), text.size() / 2);
  EXPECT_LT(Implode(text, 4096).size(), Implode(text, 1024).size());
  // A run costs about 20 bits per 518 bytes.
  EXPECT_LT(Implode(Bytes(518 * 100, 0), 1024).size(), 300u);
}

TEST(Implode, RefusesBadParameters) {
  char work[DCL_WORK_BUFFER_SIZE];
  auto read = [](char*, UINT*, void*) -> UINT { return 0; };
  auto write = [](char*, UINT* size, void*) -> UINT { return *size; };
  struct Case {
    UINT type;
    UINT dict;
    UINT expected;
  };
  const Case cases[] = {
      {CMP_ASCII, 1024, CMP_INVALID_MODE}, {7, 4096, CMP_INVALID_MODE},
      {CMP_BINARY, 0, CMP_INVALID_DICTSIZE}, {CMP_BINARY, 512, CMP_INVALID_DICTSIZE},
      {CMP_BINARY, 3000, CMP_INVALID_DICTSIZE}, {CMP_BINARY, 8192, CMP_INVALID_DICTSIZE},
  };
  for (const Case& c : cases) {
    // Implode takes both parameters through pointers, so each case is copied out of the const
    // table.
    UINT type = c.type, dict = c.dict;
    EXPECT_EQ(implode(read, write, work, nullptr, &type, &dict), c.expected) << c.type << "/" << c.dict;
  }
  // Valid parameters again, so that the null work buffer is the only reason to refuse.
  UINT type = CMP_BINARY, dict = 1024;
  EXPECT_EQ(implode(read, write, nullptr, nullptr, &type, &dict), CMP_ABORT);
  EXPECT_EQ(explode(read, write, nullptr, nullptr), CMP_ABORT);
}

// Random bytes cost about 9 bits each, so 10000 of them need some 11250 bytes and must fill the
// 10000-byte buffer before the call fails. The roomy buffer has 11258 bytes, while literals alone
// need 2 + 11252 = 11254.
TEST(Implode, OutputThatDoesNotFitIsAnError) {
  Bytes data = dcl_test::RandomBytes(10000, 4);
  Bytes dst(data.size());
  size_t produced = 0;
  EXPECT_EQ(DclImplodeMemory(data.data(), data.size(), dst.data(), dst.size(), 4096, &produced),
            CMP_ABORT);
  EXPECT_EQ(produced, dst.size());
  Bytes roomy(data.size() * 9 / 8 + 8);
  EXPECT_EQ(DclImplodeMemory(data.data(), data.size(), roomy.data(), roomy.size(), 4096, &produced),
            CMP_NO_ERROR);
  roomy.resize(produced);
  EXPECT_EQ(Explode(roomy, data.size()), data);
}

}  // namespace
