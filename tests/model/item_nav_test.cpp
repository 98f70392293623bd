/*
 * Checks how the navigation functions move through a tree whose items are spread over several
 * memory segments. An item in its own segment is represented in its parent's chain by a link node,
 * and parent, child and sibling calls must return the real item on either side of it. The fixture
 * builds one small tree, drawn below, and then lets unlocked memory move, so the tests hold only
 * item handles. Later tests add remarks, a broken link and invalid handles.
 */
#include "model/item_nav.h"

#include <gtest/gtest.h>

#include "model/item_common.h"
#include "model/item_record.h"
#include "model/outline_header.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

using modeltest::AppendChild;
using modeltest::AppendInOwnSegment;

namespace {

// root
//   app            own segment (link node in the root's segment)
//     form         own segment (link node in app's segment)
//       f1, f2
//     stmt
//     table        own segment, the last child of app
//   remark
class ItemNavTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    OutlCreate(0, TRUE, FALSE);
    root = modeltest::Root();
    app = AppendInOwnSegment(root, itype::Application, &appLink);
    form = AppendInOwnSegment(app, itype::FormWindow, &formLink);
    f1 = AppendChild(form, itype::Description);
    f2 = AppendChild(form, itype::FormContents);
    stmt = AppendChild(app, itype::SetStmt);
    table = AppendInOwnSegment(app, itype::TableWindow);
    remark = AppendChild(root, itype::Remark);
    // Whatever the model holds unlocked may move now.
    tarn::KernelMoveUnlockedBlocks();
  }
  HITEM root, app, appLink, form, formLink, f1, f2, stmt, table, remark;
};

TEST_F(ItemNavTest, LinkNodesAreResolvedAcrossSegments) {
  EXPECT_NE(HITEM_SEG(app), HITEM_SEG(root));
  EXPECT_NE(HITEM_SEG(form), HITEM_SEG(app));
  EXPECT_EQ(heap::kFirstItemUnit, HITEM_UNIT(form));
  // The calls run while the table is being filled, before the first comparison. Items without a
  // link node, such as stmt and root, are their own link.
  struct Case {
    const char* what;
    HITEM got, want;
  } cases[] = {
      {"first child of root", ItemFirstChild(root), app},
      {"parent of app", ItemParent(app), root},
      {"next of app", ItemNextSibling(app), remark},
      {"prev of remark", ItemPrevSibling(remark), app},
      {"first child of app", ItemFirstChild(app), form},
      {"parent of form", ItemParent(form), app},
      {"next of form", ItemNextSibling(form), stmt},
      {"next of stmt", ItemNextSibling(stmt), table},
      {"prev of stmt", ItemPrevSibling(stmt), form},
      {"prev of table", ItemPrevSibling(table), stmt},
      {"last child of app", ItemLastChild(app), table},
      {"parent of f1", ItemParent(f1), form},
      {"grandparent of f1", ItemGrandParent(f1), app},
      {"next of f2", ItemNextSibling(f2), 0},
      {"prev of form", ItemPrevSibling(form), 0},
      {"parent of root", ItemParent(root), 0},
      {"link of form", ItemLinkOf(form), formLink},
      {"link of stmt", ItemLinkOf(stmt), stmt},
      {"link of root", ItemLinkOf(root), root},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, c.got) << c.what;
  EXPECT_EQ(itype::Clone, ItemGetType(formLink));
}

TEST_F(ItemNavTest, WalkInTreeVisitsEveryItemOnce) {
  // Children come before siblings: after f2 the walk climbs to form and goes on with stmt, and
  // after table it climbs to app and reaches remark.
  HITEM order[] = {app, form, f1, f2, stmt, table, remark};
  HITEM h = root;
  for (HITEM want : order) {
    h = ItemNextInTree(h);
    EXPECT_EQ(want, h);
  }
  EXPECT_EQ(0u, ItemNextInTree(h));
}

