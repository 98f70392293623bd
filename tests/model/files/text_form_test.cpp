/*
 * Builds a small application through the item calls, writes it in the head and the indented form,
 * reads the text back and compares both the items and the bytes. The tests share the notion of a
 * current outline: the helpers look at whichever one is current, and a read leaves its new outline
 * current. A test must therefore make outline_ current again before it writes the original a
 * second time. Comparing listings shows that no item or value was lost, while comparing a second
 * write with the first shows that the text itself is stable.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/grammar/data_kinds.h"

#include "model/item_attr.h"
#include "model/item_insert.h"
#include "platform/kernel/bytes.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/text_lines.h"
#include "model/files/text_reader.h"
#include "model/files/text_writer.h"
#include "model/value_text.h"
#include "tests/model/support/model_world.h"

namespace {

HITEM RootOf() { return tarn::get32(OutlCurrentHeader()); }

// Looks at direct children and answers the first match, or 0 when there is none.
HITEM ChildOfType(HITEM parent, WORD type) {
  for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

// Appends after the last child, so the order of calls is the order of the siblings. The checks
// here do not stop the test: after a failed insert the value is skipped and 0 is returned.
HITEM Add(HITEM parent, WORD type, const char* value) {
  HITEM h = ItemInsert(parent, ItemLastChild(parent), type, nullptr, TRUE, TRUE, FALSE);
  EXPECT_TRUE(h) << type;
  if (h && value) {
    EXPECT_TRUE(ItemSetDataFromText(h, kOwnTypeProperty, value, 1, FALSE)) << value;
  }
  return h;
}

std::string Write(BOOL indented) {
  std::string out;
  TextWriteOptions o;
  o.indented = indented;
  TextFormWrite(&out, o);
  return out;
}

// Every item in outline order, as type and value text.
std::string Listing() {
  std::string out;
  // Starting behind the root leaves the root itself out. A line holds level, type and text, such
  // as "0 29 Sample" for the application.
  for (HITEM h = ItemNextInTree(RootOf()); h; h = ItemNextInTree(h)) {
    int len = 0;
    LPCSTR text = ItemGetValueText(h, kOwnTypeProperty, FALSE, &len, nullptr);
    out += std::to_string(ItemLevel(h)) + " " + std::to_string(ItemGetType(h)) + " " + std::string(text, len) + "\n";
  }
  return out;
}

class TextFormTest : public modeltest::ModelTest {
 protected:
  // A form with a field, a global and a function with one statement.
  void BuildApplication(const char* description) {
    outline_ = OutlCreate(0, TRUE, FALSE);
    ASSERT_TRUE(outline_);
    // The item calls below work on the current outline, so this has to come before the first
    // insert.
    OutlMakeCurrent(outline_);
    HITEM app = ItemInsert(RootOf(), 0, itype::Application, nullptr, TRUE, TRUE, FALSE);
    ASSERT_TRUE(app);
    tarn::put32(OutlCurrentHeader() + ohdr::ApplicationItem, app);
    ASSERT_TRUE(ItemSetDataFromText(app, kOwnTypeProperty, description, 1, FALSE));
    // Globals was never added here: inserting the application brought its fixed children along.
    // The sections below and the function's actions are found the same way.
    HITEM globals = ChildOfType(app, itype::Globals);
    ASSERT_TRUE(globals);
    Add(ChildOfType(globals, itype::Variables), itype::StringVar, "sName");
    Add(ChildOfType(globals, itype::Variables), itype::NumberVar, "nCount");
    HITEM fn = Add(ChildOfType(globals, itype::IntFunctions), itype::IntFunName, "Twice");
    Add(ChildOfType(fn, itype::DoActions), itype::SetStmt, "nCount = nCount * 2");
    HITEM form = Add(app, itype::FormWindow, "frmMain");
    // The title is stored as a property of the form, not as a child item, yet the text shows it as
    // a line one level below the form.
    ASSERT_TRUE(ItemSetDataFromText(form, itype::WindowTitle, "Main Window", 1, FALSE));
    HITEM field = Add(ChildOfType(form, itype::FormContents), itype::Field, "dfName");
    // A dump row holds 32 bytes, so 33 force a second row. Its single byte is 32 * 7 = 224,
    // written as "0020: E0".
    BYTE icon[33];
    for (int i = 0; i < 33; ++i) icon[i] = static_cast<BYTE>(i * 7);
    ASSERT_TRUE(ItemStoreAttr(field, DK_ICON, icon, sizeof icon));
  }
  WORD outline_ = 0;
};

// Reads text into a new outline (left current) and answers its listing.
std::string ReadBack(const std::string& text, BOOL memory = FALSE, BOOL* indented = nullptr) {
  TextReadOptions o;
  o.memory = memory;
  TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), o);
  EXPECT_TRUE(r.outline);
  // The form is reported even if the read failed, while the listing is then empty.
  if (indented) *indented = r.indented;
  return r.outline ? Listing() : std::string();
}

TEST_F(TextFormTest, BothFormsRoundTripByteForByte) {
  BuildApplication("Sample");
  std::string items = Listing();
  std::string head = Write(FALSE);
  EXPECT_NE(head.find("\r\n.head 2 -  Title: Main Window\r\n"), std::string::npos);
  EXPECT_NE(head.find("\r\n.data ICON\r\n"
                      "0000: 00070E151C232A31 383F464D545B6269 70777E858C939AA1 A8AFB6BDC4CBD2D9\r\n"
                      "0020: E0\r\n.enddata\r\n"),
            std::string::npos);
  for (BOOL indented : {FALSE, TRUE}) {
    // ReadBack left its own outline current in the previous pass, and this write must start from
    // the original.
    OutlMakeCurrent(outline_);
    std::string first = Write(indented);
    // Preset to the opposite value, so the check fails if the read does not detect the form.
    BOOL readIndented = !indented;
    EXPECT_EQ(ReadBack(first, FALSE, &readIndented), items);
    EXPECT_EQ(readIndented, indented);
    // Writes the outline just read, which is still current, not the original.
    EXPECT_EQ(Write(indented), first) << (indented ? "indented" : "head");
  }
}

TEST_F(TextFormTest, ValueLinesThatLookLikeStructureStayValue) {
  // Continuation lines of a multi-line value that read as item, data or
  // object-block lines, or that begin with '.' at all.
  const char* description =
      "first\r\n.head 1 +  Form Window: injected\r\n.data ICON\r\n0000: 00\r\n.enddata\r\n"
      ".winattr\r\n.end\r\n..two dots\r\n.\r\nlast";
  BuildApplication(description);
  std::string items = Listing();
  std::string head = Write(FALSE);
  EXPECT_NE(head.find("\r\n..head 1 +  Form Window: injected\r\n"), std::string::npos);
  EXPECT_NE(head.find("\r\n...two dots\r\n"), std::string::npos);
  EXPECT_EQ(ReadBack(head), items);
  EXPECT_EQ(Write(FALSE), head);
  OutlMakeCurrent(outline_);
  std::string indented = Write(TRUE);
  EXPECT_EQ(ReadBack(indented), items);
  EXPECT_EQ(Write(TRUE), indented);
}

// Searches the whole current outline in tree order and answers 0 when no item has the type.
HITEM FirstOfType(WORD type) {
  for (HITEM h = ItemNextInTree(RootOf()); h; h = ItemNextInTree(h))
    if (ItemGetType(h) == type) return h;
  return 0;
}

// Puts the tested kinds on one string variable at once, so the read must also keep them apart.
TEST_F(TextFormTest, EveryKindWrittenAsDataRoundTrips) {
  BuildApplication("Kinds");
  HITEM var = FirstOfType(itype::StringVar);
  std::vector<int> kinds;
  for (int k = 1; k < kDataKindCount; ++k) {
    // A resource attribute is a handle into the blob store, and made-up bytes would name no entry
    // to write.
    if (!DataKindWrittenAsData(k) || k == DK_RESOURCE) continue;
    kinds.push_back(k);
    // Kinds without a fixed size get more than 32 bytes, which makes their dump run over several
    // rows.
    WORD len = DataKindFixedSize(k) ? DataKindFixedSize(k) : static_cast<WORD>(40 + k);
    std::vector<BYTE> bytes(len);
    for (WORD i = 0; i < len; ++i) bytes[i] = static_cast<BYTE>(k * 31 + i);
    ASSERT_TRUE(ItemStoreAttr(var, static_cast<BYTE>(k), bytes.data(), len)) << k;
  }
  ASSERT_FALSE(kinds.empty());
  for (BOOL indented : {FALSE, TRUE}) {
    OutlMakeCurrent(outline_);
    std::string first = Write(indented);
    TextReadResult r = TextFormRead(first.data(), static_cast<DWORD>(first.size()), TextReadOptions{});
    ASSERT_TRUE(r.outline);
    HITEM back = FirstOfType(itype::StringVar);
    for (int k : kinds) {
      WORD want = 0, got = 0;
      // Item handles belong to an outline, so each lookup first switches to its own. The wanted
      // bytes are copied into a string before the switch.
      OutlMakeCurrent(outline_);
      const BYTE* a = ItemFindAttr(var, static_cast<BYTE>(k), &want);
      std::string wanted(reinterpret_cast<const char*>(a), want);
      OutlMakeCurrent(r.outline);
      const BYTE* b = ItemFindAttr(back, static_cast<BYTE>(k), &got);
      ASSERT_TRUE(b) << DataKindName(k);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), got), wanted) << DataKindName(k);
    }
    // The last pass of the inner loop left r.outline current, so this writes the copy.
    EXPECT_EQ(Write(indented), first);
  }
}

}  // namespace
