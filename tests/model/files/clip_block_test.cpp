/*
 * Tests copying, cutting and pasting marked items by way of a shared block. Copy or cut puts the
 * marked subtrees into a scratch outline, and the block records where they came from;
 * OutlPasteSubtrees then inserts copies, either as a trial that only answers or for real. Cutting
 * removes nothing by itself: the caller deletes the originals after a successful paste. The
 * fixture makes two outlines with one form each, leaves the four-field one current, and compares
 * the children's names as a string such as "P A B C".
 */
#include "model/files/clip_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/display_lines.h"
#include "model/files/blob_store.h"
#include "model/files/subtree_ops.h"
#include "model/item_attr.h"
#include "model/item_flags.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline_header.h"
#include "platform/kernel/global_memory.h"
#include "tests/model/support/model2_lines.h"
#include "tests/model/support/model_world.h"
#include "tests/model/support/tree_builder.h"

using modeltest::CheckDisplay;

namespace {

// Text ends at the terminator or at the stored length, whichever comes first; an item without text
// gives a question mark.
std::string Name(HITEM h) {
  WORD len = 0;
  const char* t = reinterpret_cast<const char*>(ItemFindAttr(h, DK_TEXT, &len));
  return t ? std::string(t, strnlen(t, len)) : "?";
}

// The children of h by name.
std::string Names(HITEM h) {
  std::string s;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) s += (s.empty() ? "" : " ") + Name(c);
  return s;
}

HITEM Section(HITEM h, WORD type) {
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

class ClipBlockTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ItemPicturesInstall();
    // The order counts: Build makes its outline current, so the one built last is the one that
    // Root() and the marking calls work on.
    other = Build("X", &otherContents);
    index = Build("P A B C", &contents);
    root = modeltest::Root();
  }
  void TearDown() override {
    // A test that frees the block itself sets it to 0, or it would be freed a second time here.
    if (block) OutlFreeSharedBlock(block);
    ModelTest::TearDown();
  }
  // A form whose contents are fields named by the words of names.
  WORD Build(const char* names, HITEM* contentsOut) {
    WORD at = OutlCreate(0, TRUE, FALSE);
    OutlMakeCurrent(at);
    HITEM r = modeltest::Root();
    ItemRecountLines(r, kLinesExpandAll);
    HITEM app = ItemInsert(r, 0, itype::Application, nullptr, TRUE, FALSE, FALSE);
    // Inserting the form also creates its FormContents section, which Section looks up next.
    HITEM form = ItemInsert(app, 0, itype::FormWindow, nullptr, TRUE, FALSE, FALSE);
    *contentsOut = Section(form, itype::FormContents);
    std::string all = names;
    // Names are single letters with a space between: "P A B C" gives offsets 0, 2, 4 and 6.
    for (size_t i = 0; i < all.size(); i += 2) Field(*contentsOut, all.substr(i, 1));
    ItemRecountLines(r, kLinesExpandAll);
    return at;
  }
  HITEM Field(HITEM parent, const std::string& name) {
    HITEM f = ItemInsert(parent, ItemLastChild(parent), itype::Field, nullptr, TRUE, FALSE, FALSE);
    // The stored length counts the terminator.
    ItemSetAttr(f, itype::Field, DK_TEXT, name.c_str(), static_cast<WORD>(name.size() + 1));
    fields.push_back(f);
    return f;
  }
  // With two items of one name, as after a paste, the first is returned; 0 means there is none.
  HITEM Child(HITEM parent, const std::string& name) {
    for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
      if (Name(c) == name) return c;
    return 0;
  }
  void Mark(std::initializer_list<const char*> names) {
    for (const char* n : names) ASSERT_TRUE(ItemToggleMarkTree(Child(contents, n))) << n;
  }
  WORD index = 0, other = 0;
  HITEM root = 0, contents = 0, otherContents = 0;
  std::vector<HITEM> fields;
  HGLOBAL block = 0;
};

