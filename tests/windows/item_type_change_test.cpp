// Changing an item's type: comments become the items they describe with
// their children typed again; other items change in place or are refused.
#include <string>

#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "tests/windows/app_fixture.h"
#include "windows/design_sync.h"

namespace wintest {
namespace {

using ItemTypeChange = AppWindowsTest;

// Reads a property of an item as text. The buffer starts zeroed, so a property that copies nothing
// reads as an empty string. The default 0xF00 is the property that holds an item's own text, such
// as "n = 1" for a Set statement.
std::string Value(HITEM h, WORD prop = 0xF00) {
  char v[128] = {};
  ItemTextCopy(h, prop, v, sizeof v, FALSE, nullptr);
  return v;
}

TEST_F(ItemTypeChange, UncommentingAStatementTypesItsChildrenAndTakesItsPlace) {
  Open("tests/windows/apps/item_types.apt");
  HITEM remark = Find("!", "If bFlag");
  ASSERT_TRUE(remark);
  HITEM parent = ItemParent(remark);
  // Parent and next sibling are noted before the change, because the remark's handle is not to be
  // used for navigation afterwards.
  HITEM after = ItemNextSibling(remark);
  BYTE* hdr = OutlCurrentHeader();
  // Makes the remark the item being edited, so that the change has to carry this reference over to
  // the item it returns.
  tarn::put32(hdr + ohdr::hItemEdit, remark);

  ASSERT_TRUE(WndCanChangeItemType(parent, itype::Remark, itype::IfStmt));
  HITEM made = WndChangeItemType(remark, itype::IfStmt);
  ASSERT_TRUE(made);
  EXPECT_EQ(itype::IfStmt, ItemGetType(made));
  EXPECT_EQ(parent, ItemParent(made));
  EXPECT_EQ(after, ItemNextSibling(made));
  EXPECT_EQ(made, tarn::get32(OutlCurrentHeader() + ohdr::hItemEdit));
  EXPECT_FALSE(Find("!", "If bFlag"));

  HITEM set = ItemFirstChild(made);
  ASSERT_TRUE(set);
  EXPECT_EQ(itype::SetStmt, ItemGetType(set));
  EXPECT_EQ("n = 1", Value(set));
  HITEM comment = ItemNextSibling(set);
  ASSERT_TRUE(comment);
  // A child that is itself commented out stays a remark: its text "Set n = 2" begins with a
  // keyword but is not made a statement.
  EXPECT_EQ(itype::Remark, ItemGetType(comment));
  EXPECT_EQ("Set n = 2", Value(comment));
  // A line no keyword types is kept with its whole text.
  HITEM text = ItemNextSibling(comment);
  ASSERT_TRUE(text);
  EXPECT_TRUE(ItemGetType(text) == itype::TextItem || ItemGetType(text) == itype::Remark);
  EXPECT_EQ("not a statement at all", Value(text));
  // Three child lines went in and three must come out, with no extra item at the end.
  EXPECT_FALSE(ItemNextSibling(text));
}

TEST_F(ItemTypeChange, UncommentingAnObjectPutsItsTextLinesIntoItsProperties) {
  Open("tests/windows/apps/item_types.apt");
  HITEM remark = Find("!", "Data Field: dfOld");
  ASSERT_TRUE(remark);
  HITEM made = WndChangeItemType(remark, itype::Field);
  ASSERT_TRUE(made);
  // The name is given here, after the change, and the search below relies on it. The length and
  // the top position are not set by the test, so they can only come from the comment's lines.
  ASSERT_TRUE(ItemSetDataFromText(made, 0xF00, "dfOld", 1, FALSE));
  EXPECT_EQ(made, Find("Data Field:", "dfOld"));
  EXPECT_EQ("12", Value(made, itype::DataLength));
  EXPECT_EQ("1.0\"", Value(made, itype::WindowTop));
  // Nothing of the comment is left as a child line.
  for (HITEM c = ItemFirstChild(made); c; c = ItemNextSibling(c)) {
    EXPECT_NE(itype::TextItem, ItemGetType(c));
    EXPECT_NE(itype::Remark, ItemGetType(c));
  }
}

TEST_F(ItemTypeChange, OtherItemsChangeInPlaceWithinTheirSyntaxClassOrAreRefused) {
  Open("tests/windows/apps/item_types.apt");
  struct Case {
    const char* label;
    const char* value;
    WORD to;
    bool allowed;
  } cases[] = {
      {"Set", "n = 3", itype::FunctionCall, true},     // statement to statement
      {"Number:", "n", itype::StringVar, true},        // declaration to declaration
      {"Boolean:", "bFlag", itype::Remark, true},      // commenting out
      {"Set", "n = 3", itype::FormWindow, false},      // not allowed there
      {"Data Field:", "dfName", itype::PushButton, false},  // objects keep their kind
  };
  for (const Case& c : cases) {
    HITEM item = Find(c.label, c.value);
    ASSERT_TRUE(item) << c.label << c.value;
    WORD before = ItemGetType(item);
    // The double negation turns the BOOL into a bool, so that a nonzero answer other than 1 still
    // compares equal to true.
    EXPECT_EQ(c.allowed, !!WndCanChangeItemType(ItemParent(item), before, c.to)) << c.label;
    HITEM got = WndChangeItemType(item, c.to);
    if (c.allowed) {
      // A change in place keeps the handle, so references to the item stay good.
      EXPECT_EQ(item, got) << c.label;
      EXPECT_EQ(c.to, ItemGetType(item)) << c.label;
      // Put back because the rows share items: the first row turns Set "n = 3" into a function
      // call, and the fourth looks it up again as a Set.
      ItemSetType(item, before);
    } else {
      EXPECT_FALSE(got) << c.label;
      EXPECT_EQ(before, ItemGetType(item)) << c.label;
    }
  }
}

}  // namespace
}  // namespace wintest
