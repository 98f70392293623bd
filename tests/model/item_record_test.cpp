/*
 * Checks how item records are allocated, freed and reused inside a segment, and how the counters
 * in the outline header follow. AppendChild creates typed items, and the tests compare header
 * values before and after a change of type, a free or a mark. Further tests cover the class flags
 * and the resource id, which depend on the item's type as well as on the stored bits.
 */
#include "model/item_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/edit_state.h"
#include "model/item_common.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

namespace {

class ItemRecordTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    OutlCreate(0, TRUE, FALSE);
    root = modeltest::Root();
  }
  LONG Count(int offset) { return tarn::gets32(OutlCurrentHeader() + offset); }
  HITEM root = 0;
};

TEST_F(ItemRecordTest, FreedRecordsAreReusedZeroedAndShort) {
  HITEM a = modeltest::AppendChild(root, itype::SetStmt);
  BYTE* rec = ItemPtr(a);
  // Fills bytes 4 to 18 with a pattern, so a reused record that was not zeroed shows up in the
  // loop below.
  std::memset(rec + 4, 0x5A, 15);
  EXPECT_EQ(2u, tarn::get32(OutlCurrentHeader() + ohdr::ItemCount));
  ItemFreeRecord(a);
  ItemFreeRecord(a);  // a second free changes nothing
  EXPECT_EQ(1u, tarn::get32(OutlCurrentHeader() + ohdr::ItemCount));
  HITEM b = ItemAllocRecord(root);
  EXPECT_EQ(a, b);
  rec = ItemPtr(b);
  EXPECT_EQ(irec::f1Short, rec[irec::Flags1]);
  for (int i = 0; i < irec::kBytes; ++i) {
    if (i != irec::Flags1) {
      EXPECT_EQ(0, rec[i]) << i;
    }
  }
  HITEM c = ItemAllocRecord(root);
  // The freed place is used up by b, so c is a new record, five units further on.
  EXPECT_EQ(HITEM_UNIT(b) + 5, HITEM_UNIT(c));
  BYTE* base = OutlSegSelector(HITEM_SEG(root));
  EXPECT_EQ(HITEM_UNIT(c) + 1, heap::W(base, heap::ohItemLimit));
  EXPECT_EQ(3, heap::W(base, heap::ohItemCount));
}

// A damaged free list naming a unit whose record would run past the segment
// is passed over: the new record lies inside the segment.
TEST_F(ItemRecordTest, AFreeListPastTheSegmentIsNotFollowed) {
  BYTE* base = OutlSegSelector(HITEM_SEG(root));
  // This is the last whole unit of the segment. Records are spaced five units apart in the test
  // above, so one starting here would run past the end, and the free list must not hand it out.
  WORD last = static_cast<WORD>(OutlSegSize(HITEM_SEG(root)) / heap::kUnit - 1);
  heap::PutW(base, heap::hhRecordPtr, static_cast<WORD>(last + 1));
  heap::PutW(base, heap::ohFreeItem, last);
  HITEM h = ItemAllocRecord(root);
  ASSERT_NE(0u, h);
  EXPECT_NE(last, HITEM_UNIT(h));
}

TEST_F(ItemRecordTest, TypesAreCountedByKind) {
  struct Case {
    WORD type;
    int counter;
  } cases[] = {
      {itype::IntFunName, ohdr::FunctionCount},   {itype::ExtFunName, ohdr::FunctionCount},
      {itype::DialogBox, ohdr::DialogBoxCount},   {itype::FormWindow, ohdr::FormWindowCount},
      {itype::TableWindow, ohdr::TableWindowCount}, {itype::MDIWindow, ohdr::MdiWindowCount},
      {itype::Field, ohdr::OtherWindowCount},     {itype::SetStmt, ohdr::StatementCount},
      {itype::StringVar, ohdr::VariableCount},    {itype::Remark, ohdr::RemarkCount},
      {itype::TextItem, ohdr::RemarkCount},
  };
  for (const Case& c : cases) {
    LONG before = Count(c.counter);
    LONG weighted = Count(ohdr::WeightedCount);
    HITEM h = modeltest::AppendChild(root, c.type);
    // Differences are compared instead of fixed totals, because several types share a counter and
    // the root is counted too. Freeing the item must restore both values before the next case.
    EXPECT_EQ(before + 1, Count(c.counter)) << c.type;
    EXPECT_EQ(weighted + ModelTypeCompileWeight(c.type), Count(ohdr::WeightedCount)) << c.type;
    ItemFreeRecord(h);
    EXPECT_EQ(before, Count(c.counter)) << c.type;
    EXPECT_EQ(weighted, Count(ohdr::WeightedCount)) << c.type;
  }
}

