/*
 * Checks how attribute records are stored on an item, found again, replaced and removed. The
 * fixture makes a new outline with one item, and the tests look both at what the store and find
 * calls answer and at the raw item record. The short flag in that record tells whether its
 * attribute field holds the data itself or refers to a heap block.
 */
#include "model/item_attr.h"

#include <gtest/gtest.h>

#include <string>

#include "model/item_common.h"
#include "model/segments.h"
#include "model/unit_heap.h"
#include "model/type_info.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

namespace {

class ItemAttrTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    OutlCreate(0, TRUE, FALSE);
    item = modeltest::AppendChild(modeltest::Root(), itype::SetStmt);
  }
  bool IsShort() { return ItemPtr(item)[irec::Flags1] & irec::f1Short; }
  std::string Text() {
    BYTE* p = ItemFindAttr(item, DK_TEXT, nullptr);
    // The marker keeps a missing record apart from one that holds an empty string.
    return p ? reinterpret_cast<char*>(p) : "<none>";
  }
  HITEM item = 0;
};

TEST_F(ItemAttrTest, SmallBlocksStayInsideTheRecord) {
  WORD list = 5;
  ASSERT_TRUE(ItemStoreAttr(item, DK_LIST, &list, 2));
  EXPECT_TRUE(IsShort());
  ASSERT_TRUE(ItemStoreAttr(item, DK_TEXT, "x", 2));
  EXPECT_FALSE(IsShort());
  EXPECT_EQ("x", Text());
  ItemRemoveAttr(OutlCurrentIndex(), item, DK_TEXT);
  EXPECT_TRUE(IsShort());
  EXPECT_EQ(3, ItemPtr(item)[irec::Attr]);
  WORD len = 0;
  EXPECT_EQ(5, tarn::get16(ItemFindAttr(item, DK_LIST, &len)));
  EXPECT_EQ(2, len);
}

TEST_F(ItemAttrTest, ReplacingARecordKeepsTheOthersInOrder) {
  WORD one = 1;
  ASSERT_TRUE(ItemStoreAttr(item, DK_TEXT, "ab", 3));
  ASSERT_TRUE(ItemStoreAttr(item, DK_INT, &one, 2));
  std::string longer(300, 'q');
  // With its terminator the new text takes 301 bytes where the old one took 3, so the replacement
  // changes size while the DK_INT record must survive.
  ASSERT_TRUE(ItemStoreAttr(item, DK_TEXT, longer.c_str(), static_cast<WORD>(longer.size() + 1)));
  EXPECT_EQ(longer, Text());
  EXPECT_EQ(1, tarn::get16(ItemFindAttr(item, DK_INT, nullptr)));
  BYTE* rec = ItemPtr(item);
  BYTE* base = OutlSegSelector(HITEM_SEG(item));
  EXPECT_EQ(DK_TEXT, UnitHeapDataAddr(base, tarn::get16(rec + irec::Attr))[0]);  // still the first
}

TEST_F(ItemAttrTest, FixedKindsRefuseOtherLengths) {
  DWORD four = 4;
  EXPECT_FALSE(ItemStoreAttr(item, DK_INT, &four, 4));
  EXPECT_TRUE(IsShort());
  EXPECT_EQ(0, ItemPtr(item)[irec::Attr]);
  EXPECT_FALSE(ItemStoreAttr(0, DK_INT, &four, 2));
}

TEST_F(ItemAttrTest, AFullSegmentKeepsTheOldData) {
  modeltest::AnswerBoxes(IDOK);
  ASSERT_TRUE(ItemStoreAttr(item, DK_TEXT, "old", 4));
  std::string big(40000, 'z');
  int stored = 0;
  // Only a refused store ends this loop, and the item added for that last round stays in the tree
  // without text.
  while (ItemStoreAttr(modeltest::AppendChild(modeltest::Root(), itype::SetStmt), DK_TEXT, big.c_str(), 40001))
    ++stored;
  EXPECT_GE(stored, 3);  // one 40 KB block per 64 KB tile
  EXPECT_EQ("This section of the outline has reached the maximum size.", modeltest::LastBox().text);
  // A refused replacement must leave the earlier record readable.
  EXPECT_FALSE(ItemStoreAttr(item, DK_TEXT, big.c_str(), 40001));
  EXPECT_EQ("old", Text());
}

}  // namespace
