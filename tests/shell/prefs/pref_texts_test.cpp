// Font specifications, animation seconds and integer lists.
#include "model/memory.h"
#include "prefs_fixture.h"

#include <vector>

namespace {

// The face ends at the first comma, and the size is the first run of digits after it, so "8,9"
// gives 8. No digits give 0, and a number too large gives 0x7FFF. The face size counts the closing
// zero: a field of 6 keeps "Times".
TEST(FontSpec, FaceAndPointSize) {
  const struct {
    const char* text;
    int faceSize;
    const char* face;
    int size;
  } cases[] = {
      {"Courier,10", 40, "Courier", 10},
      {"System", 40, "System", 0},
      {"Arial, size 12", 40, "Arial", 12},
      {"Arial,", 40, "Arial", 0},
      {"Times New Roman,8,9", 40, "Times New Roman", 8},
      {"Times New Roman,8", 6, "Times", 8},  // the face is cut to its field
      {",14", 40, "", 14},
      {"Big,123456789012", 40, "Big", 0x7FFF},
  };
  for (const auto& c : cases) {
    char face[40];
    // Starts at -1, which no case expects, so a size the parser failed to store would show.
    int size = -1;
    MaiParseFontSpec(c.text, face, c.faceSize, &size);
    EXPECT_STREQ(face, c.face) << c.text;
    EXPECT_EQ(size, c.size) << c.text;
  }
}

// Digits past the third decimal are dropped, not rounded: 1.2345 gives 1234. The result must fit a
// signed 16-bit word, so 32.767 is the largest value taken; anything larger, negative or malformed
// gives one second.
TEST(AnimateSeconds, ScaledToMilliseconds) {
  const std::pair<const char*, int> cases[] = {
      {"0.25", 250}, {"2", 2000},   {"1.2345", 1234}, {"letters", 1000}, {"-1", 1000}, {"40", 1000},
      {"32.767", 32767}, {"32.768", 1000}, {".5", 500}, {"1.", 1000 * 1}, {"1.2.3", 1000}, {"", 1000},
      {".", 1000},  {"0", 0},      {"-0", 0},         {"99999999999", 1000}, {"1 ", 1000},
  };
  for (auto [text, ms] : cases) EXPECT_EQ(MaiParseSeconds(text), ms) << text;
}

std::vector<int> Parse(const char* text) {
  // Preset to a wrong value, so that a null result must also have set the count to 0. A block that
  // is returned belongs to the caller, who frees it with MemFarFree.
  WORD count = 99;
  LPWORD words = PrefParseIntList(text, &count);
  std::vector<int> v(words, words + count);
  if (words) MemFarFree(words);
  else EXPECT_EQ(count, 0);
  return v;
}

// A run of five digits is dropped whole, not split: 12345 yields neither 1234 nor 5. Any other
// character separates, the minus sign too, so "-4" reads as 4.
TEST(IntList, RunsOfUpToFourDigits) {
  EXPECT_EQ(Parse("1,2,,30,12345,7"), (std::vector<int>{1, 2, 30, 7}));
  EXPECT_EQ(Parse(""), std::vector<int>{});
  EXPECT_EQ(Parse("abc, ,12345"), std::vector<int>{});
  EXPECT_EQ(Parse("-4;9999 x0001"), (std::vector<int>{4, 9999, 1}));
  // Enough numbers to grow the block several times.
  std::string many;
  std::vector<int> want;
  for (int i = 0; i < 200; ++i) {
    // The largest value is 199 * 37 = 7363, so each number stays within four digits and none is
    // dropped.
    many += (i ? "," : "") + std::to_string(i * 37 % 10000);
    want.push_back(i * 37 % 10000);
  }
  EXPECT_EQ(Parse(many.c_str()), want);
}

TEST_F(PrefsTest, IntListsWrittenAndReadBack) {
  const WORD words[] = {1, 22, 333, 4444};
  ASSERT_TRUE(EdcWriteIntList(kPrefToolBarTools, words, 4));
  EXPECT_NE(Ini().find("ToolBarTools=1,22,333,4444\n"), std::string::npos);
  WORD count = 0;
  LPWORD back = EdcReadIntList(kPrefToolBarTools, &count);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(std::vector<WORD>(back, back + 4), std::vector<WORD>(words, words + 4));
  MemFarFree(back);

  // With a count of 0 the words are ignored and the key is written with no value. It reads back as
  // null, the same answer as for a missing key.
  ASSERT_TRUE(EdcWriteIntList(kPrefToolBarTools, words, 0));
  EXPECT_NE(Ini().find("ToolBarTools=\n"), std::string::npos);
  EXPECT_EQ(EdcReadIntList(kPrefToolBarTools, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(EdcReadIntList(kPrefToolBarGroups, &count), nullptr);  // missing key

  WriteIni("ToolBarGroups=3,,12345,8\n");
  back = EdcReadIntList(kPrefToolBarGroups, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(back[0], 3);
  EXPECT_EQ(back[1], 8);
  MemFarFree(back);
}

}  // namespace
