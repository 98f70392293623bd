/*
 * Checks moving the marked children of a section to the front or the back of their siblings.
 * EdcMoveMarkedItems copies the marked items into a block, pastes the copies at the new place and
 * removes the originals, whose views are closed through the removeItemViews link. The result is
 * the parent section, or 0 when nothing was moved. Since the work needs memory at several points,
 * the failure tests make allocations fail and compare order, line count and marks with the state
 * before the call.
 */
#include "model/files/clip_block.h"
#include "model/files/subtree_ops.h"
#include "platform/kernel/kernel_test_support.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"
#include "tests/shell/edc/edit_fixture.h"

#include <map>
#include <vector>

namespace {

using edctest::Names;

class MoveMarkedTest : public edctest::EditTest {};

TEST_F(MoveMarkedTest, BringToFrontAndSendToBack) {
  // The marked items keep their order among themselves: B and D go ahead of A and C as B D A C.
  // Marking A alone leaves the order as it is, yet the call still succeeds and sets the modified
  // flag.
  struct Case {
    BOOL toFront;
    const char* marked;
    const char* after;
  } cases[] = {
      {TRUE, "BD", "B D A C"},
      {TRUE, "A", "A B C D"},
      {FALSE, "AB", "C D A B"},
      {FALSE, "AC", "B D A C"},
  };
  Fields("ABCD");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    // Marks stay on items that were moved and marking toggles, so marks left from the previous
    // case would be switched off instead of on.
    OutlUnmarkAll();
    // back to A B C D
    for (char n : std::string("ABCD")) OutlMoveItem(index, ItemLastChild(contents), Child(contents, std::string(1, n)));
    ASSERT_EQ(Names(contents), "A B C D");
    Mark(c.marked);
    EXPECT_EQ(EdcMoveMarkedItems(index, c.toFront), contents);
    EXPECT_EQ(Names(contents), c.after);
    EXPECT_TRUE(OutlCurrentHeader()[ohdr::Flags] & ohdr::fModified);
    modeltest::CheckDisplay(root);
  }
}

TEST_F(MoveMarkedTest, TheOriginalsViewsCloseOnlyForTheCurrentOutline) {
  static std::vector<HITEM> closed;
  closed.clear();
  edcLinks.removeItemViews = [](HITEM item, int mode) {
    EXPECT_EQ(mode, 1);
    closed.push_back(item);
  };
  Fields("ABCD");
  Mark("BD");
  // Taken before the move, because afterwards the names B and D belong to the copies.
  std::vector<HITEM> originals = {Child(contents, "B"), Child(contents, "D")};
  EdcMoveMarkedItems(index, TRUE);
  EXPECT_EQ(closed, originals);

  closed.clear();
  Mark("A");  // toggles A's mark: A, B and D are marked now
  WORD other = OutlCreate(0, TRUE, FALSE);
  OutlMakeCurrent(other);
  // The children stand as B D A C with B, D and A marked, so C is left in front and the result is
  // C B D A.
  EXPECT_EQ(EdcMoveMarkedItems(index, FALSE), contents);
  EXPECT_EQ(OutlCurrentIndex(), other) << "the current outline comes back";
  EXPECT_TRUE(closed.empty());
  OutlMakeCurrent(index);
  EXPECT_EQ(Names(contents), "C B D A");
  edcLinks = EdcLinks{};
}

TEST_F(MoveMarkedTest, SendToBackWithEveryChildMarkedChangesNothing) {
  Fields("AB");
  Mark("AB");
  EXPECT_EQ(EdcMoveMarkedItems(index, FALSE), 0u);
  EXPECT_EQ(Names(contents), "A B");
}

TEST_F(MoveMarkedTest, FailingPasteLeavesTheOutlineAsItWas) {
  Fields("ABCD");
  Mark("BD");
  LONG lines = ItemSubtreeLines(root);
  bool moved = false;
  int refusals = 0;
  // Each round lets one more allocation succeed before the rest fail, so the failure wanders
  // through the whole move until the move gets all it needs. Up to then nothing may have changed.
  for (int after = 0; after < 3000 && !moved; ++after) {
    tarn::KernelFailAllocations(after, 100000);
    modeltest::AnswerBoxes(0);
    EdcMoveMarkedItems(index, TRUE);
    // Failing is switched off before the checks, which may allocate themselves.
    tarn::KernelStopFailingAllocations();
    moved = Names(contents) != "A B C D";
    if (!moved) {
      ++refusals;
      ASSERT_EQ(ItemSubtreeLines(root), lines) << "failing after " << after;
      ASSERT_TRUE(ItemIsMarked(Child(contents, "B")) && ItemIsMarked(Child(contents, "D")));
    }
  }
  ASSERT_TRUE(moved);
  EXPECT_GT(refusals, 1);
  EXPECT_EQ(Names(contents), "B D A C");
  modeltest::CheckDisplay(root);
}

TEST_F(MoveMarkedTest, NoCopyBlockShowsTheClipboardMessage) {
  Fields("AB");
  Mark("A");
  tarn::KernelFailAllocations(0, 100000);
  modeltest::AnswerBoxes(0);
  EXPECT_EQ(EdcMoveMarkedItems(index, TRUE), 0u);
  tarn::KernelStopFailingAllocations();
  ASSERT_GE(modeltest::BoxCount(), 1);
  EXPECT_EQ(modeltest::LastBox().text, "Not enough memory to access clipboard.");
  EXPECT_EQ(Names(contents), "A B");
}

TEST_F(MoveMarkedTest, OnlyGraphicObjectsCanMove) {
  struct Case {
    const char* marked;
    BOOL can;
  } cases[] = {{"", FALSE}, {"F", TRUE}, {"FL", TRUE}, {"FP", TRUE}, {"FB", FALSE}};
  std::map<char, HITEM> items = {{'F', Insert(contents, itype::Frame, "")},
                                 {'L', Insert(contents, itype::Line, "")},
                                 {'P', Insert(contents, itype::Pict, "")},
                                 {'B', Insert(contents, itype::PushButton, "")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    OutlUnmarkAll();
    for (const char* m = c.marked; *m; ++m) ASSERT_TRUE(ItemToggleMarkTree(items[*m]));
    // 7 is neither TRUE nor FALSE, so both answers must be written, also for an empty marking. One
    // push button among the marked items is enough to refuse the whole set.
    BOOL front = 7, back = 7;
    EdcCanMoveMarkedItems(index, &front, &back);
    EXPECT_EQ(front, c.can);
    EXPECT_EQ(back, c.can);
  }
}

}  // namespace