TEST_F(ItemRecordTest, ChangingTheTypeMovesTheCount) {
  HITEM h = modeltest::AppendChild(root, itype::FormWindow);
  EXPECT_EQ(1, Count(ohdr::FormWindowCount));
  // ItemSetType returns the type the item had before.
  EXPECT_EQ(itype::FormWindow, ItemSetType(h, itype::DialogBox));
  EXPECT_EQ(0, Count(ohdr::FormWindowCount));
  EXPECT_EQ(1, Count(ohdr::DialogBoxCount));
  LONG weighted = Count(ohdr::WeightedCount);
  // Setting the type an item already has must leave the counters as they are.
  ItemSetType(h, itype::DialogBox);
  EXPECT_EQ(1, Count(ohdr::DialogBoxCount));
  EXPECT_EQ(weighted, Count(ohdr::WeightedCount));
}

TEST_F(ItemRecordTest, ReturnValuesAreNotCountedAsVariables) {
  HITEM fn = modeltest::AppendChild(root, itype::IntFunName);
  HITEM ret = modeltest::AppendChild(fn, itype::IntReturns);
  HITEM v = modeltest::AppendChild(ret, itype::NumberVar);
  LONG before = Count(ohdr::VariableCount);
  // Counting is called directly with +1, yet the variable below the return section must not change
  // the total.
  ItemCountType(v, itype::NumberVar, 1);
  EXPECT_EQ(before, Count(ohdr::VariableCount));
}

TEST_F(ItemRecordTest, MarkCompiledGivesUncompiledTypesWeightOneOnce) {
  HITEM h = modeltest::AppendChild(root, itype::Remark);
  ASSERT_EQ(0, ModelTypeCompileWeight(itype::Remark));
  LONG weighted = Count(ohdr::WeightedCount);
  ItemTypeMarkCompiled(h);
  // The weight belongs to the type, not to this one item. It rises from 0 to 1 and adds one to the
  // weighted count; the second call finds it raised and adds nothing.
  EXPECT_EQ(1, ModelTypeCompileWeight(itype::Remark));
  EXPECT_EQ(weighted + 1, Count(ohdr::WeightedCount));
  ItemTypeMarkCompiled(h);
  EXPECT_EQ(weighted + 1, Count(ohdr::WeightedCount));
}

TEST_F(ItemRecordTest, ClassFlagsIgnoreCommentTypes) {
  HITEM obj = modeltest::AppendChild(root, itype::Field);
  HITEM text = modeltest::AppendChild(root, itype::TextItem);
  for (HITEM h : {obj, text}) {
    ItemSetClassRef(h, TRUE);
    ItemSetClassChildRef(h, TRUE);
  }
  EXPECT_TRUE(ItemIsClassRef(obj));
  EXPECT_TRUE(ItemIsClassChildRef(obj));
  EXPECT_TRUE(ItemIsClassDerived(obj));
  EXPECT_FALSE(ItemIsClassRef(text));
  EXPECT_FALSE(ItemIsClassChildRef(text));
  EXPECT_FALSE(ItemIsClassDerived(text));
  ItemSetClassRef(obj, FALSE);
  EXPECT_FALSE(ItemIsClassRef(obj));
  // The child reference is still set, and either of the two flags is enough to make an item
  // class-derived.
  EXPECT_TRUE(ItemIsClassDerived(obj));
}

TEST_F(ItemRecordTest, ResourceIdIsReadOnlyForTypesThatCarryOne) {
  HITEM menu = modeltest::AppendChild(root, itype::MenuItem);
  HITEM stmt = modeltest::AppendChild(root, itype::SetStmt);
  for (HITEM h : {menu, stmt}) {
    BYTE* rec = ItemPtr(h);
    rec[irec::Attr] = 3;  // one inline RESOURCEID record
    rec[irec::Attr + 1] = 21;
    tarn::put16(rec + irec::Attr + 2, 4711);
  }
  // Both items hold the same record bytes, so the different results can only come from their
  // types.
  EXPECT_EQ(4711, ItemGetResourceId(menu));
  EXPECT_EQ(0, ItemGetResourceId(stmt));
}

TEST_F(ItemRecordTest, NewResourceIdsMarkTheOutlineModified) {
  // The edit state must exist before the ids are set, since the test reads its change flag; it is
  // freed again at the end.
  ASSERT_TRUE(EditStateCreate());
  HITEM menu = modeltest::AppendChild(root, itype::MenuItem);
  EXPECT_TRUE(ItemSetResourceId(menu, 0));
  // The item had no id, so storing 0 changes nothing and must not mark the outline. Storing 12
  // does.
  EXPECT_EQ(0, OutlCurrentHeader()[ohdr::Flags] & ohdr::fModified);
  EXPECT_EQ(0, EditState->resourceIdChanged);
  EXPECT_TRUE(ItemSetResourceId(menu, 12));
  EXPECT_EQ(12, ItemGetResourceId(menu));
  EXPECT_NE(0, OutlCurrentHeader()[ohdr::Flags] & ohdr::fModified);
  EXPECT_EQ(1, EditState->resourceIdChanged);
  EditStateFree();
}

}  // namespace
