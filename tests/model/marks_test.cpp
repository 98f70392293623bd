/*
 * Checks marking of items in an outline: toggling, walking and counting marks, and the separate
 * notion of a current item. Marked items share one parent, which the first mark chooses and the
 * removal of the last one clears. Marking an item sets a bit throughout its subtree, whereas
 * marking the application sets one flag in the outline header, so ItemIsMarked has to consult more
 * than the bit.
 */
#include "model/marks.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/item_common.h"
#include "model/outline_header.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

using modeltest::AppendChild;
using modeltest::AppendInOwnSegment;

namespace {

// root / app / {a / {a1, a2}, b, c, d}, root / remark
class MarksTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // The outline must exist and be current before Root can be asked for its root item.
    OutlCreate(0, TRUE, FALSE);
    root = modeltest::Root();
    app = AppendInOwnSegment(root, itype::Application);
    a = AppendChild(app, itype::Globals);
    a1 = AppendChild(a, itype::Remark);
    a2 = AppendChild(a, itype::Remark);
    b = AppendChild(app, itype::Remark);
    c = AppendChild(app, itype::Remark);
    d = AppendInOwnSegment(app, itype::FormWindow);
    remark = AppendChild(root, itype::Remark);
  }
  // Reads the mark bit straight from the record, so that tests can tell a stored mark from one
  // that ItemIsMarked derives.
  static BYTE Bit(HITEM h) { return ItemPtr(h)[irec::Flags1] & irec::f1Marked; }
  HITEM root, app, a, a1, a2, b, c, d, remark;
};

TEST_F(MarksTest, TogglesKeepOneMarkParent) {
  struct Step {
    HITEM* h;
    BOOL ok;
    HITEM* parentAfter;  // null: none
  } steps[] = {
      {&a, TRUE, &app},     // the first mark chooses the parent
      {&a1, FALSE, &app},   // another parent: refused
      {&remark, FALSE, &app},
      {&c, TRUE, &app},
      {&d, TRUE, &app},     // an item of its own segment
      {&a, TRUE, &app},     // off again
      {&c, TRUE, &app},
      {&d, TRUE, nullptr},  // the last mark gone: no mark parent
      {&a1, TRUE, &a},
  };
  for (auto& s : steps) {
    EXPECT_EQ(s.ok, ItemToggleMarkTree(*s.h)) << *s.h;
    EXPECT_EQ(s.parentAfter ? *s.parentAfter : 0, OutlMarkParent()) << *s.h;
  }
  EXPECT_TRUE(ItemIsMarked(a1));
  EXPECT_FALSE(ItemIsMarked(a));
}

TEST_F(MarksTest, SubtreesAndRefusedUnmark) {
  ASSERT_TRUE(ItemToggleMarkTree(a));
  EXPECT_TRUE(Bit(a) && Bit(a1) && Bit(a2));
  // Unmarking inside a marked subtree changes nothing.
  EXPECT_FALSE(ItemToggleMarkTree(a1));
  EXPECT_TRUE(ItemIsMarked(a1));
  ASSERT_TRUE(ItemToggleMarkTree(a));
  EXPECT_FALSE(Bit(a) || Bit(a1) || Bit(a2));
}

TEST_F(MarksTest, ApplicationMarksEverythingWithoutBits) {
  ASSERT_TRUE(ItemToggleMarkTree(app));
  // The application is itself a child of the root, so the root becomes the mark parent. The flag
  // then covers items outside the application too, such as the remark beside it, but not the root.
  EXPECT_EQ(root, OutlMarkParent());
  EXPECT_TRUE(tarn::get16(OutlCurrentHeader() + ohdr::Flags2) & ohdr::fAllMarked);
  for (HITEM h : {app, a, a1, b, d, remark}) {
    EXPECT_TRUE(ItemIsMarked(h)) << h;
    EXPECT_FALSE(Bit(h)) << h;
  }
  EXPECT_FALSE(ItemIsMarked(root));
  EXPECT_FALSE(ItemToggleMarkTree(b));  // inside the marked application
  ASSERT_TRUE(ItemToggleMarkTree(app));
  EXPECT_FALSE(ItemIsMarked(b));
  EXPECT_EQ(0u, OutlMarkParent());
}

TEST_F(MarksTest, WalkingTheMarked) {
  // Marked out of tree order on purpose: the walk below must give a, b, d whatever the order of
  // marking.
  for (HITEM h : {b, d, a}) ASSERT_TRUE(ItemToggleMarkTree(h));
  std::vector<HITEM> seen;
  OutlForEachMarked([](HITEM h, LPVOID data) { static_cast<std::vector<HITEM>*>(data)->push_back(h); }, &seen);
  EXPECT_EQ((std::vector<HITEM>{a, b, d}), seen);
  EXPECT_EQ(a, ItemNextMarked(root));
  EXPECT_EQ(d, ItemNextMarked(b));
  EXPECT_EQ(0u, ItemNextMarked(d));
  // The marked children of a do not count separately, since only the top of each marked subtree
  // does. The starting item is left out as well: from b only d remains.
  EXPECT_EQ(3, OutlCountMarkedFrom(root));
  EXPECT_EQ(1, OutlCountMarkedFrom(b));
  EXPECT_EQ(d, OutlLastMarkedSibling());
  EXPECT_EQ(d, ItemNextMarkedWindowItem(b));  // a form is its own window item
  OutlUnmarkAll();
  EXPECT_EQ(0u, OutlMarkParent());
  for (HITEM h : {a, a1, b, d}) EXPECT_FALSE(ItemIsMarked(h));
  EXPECT_EQ(0u, ItemNextMarked(root));
}

TEST_F(MarksTest, CurrentItem) {
  EXPECT_FALSE(OutlCurrentItemTypeDiffers());
  EXPECT_FALSE(OutlIsCurrentItem(b, kOwnTypeProperty));
  OutlSetCurrentItem(b, kOwnTypeProperty);
  EXPECT_FALSE(OutlCurrentItemTypeDiffers());
  EXPECT_TRUE(OutlIsCurrentItem(b, kOwnTypeProperty));
  // Naming the item's real type amounts to the same as kOwnTypeProperty, as b is a Remark.
  EXPECT_TRUE(OutlIsCurrentItem(b, itype::Remark));
  EXPECT_FALSE(OutlIsCurrentItem(c, kOwnTypeProperty));
  OutlSetCurrentItem(d, itype::Description);  // an attribute of the form
  EXPECT_TRUE(OutlCurrentItemTypeDiffers());
  EXPECT_FALSE(OutlIsCurrentItem(d, kOwnTypeProperty));
  EXPECT_TRUE(OutlIsCurrentItem(d, itype::Description));
}

TEST(MarksText, BlankEditLine) {
  struct Case {
    // Spaces, carriage returns and line feeds count as blank, a tab does not.
    const char* text;
    BOOL blank;
  } cases[] = {{"", TRUE}, {"  \r\n ", TRUE}, {"a", FALSE}, {"   x", FALSE}, {"\t", FALSE}};
  for (auto& c : cases) EXPECT_EQ(c.blank, OutlTextIsBlank(c.text)) << c.text;
}

}  // namespace
