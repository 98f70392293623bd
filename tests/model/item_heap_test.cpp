/*
 * Exercises the segment heap in which item records and attribute blocks share one memory block.
 * Records grow towards the blocks, so adding items forces blocks to move, and compaction packs
 * them again. The tests fill the heap with recognisable texts, grow, thin out or compact it, and
 * then check the heap structure and read each text back through its item. Further tests make
 * allocations fail during growth, and look up blocks in the table of references that leads from a
 * block to its item.
 */
#include "model/item_heap.h"
#include "model/item_nav.h"

#include "model/low_memory.h"
#include "model/property_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/heap_layout.h"
#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/segments.h"
#include "model/unit_heap.h"
#include "support/heap_check.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

using namespace heap;
using modeltest::HeapIsSound;

namespace {

class ItemHeapTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NE(0, OutlCreate(0, TRUE, FALSE));
    root = modeltest::Root();
    desc = HITEM_SEG(root);
  }
  // Looks the address up anew on each call; the tests ask again after steps that can resize the
  // segment.
  BYTE* Base() { return OutlSegSelector(desc); }
  // Asks the system for the size of the handle stored in the heap header, so it can be compared
  // with the size that the segment table records.
  DWORD MemSize() { return GlobalSize(W(Base(), hhHandle)); }

  // Gives the item a heap attribute block holding one TEXT record.
  void GiveText(HITEM item, const std::string& text) {
    // The length includes the terminator, and three more bytes hold the kind and the length. For
    // "ab" len is 3 and the block takes 6 bytes.
    WORD len = static_cast<WORD>(text.size() + 1);
    BYTE* base = Base();
    WORD block = UnitHeapAlloc(desc, static_cast<WORD>(len + 3), base);
    ASSERT_NE(0, block);
    BYTE* p = UnitHeapDataAddr(base, block);
    p[0] = 1;
    tarn::put16(p + 1, len);
    std::memcpy(p + 3, text.c_str(), len);
    // The record is looked up only after the block has been allocated, so the pointer is not held
    // across the allocation.
    BYTE* rec = ItemPtr(item);
    // Without the short flag the attribute field is read as a block reference, so flag, reference
    // and total length have to change together.
    rec[irec::Flags1] &= static_cast<BYTE>(~irec::f1Short);
    tarn::put16(rec + irec::Attr, block);
    tarn::put16(rec + irec::AttrLength, static_cast<WORD>(len + 3));
  }
  // Undoes GiveText. The short flag and the zero must follow the free, or the item would still
  // refer to a block that is no longer its own.
  void DropText(HITEM item) {
    BYTE* rec = ItemPtr(item);
    UnitHeapFree(Base(), tarn::get16(rec + irec::Attr));
    rec[irec::Flags1] |= irec::f1Short;
    rec[irec::Attr] = 0;
  }
  std::string Text(HITEM item) {
    WORD len = 0;
    BYTE* p = ItemFindAttr(item, 1, &len);
    return p ? std::string(reinterpret_cast<char*>(p)) : std::string("<none>");
  }
  static std::string Pattern(int i, int size) {
    // The start letter moves by 7 from one item to the next: item 0 begins with 'a', item 1 with
    // 'h'. A text that ends up at a neighbouring item is therefore noticed.
    std::string s(size, 'a');
    for (int k = 0; k < size; ++k) s[k] = static_cast<char>('a' + (i * 7 + k) % 26);
    return s;
  }
  // Items alternating with their blocks, so that the record area must push
  // through the block area again and again.
  void Build(int count, int minSize, int maxSize) {
    // The fixed seed gives the same sizes, and so the same heap layout, on each run.
    std::mt19937 rng(11);
    for (int i = 0; i < count; ++i) {
      HITEM h = modeltest::AppendChild(root, 201);
      ASSERT_NE(0u, h) << i;
      items.push_back(h);
      // Both limits are included: with 1 and 100 the remainder is 0 to 99 and the size 1 to 100.
      texts.push_back(Pattern(i, minSize + static_cast<int>(rng() % (maxSize - minSize + 1))));
      GiveText(h, texts.back());
    }
  }
  void ExpectTextsIntact() {
    for (size_t i = 0; i < items.size(); ++i) ASSERT_EQ(texts[i], Text(items[i])) << "item " << i;
  }

  HITEM root = 0;
  WORD desc = 0;
  std::vector<HITEM> items;
  std::vector<std::string> texts;
};

TEST_F(ItemHeapTest, RecordAreaGrowsByMovingBlocksOutOfTheWay) {
  Build(2000, 1, 100);
  ExpectTextsIntact();
  EXPECT_TRUE(HeapIsSound(Base(), MemSize()));
  // The 2000 items and the root.
  EXPECT_EQ(2001, W(Base(), ohItemCount));
  EXPECT_EQ(OutlSegSize(desc), MemSize());
}

