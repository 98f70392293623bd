// Lenient reads of older files and their repairs, the conversion offer,
// the status box of file reads, large comments, double-byte text, and
// pasted text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/edit_state.h"
#include "model/files/clip_block.h"
#include "model/files/text_form.h"
#include "model/files/text_reader.h"
#include "model/files/text_writer.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/status_box_hooks.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "platform/numlib/text.h"
#include "tests/model/files/file_fixture.h"
#include "tests/model/files/outline_listing.h"
#include "tests/model/support/model_world.h"

namespace {

using modeltest::AnswerBoxes;
using modeltest::BoxCount;
using modeltest::Boxes;

using modeltest::RootOf;

using modeltest::Listing;

// Answers the first direct child of the type, or 0. Deeper levels are not searched.
HITEM ChildOfType(HITEM parent, WORD type) {
  for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

std::string Write(BOOL indented = FALSE) {
  std::string out;
  TextWriteOptions o;
  o.indented = indented;
  TextFormWrite(&out, o);
  return out;
}

const std::string kApp = ".head 0 +  Application Description: Old\r\n";
// Kept apart from kApp, which has no version line and is read without complaint. Appending this
// line is what turns a text into an older file.
const std::string kOldVersion = ".head 1 -  Outline Version - 3.1\r\n";

class TextReadRepairsTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    EditStateCreate();
  }
  // The status box and the multi-byte setting outlive a test, so they are put back here, where a
  // failed assertion cannot skip it.
  void TearDown() override {
    ModelSetStatusBox(nullptr);
    TxtSetMultiByte(FALSE);
    EditStateFree();
    ModelTest::TearDown();
  }
  // The flags are independent: lenient accepts an old version, quiet suppresses the box about it,
  // and memory reads the text as pasted rather than as a file.
  static TextReadResult Read(const std::string& text, BOOL lenient = FALSE, BOOL quiet = FALSE, BOOL memory = FALSE) {
    TextReadOptions o;
    o.acceptOldVersion = lenient;
    o.quietAboutOldVersion = quiet;
    o.memory = memory;
    return TextFormRead(text.data(), static_cast<DWORD>(text.size()), o);
  }
};

// Reads one text in three ways. A quiet read is still refused and still reports the old version in
// its result, so a caller can make its own offer; the plain read shows a box.
TEST_F(TextReadRepairsTest, OlderVersionIsRefusedUnlessTheReadIsLenient) {
  AnswerBoxes(IDOK);
  std::string text = kApp + kOldVersion;
  TextReadResult r = Read(text, FALSE, TRUE);
  EXPECT_FALSE(r.outline);
  EXPECT_TRUE(r.oldVersionFound);
  EXPECT_EQ(BoxCount(), 0);
  r = Read(text);
  EXPECT_FALSE(r.outline);
  EXPECT_NE(modeltest::LastBox().text.find("Incorrect outline file version."), std::string::npos);
  // Leniently the old version line becomes an empty current Version line.
  r = Read(text, TRUE);
  ASSERT_TRUE(r.outline);
  EXPECT_TRUE(r.oldVersionFound);
  HITEM version = ChildOfType(ItemFirstChild(RootOf()), itype::Version);
  ASSERT_TRUE(version);
  EXPECT_NE(Write().find(".head 1 -  Outline Version - 4.0.22\r\n"), std::string::npos);
}

TEST_F(TextReadRepairsTest, LenientReadTypesOldKeywordsAndKeepsUnknownLinesAsRemarks) {
  AnswerBoxes(IDCANCEL);  // any line box would end the read
  // The old keyword Table Window must become a child table under Contents. Unknown lines are
  // placed at three spots: under a section, under the converted table with a child of its own, and
  // under a data field that needed no conversion.
  std::string text = kApp + kOldVersion +
                     ".head 1 +  Global Declarations\r\n"
                     ".head 2 -  Some Ancient Line\r\n"
                     ".head 1 +  Form Window: frm\r\n"
                     ".head 2 +  Contents\r\n"
                     ".head 3 +  Table Window: tbl\r\n"
                     ".head 4 +  Unknown Below A Converted Line\r\n"
                     ".head 5 -  Deeper Still\r\n"
                     ".head 3 +  Data Field: df\r\n"
                     ".head 4 -  Unknown Below A Sibling\r\n";
  ASSERT_TRUE(Read(text, TRUE).outline);
  EXPECT_EQ(BoxCount(), 0);
  HITEM app = ItemFirstChild(RootOf());
  HITEM globals = ChildOfType(app, itype::Globals);
  ASSERT_TRUE(globals);
  HITEM remark = ChildOfType(globals, itype::Remark);
  ASSERT_TRUE(remark);
  int len = 0;
  LPCSTR t = ItemGetValueText(remark, kOwnTypeProperty, FALSE, &len, nullptr);
  EXPECT_EQ(std::string(t, len), "Some Ancient Line");
  HITEM contents = ChildOfType(ChildOfType(app, itype::FormWindow), itype::FormContents);
  ASSERT_TRUE(contents);
  HITEM table = ChildOfType(contents, itype::ChildTable);
  ASSERT_TRUE(table);
  // What no type takes under the converted table goes with its subtree;
  // the data field after it is no converted line, so its unknown child
  // stays as a Remark.
  EXPECT_FALSE(ChildOfType(table, itype::Remark));
  HITEM field = ChildOfType(contents, itype::Field);
  ASSERT_TRUE(field);
  EXPECT_TRUE(ChildOfType(field, itype::Remark));
}