TEST_F(ClipBlockTest, CopyAndPasteIntoAnotherOutline) {
  Mark({"A", "C"});
  block = OutlCopySelection();
  ASSERT_NE(0, block);
  EXPECT_EQ(index, OutlCurrentIndex());
  auto* p = static_cast<BYTE*>(GlobalLock(block));
  WORD scratch = tarn::get16(p);
  GlobalUnlock(block);
  EXPECT_EQ(OutlHeaderHandle(scratch), OutlOfSharedBlock(block));
  ASSERT_EQ(2, OutlPasteListCount(block));
  // Entry 0 is the common parent; the others are the items just before each marked one, P for A
  // and B for C. Past the count comes 0.
  EXPECT_EQ(contents, OutlPasteListEntry(block, 0));
  EXPECT_EQ(Child(contents, "P"), OutlPasteListEntry(block, 1));
  EXPECT_EQ(Child(contents, "B"), OutlPasteListEntry(block, 2));
  EXPECT_EQ(0u, OutlPasteListEntry(block, 3));
  EXPECT_EQ("A C", OutlCall(scratch, Names, modeltest::Root()));

  OutlMakeCurrent(other);
  HITEM x = ItemFirstChild(otherContents);
  ASSERT_EQ(1, OutlPasteSubtrees(block, kPasteAfter, otherContents, x, FALSE));
  EXPECT_EQ("X", Names(otherContents)) << "a trial changes nothing";
  ASSERT_EQ(1, OutlPasteSubtrees(block, kPasteAfter, otherContents, x, TRUE));
  EXPECT_EQ("X A C", Names(otherContents));
  EXPECT_EQ(otherContents, OutlMarkParent());
  CheckDisplay(modeltest::Root());
  // Pasting again gives fresh copies: the block stays usable.
  ASSERT_EQ(1, OutlPasteSubtrees(block, kPasteAfter, otherContents, 0, TRUE));
  CheckDisplay(modeltest::Root());
  EXPECT_EQ("P A B C", OutlCall(index, Names, contents));

  EXPECT_EQ(0, OutlFreeSharedBlock(block)) << "the platform's answer for a freed block";
  block = 0;
  EXPECT_FALSE(OutlIsOpen(scratch));
  EXPECT_EQ(0, OutlPasteSubtrees(0, kPasteAfter, otherContents, 0, TRUE));
}

