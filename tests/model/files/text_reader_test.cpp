/*
 * Feeds literal texts to the text reader and checks three results: the outline it built, the flags
 * it returned and the message boxes it raised. Input comes in a head form, where each line states
 * its depth, and an indented form, where leading tabs give it. The reader leaves its outline
 * current, so the listing and item helpers work on the latest successful read without being handed
 * it. The answer for message boxes has to be set before a read that may raise one; setting it also
 * restarts the box count.
 */
#include "model/files/text_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/files/text_writer.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "tests/model/files/outline_listing.h"
#include "tests/model/support/model_world.h"

namespace {

using modeltest::AnswerBoxes;
using modeltest::BoxCount;
using modeltest::Boxes;

using modeltest::RootOf;

using modeltest::Listing;

// Item 0 is the first one below the root, and the count follows tree order, so a child comes
// before its parent's next sibling. Gives 0 when the tree has too few items.
HITEM NthItem(int n) {
  HITEM h = ItemNextInTree(RootOf());
  while (h && n--) h = ItemNextInTree(h);
  return h;
}

class TextReaderTest : public modeltest::ModelTest {
 protected:
  // The text goes in with its length, so the reader is not told the end by a terminating zero.
  // With memory set the text is read as pasted material rather than as a whole application file.
  TextReadResult Read(const std::string& text, BOOL memory = FALSE) {
    TextReadOptions o;
    o.memory = memory;
    return TextFormRead(text.data(), static_cast<DWORD>(text.size()), o);
  }
};

const std::string kApp = ".head 0 +  Application Description: A\r\n";
const std::string kGlobals = ".head 1 +  Global Declarations\r\n";
const std::string kVars = ".head 2 +  Variables\r\n";

TEST_F(TextReaderTest, DepthJumpIsReportedAndSkippedOnOk) {
  AnswerBoxes(IDOK);
  TextReadResult r = Read(kApp + ".head 2 -  Variables\r\n" + kGlobals + kVars + ".head 3 -  String: s\r\n");
  ASSERT_TRUE(r.outline);
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_NE(Boxes()[0].text.find("Line 2: Outline is not indented correctly."), std::string::npos);
  EXPECT_EQ(Listing(), "0 29 A\n1 124\n2 223\n3 206 s\n");
}

// The String line at depth 3 belongs to the unknown line above it and goes with it without a box
// of its own, hence the count of 1. Reading resumes at the next line of depth 2.
TEST_F(TextReaderTest, UntypableLineSkipsItsSubtree) {
  AnswerBoxes(IDOK);
  TextReadResult r = Read(kApp + kGlobals + ".head 2 +  Nothing Of The Kind\r\n.head 3 -  String: lost\r\n" + kVars +
                          ".head 3 -  String: kept\r\n");
  ASSERT_TRUE(r.outline);
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_NE(Boxes()[0].text.find("Line 3: This item type is not allowed here."), std::string::npos);
  EXPECT_EQ(Listing(), "0 29 A\n1 124\n2 223\n3 206 kept\n");
}

TEST_F(TextReaderTest, CancelOrMemoryModeEndsTheReadAndLeavesNoOutline) {
  // An outline made beforehand shows that a failed read puts the previously current one back.
  WORD before = OutlCreate(0, TRUE, FALSE);
  OutlMakeCurrent(before);
  std::string bad = kApp + ".head 3 -  x\r\n";
  AnswerBoxes(IDCANCEL);
  EXPECT_FALSE(Read(bad).outline);
  EXPECT_EQ(BoxCount(), 1);
  EXPECT_EQ(OutlCurrentIndex(), before);
  AnswerBoxes(IDOK);
  // In memory mode the bad depth ends the read with no box at all, although the answer waiting is
  // OK, which would have let a file read continue.
  EXPECT_FALSE(Read(bad, TRUE).outline);
  EXPECT_EQ(BoxCount(), 0);
  EXPECT_EQ(OutlCurrentIndex(), before);
  // A head line without its mark is no head line.
  AnswerBoxes(IDCANCEL);
  EXPECT_FALSE(Read(kApp + ".head 1\r\n").outline);
  EXPECT_NE(modeltest::LastBox().text.find("Input line is invalid."), std::string::npos);
}

TEST_F(TextReaderTest, FileMustBeginWithTheApplication) {
  AnswerBoxes(IDOK);
  // In turn: no application in the indented form, none in the head form, no text at all, and a
  // Ctrl-Z in front, which leaves nothing to read.
  for (const char* text : {"Global Declarations\r\n", ".head 0 +  Global Declarations\r\n", "", "\x1a" ".head 0 +  A"}) {
    EXPECT_FALSE(Read(text).outline) << text;
    EXPECT_NE(modeltest::LastBox().text.find("Invalid application file specified."), std::string::npos);
  }
  // Without head marks the tabs give the depth: none for the application, three for the String.
  TextReadResult r = Read("Application Description: A\r\n\tGlobal Declarations\r\n\t\tVariables\r\n\t\t\tString: s\r\n");
  ASSERT_TRUE(r.outline);
  EXPECT_TRUE(r.indented);
  EXPECT_EQ(Listing(), "0 29 A\n1 124\n2 223\n3 206 s\n");
}

TEST_F(TextReaderTest, PasteCountsTheFirstLinesTabsAsDepthZeroAndMarksItems) {
  // The first line has two tabs, so two are taken off each line: the note with three tabs lands at
  // depth 1.
  TextReadResult r = Read("\t\tString: a\r\n\t\tString: b\r\n\t\t\t! note\r\n", TRUE);
  // The root takes anything, and a comment stands below every type.
  ASSERT_TRUE(r.outline);
  EXPECT_EQ(Listing(), "0 206 a\n0 206 b\n1 188 note\n");
  // A lone line feed and a lone carriage return each end a line too.
  r = Read("\t\tApplication Description: A\n\t\t\tGlobal Declarations\r", TRUE);
  ASSERT_TRUE(r.outline);
  EXPECT_EQ(Listing(), "0 29 A\n1 124\n");
  EXPECT_TRUE(ItemIsMarked(NthItem(0)));
  EXPECT_TRUE(ItemIsMarked(NthItem(1)));
}

TEST_F(TextReaderTest, OverlongValueEndsTheRead) {
  AnswerBoxes(IDOK);
  std::string text = kApp;
  // Lines that are no head lines continue the value above them. 400 lines of 90 characters plus
  // line ends add 36,800 bytes to the application's text, and even the answer OK cannot carry the
  // read past that.
  for (int i = 0; i < 400; ++i) text += std::string(90, 'x') + "\r\n";
  EXPECT_FALSE(Read(text).outline);
  EXPECT_NE(modeltest::LastBox().text.find("Outline item is too long."), std::string::npos);
  // Within the limit the continuation lines make up the value.
  TextReadResult r = Read(kApp + "second\r\n..third\r\n" + kGlobals);
  ASSERT_TRUE(r.outline);
  EXPECT_EQ(Listing(), "0 29 A\r\nsecond\r\n.third\n1 124\n");
}

TEST_F(TextReaderTest, TextItemsKeepTheirTextThroughTheIndentedForm) {
  // The writer puts a blank behind the empty keyword of a text item (here
  // under the root, which takes anything).
  std::string text = "Application Description: A\r\n abc\r\n  two blanks\r\n";
  TextReadResult r = Read(text);
  ASSERT_TRUE(r.outline);
  EXPECT_EQ(Listing(), "0 29 A\n0 402 abc\n0 402  two blanks\n");
  std::string out;
  TextWriteOptions o;
  o.indented = TRUE;
  TextFormWrite(&out, o);
  EXPECT_EQ(out, text);
}

TEST(TextVersion, NumbersAndConvertibleVersions) {
  struct Case {
    const char* text;
    WORD number;
  } numbers[] = {{"4.0.22", 4022}, {"30", 3000}, {"v 3.1", 3100}, {"1.2.3.4.5", 1234}, {"2A", 3000}, {"none", 0},
                 {"", 0}, {"5-1", 5000}};
  for (const Case& c : numbers) EXPECT_EQ(TextFormVersionNumber(c.text), c.number) << c.text;
  struct Of {
    const char* text;
    BOOL convertible;
    // The file's number is reported even when it cannot be converted, as with 2900, just below the
    // range, and 4100, above the current 4022. Letter case does not matter, but without the full
    // label the number is 0.
    WORD file;
  } ofs[] = {{"Outline Version - 3.1", TRUE, 3100}, {"outline version - 30", TRUE, 3000},
             {"Outline Version - 2.9", FALSE, 2900}, {"Outline Version - 4.1", FALSE, 4100},
             {"Outline Version - 4.0.22", TRUE, 4022}, {"Version 3.1", FALSE, 0}};
  for (const Of& c : ofs) {
    // Starting file at 1 proves that the 0 expected for an unlabelled text is really stored by the
    // call.
    WORD file = 1, current = 0;
    EXPECT_EQ(TextFormVersionOf(c.text, &file, &current), c.convertible) << c.text;
    EXPECT_EQ(file, c.file) << c.text;
    EXPECT_EQ(current, 4022);
  }
}

TEST_F(TextReaderTest, VersionLineDecidesBeforeTheSettings) {
  AnswerBoxes(IDOK);
  struct Case {
    std::string text;
    bool reads, oldFound, message;
  } cases[] = {
      {kApp + ".head 1 -  Outline Version - 4.0.22\r\n.head 1 +  Design-time Settings\r\n", true, false, false},
      {kApp + ".head 1 -  Outline Version - 3.1\r\n", false, true, true},
      {kApp + ".head 1 -  Outline Version - 1.0\r\n", false, false, true},
      {kApp + ".head 1 +  Design-time Settings\r\n", false, false, true},
  };
  for (const Case& c : cases) {
    for (BOOL quiet : {FALSE, TRUE}) {
      // Set anew in each round so that the count below covers one read only.
      AnswerBoxes(IDOK);
      TextReadOptions o;
      o.quietAboutOldVersion = quiet;
      TextReadResult r = TextFormRead(c.text.data(), static_cast<DWORD>(c.text.size()), o);
      EXPECT_EQ(r.outline != 0, c.reads) << c.text;
      EXPECT_EQ(r.oldVersionFound != 0, c.oldFound) << c.text;
      // The quiet option silences the box only for a convertible old version. The read still fails
      // and the flag is still set; the other refusals keep their box.
      bool quietOld = quiet && c.oldFound;
      EXPECT_EQ(BoxCount(), c.message && !quietOld ? 1 : 0) << c.text;
      if (c.message && !quietOld) {
        EXPECT_EQ(modeltest::LastBox().text, "Incorrect outline file version.");
      }
    }
  }
}

TEST_F(TextReaderTest, CtrlZEndsTheInput) {
  AnswerBoxes(IDOK);
  TextReadResult r = Read(kApp + kGlobals + "\x1a" + kVars);
  ASSERT_TRUE(r.outline);
  EXPECT_EQ(Listing(), "0 29 A\n1 124\n");
  // The literal is split after \x1a because the "a" of "ables" is a hex digit and would be taken
  // into the escape.
  r = Read(kApp + kGlobals + ".head 2 -  Vari\x1a" "ables\r\n" + kVars);
  ASSERT_TRUE(r.outline);
  EXPECT_EQ(Listing(), "0 29 A\n1 124\n");  // "Vari" matches nothing; the rest is gone
  // Here Ctrl-Z follows a complete line, which still counts, while the Libraries line behind it is
  // lost. Pasted text obeys the same rule.
  r = Read("\tApplication Description: A\r\n\t\tGlobal Declarations\x1a\r\n\t\tLibraries\r\n", TRUE);
  ASSERT_TRUE(r.outline);
  EXPECT_EQ(Listing(), "0 29 A\n1 124\n");
}

TEST_F(TextReaderTest, DataBlocks) {
  AnswerBoxes(IDOK);
  struct Case {
    const char* what;
    std::string block;
    WORD wantLength;  // 0: no record
  } cases[] = {
      {"gap between offsets", "0000: 0102\r\n0040: FF\r\n", 0x41},
      {"lower-case digits", "0000: ab cd\r\n", 2},
      {"offset without colon", "0000 01\r\n", 0},
      {"line starting with a colon", ": 01\r\n", 0},
      {"odd digit", "0000: 0\r\n", 0},
      {"offset at the limit", "FFFF: 01\r\n", 0},
      {"huge offset", "FFFFFFFFFF: 01\r\n", 0},
  };
  for (const Case& c : cases) {
    TextReadResult r = Read(kApp + ".data ICON\r\n" + c.block + ".enddata\r\n" + kGlobals);
    ASSERT_TRUE(r.outline) << c.what;
    WORD len = 0;
    const BYTE* data = ItemFindAttr(NthItem(0), DK_ICON, &len);
    EXPECT_EQ(len, c.wantLength) << c.what;
    if (c.wantLength == 0x41) {
      ASSERT_TRUE(data);
      EXPECT_EQ(data[0], 1);
      EXPECT_EQ(data[1], 2);
      EXPECT_EQ(data[2], 0);
      EXPECT_EQ(data[0x40], 0xFF);
    }
    // The line after the block is read in every case.
    EXPECT_EQ(ItemGetType(NthItem(1)), itype::Globals) << c.what;
  }
  // Unknown kinds and kinds that travel as text are passed over.
  TextReadResult r = Read(kApp + ".data NOSUCH\r\n0000: 01\r\n.enddata\r\n.data TEXT\r\n0000: 41\r\n.enddata\r\n" + kGlobals);
  ASSERT_TRUE(r.outline);
  EXPECT_EQ(Listing(), "0 29 A\n1 124\n");
  // The count has run since the start of the test, so this also shows that the malformed blocks
  // above were dropped without a box.
  EXPECT_EQ(BoxCount(), 0);
}

HITEM FirstOfType(WORD type) {
  for (HITEM h = ItemNextInTree(RootOf()); h; h = ItemNextInTree(h))
    if (ItemGetType(h) == type) return h;
  return 0;
}

// The Resource Id line becomes an attribute record of the group box, held as a 16-bit number.
// Input may be hexadecimal, but the writer gives decimal: 0x1F comes back as 31. The group box
// also comes back with "-" where the source had "+".
TEST_F(TextReaderTest, ResourceIdLineSetsTheParentsIdAndIsWrittenBack) {
  std::string text = kApp + ".head 1 +  Form Window: f\r\n.head 2 +  Contents\r\n.head 3 +  Group Box: g\r\n"
                            ".head 4 -  Resource Id: 0x1F\r\n.head 4 -  Visible? No\r\n";
  AnswerBoxes(IDOK);
  TextReadResult r = Read(text);
  ASSERT_TRUE(r.outline);
  EXPECT_EQ(BoxCount(), 0);
  HITEM group = FirstOfType(itype::GroupBox);
  WORD len = 0;
  const BYTE* rec = ItemFindAttr(group, DK_RESOURCEID, &len);
  ASSERT_TRUE(rec);
  EXPECT_EQ(tarn::get16(rec), 0x1F);
  std::string out;
  TextFormWrite(&out, TextWriteOptions{});
  EXPECT_NE(out.find("\r\n.head 3 -  Group Box: g\r\n.head 4 -  Resource Id: 31\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\r\n.head 4 -  Visible? No\r\n"), std::string::npos);
}

}  // namespace

// The "!" and the blank after it select the comment type and are not part of its value.
TEST_F(TextReaderTest, CommentsStandBelowOrdinaryItems) {
  TextReadResult r = Read(kApp + kGlobals + ".head 2 -  ! about the globals\r\n");
  ASSERT_TRUE(r.outline);
  EXPECT_EQ(Listing(), "0 29 A\n1 124\n2 188 about the globals\n");
}