TEST_F(TextReadRepairsTest, LenientReadGivesSectionsTheirMissingFixedChildren) {
  AnswerBoxes(IDCANCEL);
  ASSERT_TRUE(Read(kApp + kOldVersion + ".head 1 +  Global Declarations\r\n.head 2 -  Constants\r\n", TRUE).outline);
  // Every item outside the code blocks has each type of its fixed list
  // among its children, in list order.
  std::vector<HITEM> todo = {ItemFirstChild(RootOf())};
  while (!todo.empty()) {
    HITEM h = todo.back();
    todo.pop_back();
    WORD type = ItemGetType(h);
    // The position is kept from one fixed type to the next and never goes back. A child standing
    // before its predecessor in the list is therefore not found, which is how the order is checked
    // along with the presence.
    HITEM c = ItemFirstChild(h);
    const BYTE* list = ItemTypeFixedList(type);
    // The list is read until an entry is 0.
    for (int i = 0; WORD t = ItemTypeListEntry(list, i); ++i) {
      while (c && ItemGetType(c) != t) c = ItemNextSibling(c);
      ASSERT_TRUE(c) << "type " << type << " lacks fixed child " << t;
    }
    for (HITEM k = ItemFirstChild(h); k; k = ItemNextSibling(k)) {
      WORD kt = ItemGetType(k);
      // Inserts, action blocks and Remarks are not entered, so what they contain is not held to
      // the fixed lists.
      if (kt != itype::Insert && kt != itype::AppActions && kt != itype::DoActions && kt != itype::MenuActions &&
          kt != itype::OnActions && kt != itype::Remark)
        todo.push_back(k);
    }
  }
  // The outline is now what a new application has: a plain read of it
  // writes the same text again.
  std::string repaired = Write();
  EXPECT_NE(repaired.find("Design-time Settings"), std::string::npos);
  // This read is not lenient, so it would be refused if the old version line had survived the
  // repair.
  ASSERT_TRUE(Read(repaired).outline);
  EXPECT_EQ(Write(), repaired);
}

// A status box that records what the read asks of it.
struct FakeBox {
  // The box's routines are plain functions without captures, so what they record and what they
  // answer has to live in statics. These keep their values from one test to the next.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  // The number of the pump call at which the box reports a cancel; 0 means that it never does.
  static int& CancelAt() {
    static int at = 0;
    return at;
  }
  static BOOL& CreateOk() {
    static BOOL ok = TRUE;
    return ok;
  }
  static int& Pumps() {
    static int pumps = 0;
    return pumps;
  }
  // Clears the record and the pump count but leaves CancelAt and CreateOk alone, so a test sets
  // those two itself.
  static void Install() {
    Calls().clear();
    Pumps() = 0;
    // Static, because the model is given the table's address and uses it after this function has
    // returned.
    static const StatusBoxRoutines routines = {
        [](HWND) {
          Calls().push_back("create");
          return CreateOk();
        },
        [](UINT id) { Calls().push_back("line1 " + std::to_string(id)); },
        [](LONG total) { Calls().push_back("show " + std::to_string(total)); },
        [](LONG value) { Calls().push_back("progress " + std::to_string(value)); },
        []() {
          Calls().push_back("pump");
          // With CancelAt at 3, the first two pumps answer 0 and the third answers 2, which the
          // read takes as a cancel. With CancelAt at 0 the pumps are not counted at all.
          return CancelAt() && ++Pumps() >= CancelAt() ? 2 : 0;
        },
        []() { Calls().push_back("destroy"); },
        []() -> HWND { return 0; },
        []() -> BOOL { return FALSE; },
        nullptr,
    };
    ModelSetStatusBox(&routines);
  }
  // The calls with runs of pumps counted.
  static std::string Summary() {
    // A run of pumps is held back until another call arrives, and is then written in front of it.
    // Without this the expected text would need a line for each pump.
    std::string out;
    int pumps = 0;
    for (const std::string& c : Calls()) {
      if (c == "pump") {
        ++pumps;
        continue;
      }
      if (pumps) out += "pump x" + std::to_string(pumps) + "\n";
      pumps = 0;
      out += c + "\n";
    }
    // Pumps at the very end have no later call to bring them out, so they are added here.
    if (pumps) out += "pump x" + std::to_string(pumps) + "\n";
    return out;
  }
};