TEST_F(ItemNavTest, LevelsAndAncestry) {
  // The root lies one level above the outermost shown items, so app is 0, form and table are 1,
  // and f2 is 2.
  EXPECT_EQ(-1, ItemLevel(root));
  EXPECT_EQ(0, ItemLevel(app));
  EXPECT_EQ(1, ItemLevel(table));
  EXPECT_EQ(2, ItemLevel(f2));
  EXPECT_TRUE(ItemIsAncestorOf(app, f1));
  // Both functions take the upper item first, but they differ on equal handles: an item is its own
  // ancestor here, yet not its own descendant.
  EXPECT_TRUE(ItemIsAncestorOf(f1, f1));
  EXPECT_FALSE(ItemIsAncestorOf(f1, app));
  EXPECT_TRUE(ItemIsDescendant(root, f2));
  EXPECT_FALSE(ItemIsDescendant(f2, f2));
  EXPECT_FALSE(ItemIsDescendant(stmt, f1));
}

TEST_F(ItemNavTest, RealChildrenAndSiblingsSkipRemarksAndInserts) {
  HITEM p = AppendChild(app, itype::IfStmt);
  HITEM r1 = AppendChild(p, itype::Remark);
  HITEM in = AppendChild(p, itype::Insert);
  HITEM r2 = AppendChild(p, itype::Remark);
  EXPECT_EQ(r1, ItemFirstChild(p));
  EXPECT_EQ(0u, ItemFirstRealChild(p));
  HITEM s = AppendChild(p, itype::SetStmt);
  EXPECT_EQ(s, ItemFirstRealChild(p));
  // The chain is now r1, in, r2, s. From r1 the search passes over the insert and the second
  // remark, while backwards from r2 it finds nothing real.
  EXPECT_EQ(s, ItemNextRealSibling(r1));
  EXPECT_EQ(0u, ItemPrevRealSibling(r2));
  EXPECT_EQ(in, ItemPrevSibling(r2));
  HITEM t = AppendChild(p, itype::Remark);
  HITEM u = AppendChild(p, itype::ReturnStmt);
  EXPECT_EQ(u, ItemNextRealSibling(s));
  EXPECT_EQ(s, ItemPrevRealSibling(u));
  EXPECT_EQ(u, ItemLastChild(p));
  EXPECT_NE(0u, t);
  EXPECT_EQ(form, ItemFirstRealChild(app));
  EXPECT_EQ(stmt, ItemNextRealSibling(form));
}

TEST_F(ItemNavTest, LinkedItemWithoutItsRecordHasNoPlaceInTheTree) {
  HITEM packed = AppendChild(app, itype::OnActions);
  // The flag promises a record that names the link node. Without it the parent and siblings cannot
  // be found, so those calls give 0 and the item counts as its own link.
  ItemPtr(packed)[irec::Flags2] |= irec::f2Linked;  // but no HITEM data record
  EXPECT_EQ(0u, ItemParent(packed));
  EXPECT_EQ(0u, ItemNextSibling(packed));
  EXPECT_EQ(packed, ItemLinkOf(packed));
}

TEST_F(ItemNavTest, NullAndForeignHandlesGiveNothing) {
  // Bad handles come in two kinds: units 0 and 0xFFF0 in a segment that exists, and segment
  // numbers 4 and 399.
  HITEM bad[] = {0, MAKEHITEM(HITEM_SEG(app), 0), MAKEHITEM(4, 10), MAKEHITEM(398 + 1, 10),
                 MAKEHITEM(HITEM_SEG(app), 0xFFF0)};
  for (HITEM h : bad) {
    EXPECT_EQ(0u, ItemParent(h)) << h;
    EXPECT_EQ(0u, ItemFirstChild(h)) << h;
    EXPECT_EQ(0u, ItemNextSibling(h)) << h;
    EXPECT_EQ(0, ItemGetType(h)) << h;
    EXPECT_EQ(0u, ItemLinkOf(h)) << h;
  }
}

}  // namespace
