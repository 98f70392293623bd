/*
 * Checks where newly created items land: at the end of a parent, after a sibling or at a numbered
 * position. The tests create an item and read its place back through the parent and sibling links.
 * SetUp leaves a new outline whose root has one child, fn, and keeps the outline's index for the
 * calls that name their outline.
 */
#include "model/item_create.h"

#include <gtest/gtest.h>

#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

namespace {

class ItemCreateTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    index = OutlCreate(0, TRUE, FALSE);
    root = modeltest::Root();
    fn = ItemAppendChild2(root, itype::IntFunName);
    ASSERT_NE(0u, fn);
  }
  // Counts from 0 and includes remarks; the result is 0 when the parent has too few children.
  HITEM Nth(HITEM parent, int n) {
    HITEM c = ItemFirstChild(parent);
    while (c && n--) c = ItemNextSibling(c);
    return c;
  }
  WORD index = 0;
  HITEM root = 0, fn = 0;
};

TEST_F(ItemCreateTest, AppendingAndInsertingAfterASibling) {
  HITEM a = ItemAppendChild2(root, itype::Remark);
  HITEM b = ItemInsertAfter2(fn, itype::SetStmt);
  EXPECT_EQ(fn, Nth(root, 0));
  EXPECT_EQ(b, Nth(root, 1));
  EXPECT_EQ(a, Nth(root, 2));
  EXPECT_EQ(root, ItemParent(b));
  EXPECT_EQ(0u, ItemInsertAfter2(root, itype::SetStmt));  // the root has no parent
}

TEST_F(ItemCreateTest, PositionsCountRealChildrenOnly) {
  HITEM body = ItemAppendChild2(root, itype::OnMessage);
  HITEM first = ItemAppendChild2(body, itype::SetStmt);
  ItemAppendChild2(body, itype::Remark);
  HITEM second = ItemAppendChild2(body, itype::SetStmt);
  // The remark between the two statements does not count. Position 1 therefore lands directly
  // after first, position 2 after second, and 5 is past the end and also lands after second.
  struct Case {
    int position;
    HITEM after;  // 0: in front
  } cases[] = {{0, 0}, {1, first}, {2, second}, {5, second}};
  for (const Case& c : cases) {
    HITEM h = ItemInsertAtPosition2(body, c.position, itype::ReturnStmt);
    ASSERT_NE(0u, h);
    EXPECT_EQ(c.after, ItemPrevSibling(h) == 0 ? 0 : ItemPrevSibling(h)) << c.position;
    // Removing the item gives the next case the same three children to count.
    ItemDestroyNew(h);
  }
}

TEST_F(ItemCreateTest, WithoutRealChildrenTheItemIsAppended) {
  HITEM body = ItemAppendChild2(root, itype::OnMessage);
  HITEM remark = ItemAppendChild2(body, itype::Remark);
  HITEM h = ItemInsertAtPosition2(body, 0, itype::SetStmt);
  EXPECT_EQ(remark, ItemPrevSibling(h));
}

TEST_F(ItemCreateTest, TheFirstFormsReportALine) {
  // An arbitrary start value: the test asks only that the call overwrites it, not which line it
  // reports.
  WORD line = 0x1234;
  HITEM a = ItemAppendChild(root, itype::Remark, &line);
  ASSERT_NE(0u, a);
  EXPECT_NE(0x1234, line);
  EXPECT_EQ(a, ItemLastChild(root));
  line = 0x1234;
  HITEM b = ItemInsertAfter(fn, itype::Remark, &line);
  EXPECT_NE(0x1234, line);
  EXPECT_EQ(b, ItemNextSibling(fn));
  HITEM c = ItemInsertAtPosition(root, 0, itype::Remark, &line);
  EXPECT_EQ(c, ItemFirstChild(root));
}

TEST_F(ItemCreateTest, PerOutlineFormsCreateInTheirOutline) {
  // With a second outline present, the calls below must find the right one through index.
  OutlCreate(0, TRUE, FALSE);
  HITEM h = OutlItemAppendChild2(index, fn, itype::SetStmt);
  ASSERT_NE(0u, h);
  EXPECT_EQ(fn, OutlCall(index, ItemParent, h));
  EXPECT_EQ(0u, OutlItemAppendChild2(0xFFFC, fn, itype::SetStmt));
}

}  // namespace