TEST_F(ClipBlockTest, MoveCommandsThroughACut) {
  struct Case {
    WORD mode;
    std::initializer_list<const char*> marked;
    int result;
    const char* after;
  } cases[] = {
      {kPasteMoveUp, {"A", "C"}, 1, "A P C B"},
      {kPasteMoveDown, {"A"}, 1, "P B A C"},
      {kPasteMoveDown, {"B", "C"}, 0, "P A B C"},  // nothing follows the last
      {kPasteMoveRight, {"P"}, 0, "P A B C"},      // the first child has no previous sibling
      {kPasteMoveUp, {"P"}, 0, "P A B C"},
      {kPasteInPlace, {"A", "B"}, 1, "P A B A B C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " -> " + c.after);
    OutlUnmarkAll();
    Mark(c.marked);
    std::vector<HITEM> originals;
    // Looked up before pasting, since the copies carry the same names.
    for (const char* n : c.marked) originals.push_back(Child(contents, n));
    block = OutlCutSelection();
    ASSERT_NE(0, block);
    int trial = OutlPasteSubtrees(block, c.mode, 0, 0, FALSE);
    EXPECT_EQ(c.result, trial);
    // Neither the cut nor the trial may change the outline.
    EXPECT_EQ("P A B C", Names(contents));
    if (trial) {
      ASSERT_EQ(1, OutlPasteSubtrees(block, c.mode, 0, 0, TRUE));
      // A move is a paste plus a deletion. For A and C moved up the paste gives A P C A B C, and
      // taking out the original A and C leaves A P C B.
      if (c.mode != kPasteInPlace) {
        for (HITEM h : originals) ASSERT_TRUE(ItemDelete(h));
      }
    }
    EXPECT_EQ(c.after, Names(contents));
    CheckDisplay(root);
    OutlFreeSharedBlock(block);
    block = 0;
    // Back to P A B C for the next case.
    OutlUnmarkAll();
    while (HITEM h = ItemFirstChild(contents)) ItemDelete(h);
    for (const char* n : {"P", "A", "B", "C"}) Field(contents, n);
  }
}

TEST_F(ClipBlockTest, IncludedTargetIsRefused) {
  Mark({"A"});
  block = OutlCopySelection();
  OutlMakeCurrent(other);
  // An included parent turns down the trial as well as the real paste.
  ItemSetIncluded(otherContents, TRUE);
  EXPECT_EQ(0, OutlPasteSubtrees(block, kPasteAfter, otherContents, 0, FALSE));
  EXPECT_EQ(0, OutlPasteSubtrees(block, kPasteAfter, otherContents, 0, TRUE));
  EXPECT_EQ("X", Names(otherContents));
}

TEST_F(ClipBlockTest, FailedPasteTakesBackWhatItPasted) {
  Mark({"A", "C"});
  block = OutlCutSelection();
  ASSERT_NE(0, block);
  LONG lines = ItemSubtreeLines(root);
  bool succeeded = false;
  // Lets a growing number of allocations through before they fail, so the failure strikes one step
  // later each round, until the paste needs no more than are granted. The bound of 3000 ends the
  // loop if that does not happen.
  for (int after = 0; after < 3000 && !succeeded; ++after) {
    tarn::KernelFailAllocations(after, 100000);
    int r = OutlPasteSubtrees(block, kPasteMoveUp, 0, 0, TRUE);
    // Goes before the checks, which may allocate themselves.
    tarn::KernelStopFailingAllocations();
    succeeded = r == 1;
    if (!succeeded) {
      ASSERT_EQ("P A B C", Names(contents)) << "failing after " << after;
      ASSERT_EQ(lines, ItemSubtreeLines(root));
    }
  }
  ASSERT_TRUE(succeeded);
  EXPECT_EQ("A P C A B C", Names(contents)) << "the originals stay until the caller deletes them";
  CheckDisplay(root);
}

TEST_F(ClipBlockTest, NothingMarkedGivesNoBlock) {
  EXPECT_EQ(0, OutlCopySelection());
  EXPECT_EQ(0, OutlCutSelection());
  EXPECT_EQ(0, OutlPasteListCount(0));
}

TEST_F(ClipBlockTest, TextItemsGoWhereOnlyRemarksMay) {
  HITEM text = ItemInsert(contents, ItemLastChild(contents), itype::TextItem, nullptr, TRUE, FALSE, FALSE);
  ItemSetAttr(text, itype::TextItem, DK_TEXT, "T", 2);
  HITEM remark = ItemInsert(contents, ItemLastChild(contents), itype::Remark, nullptr, TRUE, FALSE, FALSE);
  ItemSetAttr(remark, itype::Remark, DK_TEXT, "R", 2);
  ItemToggleMarkTree(text);
  ItemToggleMarkTree(remark);
  block = OutlCopySelection();
  OutlMakeCurrent(other);
  ASSERT_EQ(1, OutlPasteSubtrees(block, kPasteAfter, otherContents, ItemFirstChild(otherContents), TRUE));
  EXPECT_EQ("X T R", Names(otherContents));
  // Starts after X, which was there before. The pasted text item must have become a remark, while
  // the remark stays one.
  for (HITEM c = ItemNextSibling(ItemFirstChild(otherContents)); c; c = ItemNextSibling(c))
    EXPECT_EQ(itype::Remark, ItemGetType(c)) << Name(c);
  CheckDisplay(modeltest::Root());
}

}  // namespace