TEST_F(ItemHeapTest, RecordsCrossIntoTheNextTileThroughTheBlockArea) {
  Build(3500, 1, 8);
  // Makes sure that the last record really lies past the first tile; otherwise the checks below
  // would prove nothing about the crossing.
  ASSERT_GT(HITEM_UNIT(items.back()), kTileUnits);
  ExpectTextsIntact();
  BYTE* base = Base();
  // Multiplying by 4 turns the unit number of the second tile into a byte offset.
  EXPECT_EQ(1, tarn::get16(base + 4 * kTileUnits + 2));
  EXPECT_TRUE(HeapIsSound(base, MemSize()));
  HITEM h = ItemFirstChild(root);
  size_t n = 0;
  // The sibling chain must give the items in the order they were added, across the tile border as
  // well.
  for (; h; h = ItemNextSibling(h)) ASSERT_EQ(items[n++], h);
  EXPECT_EQ(items.size(), n);
  ASSERT_TRUE(ItemHeapCompact(base, desc));
  ExpectTextsIntact();
}

TEST_F(ItemHeapTest, CompactionPacksBlocksAndTrimsTheSegment) {
  Build(2500, 10, 90);
  // Freeing every third text leaves gaps spread over the whole block area for the compaction to
  // close.
  for (size_t i = 0; i < items.size(); i += 3) {
    DropText(items[i]);
    texts[i] = "<none>";
  }
  BYTE* base = Base();
  ASSERT_TRUE(ItemHeapCompact(base, desc));
  ExpectTextsIntact();
  base = Base();
  ASSERT_TRUE(HeapIsSound(base, MemSize()));
  // No gap may remain between the end of the records and the first block.
  EXPECT_EQ(W(base, hhRecordPtr), W(base, hhBlockStart));
  // Only slivers that end a tile may stay free.
  for (DWORD u = W(base, hhBlockStart); !IsEndMarker(base, u); u += BlockSize(base, u)) {
    if (BlockFree(base, u)) {
      EXPECT_TRUE(BlockSize(base, u) <= 4 && (u + BlockSize(base, u)) % kTileUnits == 0) << "free block at " << u;
    }
  }
  // The memory block must shrink to exactly the used size, and the segment table must agree.
  EXPECT_EQ(UnitHeapUsedSize(base), MemSize());
  EXPECT_EQ(OutlSegSize(desc), MemSize());
}

TEST_F(ItemHeapTest, CompactionAcrossTilesKeepsEveryItemsData) {
  Build(1200, 100, 160);  // well over two tiles
  ASSERT_GT(MemSize(), 2 * 65536u);
  std::mt19937 rng(5);
  // About half of the texts go, chosen at random but with a fixed seed, so surviving blocks have
  // to move by uneven distances.
  for (size_t i = 0; i < items.size(); ++i)
    if (rng() % 2) {
      DropText(items[i]);
      texts[i] = "<none>";
    }
  BYTE* base = Base();
  DWORD before = MemSize();
  ASSERT_TRUE(ItemHeapCompact(base, desc));
  ExpectTextsIntact();
  EXPECT_LT(MemSize(), before);
  EXPECT_TRUE(HeapIsSound(Base(), MemSize()));
}

TEST_F(ItemHeapTest, CompactingACompactHeapChangesNothing) {
  Build(300, 5, 40);
  BYTE* base = Base();
  ASSERT_TRUE(ItemHeapCompact(base, desc));
  // A full copy is taken after the first compaction, because the second works in place. The two
  // images must then agree byte for byte.
  std::vector<BYTE> image(base, base + MemSize());
  ASSERT_TRUE(ItemHeapCompact(base, desc));
  ASSERT_EQ(image.size(), MemSize());
  EXPECT_EQ(0, std::memcmp(image.data(), Base(), image.size()));
}

TEST_F(ItemHeapTest, FailedGrowthLeavesTheSegmentWhole) {
  Build(400, 10, 60);
  modeltest::AnswerBoxes(IDOK);
  // Replaces the dialog with a fixed answer, so the test can run into low memory without waiting
  // for a user.
  MemSetLowMemoryDialogRunner([] { return 2; });
  modeltest::FailAllocations(-1);
  // The limit of 5000 in the loop keeps it finite should creation never fail; the check after it
  // then reports that.
  int made = 0;
  while (made < 5000 && modeltest::AppendChild(root, 201)) ++made;
  modeltest::FailAllocations(0);
  EXPECT_LT(made, 5000);
  EXPECT_EQ("Not enough memory to create outline item.", modeltest::LastBox().text);
  ASSERT_TRUE(HeapIsSound(Base(), MemSize()));
  EXPECT_EQ(OutlSegSize(desc), MemSize());
  ExpectTextsIntact();
  EXPECT_NE(0u, modeltest::AppendChild(root, 201));  // memory is back
}