// Follows the calls made to the box through a full read, a pasted read, a cancelled read and a
// read for which no box can be made.
TEST_F(TextReadRepairsTest, FileReadShowsProgressByTopLevelSectionAndCancels) {
  std::string section1 = ".head 1 +  Global Declarations\r\n";
  std::string section2 = ".head 1 -  Libraries\r\n";
  std::string text = kApp + section1 + ".head 2 -  Formats\r\n" + section2;
  FakeBox::CancelAt() = 0;
  FakeBox::CreateOk() = TRUE;
  FakeBox::Install();
  ASSERT_TRUE(Read(text).outline);
  // Progress is the offset of a level 1 line in the text: 41 for Global Declarations and 93 for
  // Libraries, out of 115. The Formats line at level 2 reports none of its own, and the last
  // offset is given once more at the end.
  size_t at1 = kApp.size(), at2 = text.size() - section2.size();
  EXPECT_EQ(FakeBox::Summary(), "create\nline1 2032\nshow " + std::to_string(text.size()) + "\npump x2\nprogress " +
                                    std::to_string(at1) + "\npump x2\nprogress " + std::to_string(at2) +
                                    "\nprogress " + std::to_string(at2) + "\ndestroy\n");
  // Pasted text shows no box.
  FakeBox::Install();
  ASSERT_TRUE(Read(text, FALSE, FALSE, TRUE).outline);
  EXPECT_TRUE(FakeBox::Calls().empty());

  // Cancel in the box ends the read and leaves no outline.
  WORD before = OutlCurrentIndex();
  // The third pump comes after the first progress call in the sequence above, so the cancel
  // arrives while the read is under way and there is a partial outline to remove.
  FakeBox::CancelAt() = 3;
  FakeBox::Install();
  TextReadResult r = Read(text);
  EXPECT_FALSE(r.outline);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(FakeBox::Calls().back(), "destroy");
  // The outline that was current before the read must be current again.
  EXPECT_EQ(OutlCurrentIndex(), before);

  // A box that cannot be made is reported; nothing is read.
  AnswerBoxes(IDOK);
  FakeBox::CancelAt() = 0;
  FakeBox::CreateOk() = FALSE;
  FakeBox::Install();
  EXPECT_FALSE(Read(text).outline);
  EXPECT_NE(modeltest::LastBox().text.find("Not enough memory to read outline."), std::string::npos);
  // The setting is static, so a later test would otherwise start with a box that cannot be made.
  FakeBox::CreateOk() = TRUE;
}

TEST_F(TextReadRepairsTest, LargeFinishedCommentMovesIntoASegmentOfItsOwn) {
  std::string text = kApp + ".head 1 +  Global Declarations\r\n.head 2 +  ! big\r\n";
  // Sixty lines of 87 or 88 characters give the comment over 5,000 characters of text.
  for (int i = 0; i < 60; ++i) text += ".head 3 -  ! line " + std::to_string(i) + " " + std::string(80, 'x') + "\r\n";
  // A small comment after the big one shows that the move is a matter of size: this one stays in
  // the segment of its parent.
  text += ".head 2 -  ! small\r\n.head 1 -  Libraries\r\n";
  ASSERT_TRUE(Read(text).outline);
  HITEM globals = ChildOfType(ItemFirstChild(RootOf()), itype::Globals);
  ASSERT_TRUE(globals);
  // The step from big to small crosses from one segment to another, so the links between siblings
  // must still hold after the move.
  HITEM big = ItemFirstChild(globals), small = ItemNextSibling(big);
  ASSERT_EQ(ItemGetType(big), itype::Remark);
  EXPECT_NE(HITEM_SEG(big), HITEM_SEG(globals));
  EXPECT_EQ(HITEM_SEG(small), HITEM_SEG(globals));
  EXPECT_EQ(ItemGetType(small), itype::Remark);
  // Nothing else changed: the text comes back as it was.
  EXPECT_EQ(Write(), text);
}

