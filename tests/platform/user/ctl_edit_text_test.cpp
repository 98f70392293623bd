/*
 * Checks the edit control's text routines without creating a window: line layout, soft-break
 * marks, undo and word movement. Widths come from a callback that gives ten pixels to each
 * character, so a width of 80 holds eight and the expected lines can be worked out by hand.
 */
#include "platform/user/ctl_edit_text.h"

#include <gtest/gtest.h>

using namespace tarn::user::ctl;

namespace {

// Every character 10 pixels wide.
int tens(const char*, int n) { return n * 10; }

// next is where the following line starts, so it also covers the break: "ab\r\ncd" gives {0, 2,
// 4}.
struct Span {
  int start, len, next;
  bool operator==(const EditLine& l) const { return start == l.start && len == l.len && next == l.next; }
};

TEST(EditTextLayout, LinesBreakAtCrLfAndBetweenWords) {
  struct Case {
    const char* text;
    bool wrap;
    int width;
    std::vector<Span> want;
  };
  const Case cases[] = {
      {"", true, 100, {{0, 0, 0}}},
      {"abc", true, 100, {{0, 3, 3}}},
      {"ab\r\ncd", false, 100, {{0, 2, 4}, {4, 2, 6}}},
      {"ab\r\n", false, 100, {{0, 2, 4}, {4, 0, 4}}},
      // "one two three" at 8 characters: the spaces stay at the end of the line.
      {"one two three", true, 80, {{0, 8, 8}, {8, 5, 13}}},
      {"one two three", false, 80, {{0, 13, 13}}},
      // A word longer than the width is cut where it no longer fits.
      {"abcdefghij", true, 40, {{0, 4, 4}, {4, 4, 8}, {8, 2, 10}}},
      {"aa bb\r\ncc dd ee", true, 60, {{0, 5, 7}, {7, 6, 13}, {13, 2, 15}}},
  };
  for (const Case& c : cases) {
    auto lines = layout_lines(c.text, c.wrap, c.width, tens);
    ASSERT_EQ(lines.size(), c.want.size()) << c.text;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(c.want[i] == lines[i]) << c.text << " line " << i;
  }
}

TEST(EditTextLayout, SoftBreaksRoundTrip) {
  // The lines start at 0, 8 and 15. Only the break at 8 is soft, and its extra CR tells it from a
  // real CR LF when the marks come out again.
  std::string text = "one two three\r\nfour";
  auto lines = layout_lines(text, true, 80, tens);
  std::string soft = with_soft_breaks(text, lines);
  EXPECT_EQ(soft, "one two \r\r\nthree\r\nfour");
  EXPECT_EQ(without_soft_breaks(soft), text);
  EXPECT_EQ(line_of(lines, 8), 1) << "a position at a soft break starts the next line";
  EXPECT_EQ(line_of(lines, 7), 0);
  EXPECT_EQ(line_of(lines, 15), 2);
}

TEST(EditTextUndo, OneStepThatUndoesItself) {
  EditText t;
  t.set("hello");
  t.select(5, 5);
  t.replace(" ", true);
  t.replace("w", true);
  t.replace("o", true);
  EXPECT_EQ(t.text, "hello wo");
  ASSERT_TRUE(t.undo());
  EXPECT_EQ(t.text, "hello") << "typing in a row is one step";
  ASSERT_TRUE(t.undo());
  EXPECT_EQ(t.text, "hello wo") << "undoing the undo";
  t.select(0, 5);
  // Passing false keeps this edit apart from typing, so the X typed next does not join it and one
  // undo removes just the X.
  t.replace("", false);
  EXPECT_EQ(t.text, " wo");
  t.replace("X", true);
  ASSERT_TRUE(t.undo());
  EXPECT_EQ(t.text, " wo") << "typing after a deletion is its own step";
  EXPECT_EQ(word_left("ab  cd ef", 6), 4);
  EXPECT_EQ(word_right("ab  cd ef", 0), 4);
}

}  // namespace