TEST_F(ItemHeapTest, GivingUpMidGrowthLeavesAUsableSegment) {
  Build(400, 10, 60);
  // Static, so the registered address stays valid after this test has returned.
  static CATCHBUF top;
  MemSetTopLevelCatch(&top);
  MemSetLowMemoryDialogRunner([] { return 2; });
  modeltest::FailAllocations(-1);
  // The growth is abandoned by a jump back to this point instead of a return, so the code after
  // the failed allocation does not run. The result -1 shows that the jump was taken.
  int code = Catch(top, [&] {
    for (int i = 0; i < 5000; ++i) modeltest::AppendChild(root, 201);
  });
  modeltest::FailAllocations(0);
  EXPECT_EQ(-1, code);
  // This global must be back at 0 even though the growth was left by a jump, as the next heap
  // operation would otherwise start with an old bound.
  EXPECT_EQ(0, unitHeapProtectedBound);
  ASSERT_TRUE(HeapIsSound(Base(), MemSize()));
  ExpectTextsIntact();
  EXPECT_NE(0u, modeltest::AppendChild(root, 201));
}

TEST_F(ItemHeapTest, PropertyRecordBlocksFollowMovesAndCompaction) {
  // Here the blocks belong to property records, so moves and compaction must also update
  // references that do not sit in the attribute field of an item.
  std::vector<HITEM> forms;
  std::vector<std::string> titles;
  for (int i = 0; i < 300; ++i) {
    HITEM f = modeltest::AppendChild(root, itype::FormWindow);
    ASSERT_TRUE(ItemCreatePropertyRecord(f));
    titles.push_back(Pattern(i, 5 + i % 40));
    ASSERT_TRUE(ItemSetField(f, itype::WindowTitle, DK_TEXT, titles.back().c_str(),
                             static_cast<WORD>(titles.back().size() + 1)));
    forms.push_back(f);
    HITEM s = modeltest::AppendChild(root, 201);  // records keep pushing into the blocks
    items.push_back(s);
    texts.push_back("<none>");
  }
  // Reads the titles back through the property records. It is called before any title is cleared,
  // since it expects a text for each form.
  auto expectTitles = [&] {
    for (size_t i = 0; i < forms.size(); ++i) {
      WORD len = 0;
      BYTE* t = ItemFieldData(forms[i], itype::WindowTitle, DK_TEXT, &len);
      ASSERT_NE(nullptr, t) << i;
      ASSERT_EQ(titles[i], reinterpret_cast<char*>(t)) << i;
    }
  };
  expectTitles();
  for (size_t i = 0; i < forms.size(); i += 2) {
    ASSERT_TRUE(ItemSetField(forms[i], itype::WindowTitle, DK_TEXT, "", 1));  // frees the block
    titles[i].clear();
  }
  BYTE* base = Base();
  ASSERT_TRUE(ItemHeapCompact(base, desc));
  ASSERT_TRUE(HeapIsSound(Base(), MemSize()));
  // Only the odd forms still have a title; the even ones were emptied above.
  for (size_t i = 1; i < forms.size(); i += 2) {
    WORD len = 0;
    BYTE* t = ItemFieldData(forms[i], itype::WindowTitle, DK_TEXT, &len);
    ASSERT_NE(nullptr, t) << i;
    ASSERT_EQ(titles[i], reinterpret_cast<char*>(t)) << i;
  }
}

TEST_F(ItemHeapTest, ReferenceTableIsSortedAndLookedUpByBlock) {
  Build(50, 5, 40);
  WORD count = 0;
  HGLOBAL th = 0;
  // The table has four bytes per entry, with the block number in the first word. The allocated
  // handle comes back in th and the number of entries in count.
  BYTE* t = ItemHeapCollectRefs(Base(), desc, count, th, 1, 0xFFFE, TRUE);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(50, count);
  // Strictly rising block numbers also prove that no block is listed twice.
  for (WORD i = 1; i < count; ++i) EXPECT_LT(tarn::get16(t + 4 * (i - 1)), tarn::get16(t + 4 * i));
  for (HITEM h : items) {
    WORD block = tarn::get16(ItemPtr(h) + irec::Attr);
    // The lookup leads from a block back to the unit of the item that owns it, and both values of
    // the last argument must give the same answer.
    EXPECT_EQ(HITEM_UNIT(h), RefTableLookup(t, count, block, TRUE));
    EXPECT_EQ(HITEM_UNIT(h), RefTableLookup(t, count, block, FALSE));
  }
  // No item refers to a block 3, and 0 is the answer for not found.
  EXPECT_EQ(0, RefTableLookup(t, count, 3, TRUE));
  ItemHeapFreeRefs(th);
}

}  // namespace