TEST_F(TextReadRepairsTest, DoubleByteCharactersStayWholeWhenTheSystemIsMultiByte) {
  // A lead byte whose trail bytes include the bytes that end lines and
  // input, and a blank.
  static const BYTE kLeads[] = {0xF0, 0xF0, 0};
  struct Case {
    const char* name;
    std::string text;
    BOOL memory;
    std::string single, multi;  // the listing of each reading
  };
  const Case cases[] = {
      {"Ctrl-Z trail in a file", kApp + ".head 1 -  ! a\xF0\x1A" "b\r\n.head 1 -  ! c\r\n", FALSE,
       "0 29 Old\n1 188 a\xF0\n", "0 29 Old\n1 188 a\xF0\x1A" "b\n1 188 c\n"},
      {"CR trail in pasted text", "! a\xF0\rb\r\n! c\r\n", TRUE, "0 188 a\xF0\n0 402 b\n0 188 c\n",
       "0 188 a\xF0\rb\n0 188 c\n"},
      {"blank trail at a pasted line's end", "! a\xF0 \r\n", TRUE, "0 188 a\xF0\n", "0 188 a\xF0 \n"},
  };
  AnswerBoxes(IDOK);
  for (const Case& c : cases) {
    for (BOOL multi : {FALSE, TRUE}) {
      // The setting must be in place before the read, which splits the text into lines by it.
      TxtSetMultiByte(multi, kLeads);
      TextReadResult r = Read(c.text, FALSE, FALSE, c.memory);
      std::string want = multi ? c.multi : c.single;
      if (want.empty()) {
        EXPECT_FALSE(r.outline) << c.name;
        continue;
      }
      ASSERT_TRUE(r.outline) << c.name << " multi " << multi;
      EXPECT_EQ(Listing(), want) << c.name << " multi " << multi;
    }
  }
}

TEST_F(TextReadRepairsTest, PastedTextBecomesASharedBlockAndAFailedPasteChangesNothing) {
  ASSERT_TRUE(Read(kApp + ".head 1 +  Global Declarations\r\n.head 2 +  Variables\r\n").outline);
  WORD target = OutlCurrentIndex();
  HITEM variables = ChildOfType(ChildOfType(ItemFirstChild(RootOf()), itype::Globals), itype::Variables);
  ASSERT_TRUE(variables);
  std::string before = Write();
  // Copies a string with its ending null into movable global memory, as clipboard text would
  // arrive. The memory is locked just for the copy, and the test frees it once it is done with the
  // paste.
  auto Global = [](const std::string& s) {
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(s.size() + 1));
    std::memcpy(GlobalLock(g), s.c_str(), s.size() + 1);
    GlobalUnlock(g);
    return g;
  };
  HGLOBAL text = Global("\t\tString: a\r\n\t\tNumber: n\r\n");
  HGLOBAL block = OutlPasteText(text);
  ASSERT_TRUE(block);
  // The pasted lines are read into an outline of their own, but the target must still be the
  // current one afterwards.
  EXPECT_EQ(OutlCurrentIndex(), target);
  EXPECT_EQ(OutlPasteListCount(block), 2);
  // The clipboard's plain text of the block is its indented text.
  HGLOBAL plain = AppFileTextToMemory(block);
  ASSERT_TRUE(plain);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(plain)), "String: a\r\nNumber: n\r\n");
  GlobalUnlock(plain);
  GlobalFree(plain);
  // With 0 as the sibling the pasted items go in as the first children of Variables.
  ASSERT_EQ(OutlPasteSubtrees(block, kPasteAfter, variables, 0, TRUE), 1);
  HITEM a = ItemFirstChild(variables);
  ASSERT_TRUE(a);
  EXPECT_EQ(ItemGetType(a), itype::StringVar);
  ASSERT_TRUE(ItemNextSibling(a));
  // Exactly two items went in, with nothing left behind the second.
  EXPECT_EQ(ItemNextSibling(ItemNextSibling(a)), 0u);
  // The block and the text it was made from are separate memory, and both have to be freed.
  OutlFreeSharedBlock(block);
  GlobalFree(text);

  // The second line's type cannot stand under Variables: the paste is
  // refused after the first one went in, and takes that one back.
  before = Write();
  text = Global("String: b\r\nGlobal Declarations\r\n");
  block = OutlPasteText(text);
  // The text itself can be read, so there is a block; the paste fails only when the items are
  // placed.
  ASSERT_TRUE(block);
  EXPECT_EQ(OutlPasteSubtrees(block, kPasteAfter, variables, 0, TRUE), 0);
  EXPECT_EQ(Write(), before);
  OutlFreeSharedBlock(block);
  GlobalFree(text);

  // A large comment moves into a segment of its own while it is read and
  // still belongs to the paste.
  std::string big = "! big\r\n";
  // The tab puts these lines one level below the first comment, so they make it large without
  // adding top-level entries.
  for (int i = 0; i < 60; ++i) big += "\t! line " + std::string(80, 'x') + "\r\n";
  text = Global(big + "! small\r\n");
  block = OutlPasteText(text);
  ASSERT_TRUE(block);
  // A comment counts once with everything under it, so the list holds big and small.
  EXPECT_EQ(OutlPasteListCount(block), 2);
  OutlFreeSharedBlock(block);
  GlobalFree(text);

  // 64 KB of text is too much to paste.
  text = Global(std::string(0x10000, 'x'));
  // A refused text gives no block, so the text is all there is to free.
  EXPECT_FALSE(OutlPasteText(text));
  GlobalFree(text);
}

class TextConversionTest : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    EditStateCreate();
    // Puts the test inside an opening operation, the span for which the developer's consent is
    // kept. EditState exists only after the create call above.
    EditState->openNesting = 1;
  }
  void TearDown() override {
    EditStateFree();
    FileTest::TearDown();
  }
  // Opens the file for reading, passes the handle on in the record, and answers the new outline's
  // index, or 0 when the read was refused.
  LONG Open(const std::string& path) {
    AppFileRecord record;
    record.hFile = OpenFile(path.c_str(), &record.of, OF_READ);
    return AppFileReadText(0, &record);
  }
};

// Runs one old file through refusal, consent and automatic conversion, and checks the file on disk
// as well as the outline in memory.
TEST_F(TextConversionTest, OlderTextFileIsConvertedAfterTheDeveloperAgrees) {
  std::string path = Path("old.apt");
  std::string old = kApp + kOldVersion + ".head 1 +  Global Declarations\r\n";
  struct Case {
    int answer;
    WORD autoConvert;
    bool converted;
    int boxes;
  };
  // Refusing costs two boxes, the offer and then the version error. Agreeing costs just the offer,
  // and with autoConvert set there is no box at all.
  for (const Case c : {Case{IDCANCEL, 0, false, 2}, Case{IDOK, 0, true, 1}, Case{IDOK, 1, true, 0}}) {
    // A conversion rewrites the file, so the old text is put back for each case.
    filetest::WriteAll(path, filetest::Bytes(old.begin(), old.end()));
    // Consent given in one case would otherwise silence the offer in the next.
    EditState->conversionAgreed = 0;
    EditState->autoConvert = c.autoConvert;
    AnswerBoxes(c.answer);
    LONG index = Open(path);
    EXPECT_EQ(index != 0, c.converted);
    EXPECT_EQ(BoxCount(), c.boxes);
    filetest::Bytes now = filetest::ReadAll(path);
    std::string file(now.begin(), now.end());
    if (!c.converted) {
      // A refused conversion must leave the file on disk byte for byte as it was.
      EXPECT_EQ(file, old);
      EXPECT_NE(modeltest::LastBox().text.find("Incorrect outline file version."), std::string::npos);
      continue;
    }
    // Written back in the current version, and not modified since.
    EXPECT_NE(file.find("Outline Version - 4.0.22"), std::string::npos);
    EXPECT_NE(file.find("Design-time Settings"), std::string::npos);
    // The header below is read from the current outline, so the opened one is selected first.
    OutlMakeCurrent(static_cast<WORD>(index));
    EXPECT_FALSE(OutlCurrentHeader()[ohdr::Flags] & ohdr::fModified);
    // Agreeing holds for the rest of the opening operation.
    EXPECT_EQ(EditState->conversionAgreed, c.autoConvert ? 0 : 1);
    // The free call takes the outline's header handle, not its index.
    OutlFree(OutlHeaderHandle(static_cast<WORD>(index)));
  }
}

}  // namespace
