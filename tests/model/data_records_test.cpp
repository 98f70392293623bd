// Data records in attribute blocks: every kind stored and read back, the
// short and heap forms of a block, replacement and removal, bounded reads,
// failed stores, COORD conversion, window handles and property routing.
#include "model/data_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/grammar/data_kinds.h"
#include "model/heap_layout.h"
#include "model/heap_seg_access.h"
#include "model/item_record.h"
#include "model/outline_state.h"
#include "model/property_records.h"
#include "model/segments.h"
#include "model/unit_heap.h"
#include "support/heap_check.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

namespace {

using Bytes = std::vector<BYTE>;

// Gives each test a new outline and its root item. The helpers return copies of record bytes,
// since a later store may move the segment and leave pointers into it stale.
class DataRecordsTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    OutlCreate(0, TRUE, FALSE);
    root = modeltest::Root();
  }
  void TearDown() override {
    // The converter set by the COORD test is not part of the outline and would otherwise stay in
    // force for the tests that follow.
    ItemSetUnitsToPixels(nullptr);
    ModelTest::TearDown();
  }
  // An absent record gives an empty vector, the same as a record of length 0. ItemHasAttrRecord
  // tells the two apart.
  static Bytes Get(HITEM h, BYTE kind) {
    WORD len = 0;
    BYTE* p = ItemFindAttr(h, kind, &len);
    return p ? Bytes(p, p + len) : Bytes{};
  }
  // The raw block with all its records, kind bytes and lengths included, so that tests can check
  // the exact layout.
  static Bytes Block(HITEM h) {
    BYTE* p = ItemAttrBlockData(h);
    return p ? Bytes(p, p + ItemAttrBlockSize(h)) : Bytes{};
  }
  // Set while the block lies inside the item record itself, clear once it has a heap block.
  static bool IsShort(HITEM h) { return ItemPtr(h)[irec::Flags1] & irec::f1Short; }
  static bool Store(HITEM h, BYTE kind, const Bytes& b) {
    return ItemStoreAttr(h, kind, b.data(), static_cast<WORD>(b.size()));
  }
  static bool StoreWord(HITEM h, BYTE kind, WORD v) {
    BYTE b[2];
    // Words are stored low byte first: 0x1234 becomes 0x34, 0x12.
    tarn::put16(b, v);
    return ItemStoreAttr(h, kind, b, 2);
  }
  HITEM root = 0;
};

// The terminating zero is part of the stored value, so "ab" takes 3 bytes.
Bytes Text(const std::string& s) { return Bytes(s.c_str(), s.c_str() + s.size() + 1); }

// A distinct value of a kind's size (variable kinds: n bytes).
Bytes ValueOf(BYTE kind, int n = 5) {
  // A fixed size of 0 marks a variable kind.
  BYTE fixed = DataKindFixedSize(kind);
  Bytes b(fixed ? fixed : n);
  // Kind and position both enter the value: kind 3 starts 22, 23, 24. A record returned for the
  // wrong kind or shifted by a byte therefore shows.
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<BYTE>(kind * 7 + i + 1);
  return b;
}

TEST_F(DataRecordsTest, EveryDataKindRoundTrips) {
  HITEM h = modeltest::AppendChild(root, itype::SetStmt);
  for (BYTE k = 1; k < kDataKindCount; ++k) {
    if (k == DK_COORD) continue;  // adds an INT of its own, checked below
    // Passing k as the length gives every variable kind a different length as well, k bytes for
    // kind k.
    ASSERT_TRUE(Store(h, k, ValueOf(k, k))) << DataKindName(k);
  }
  // Reading starts only after all stores are done, so damage that a later store did to an earlier
  // record is caught.
  for (BYTE k = 1; k < kDataKindCount; ++k) {
    if (k == DK_COORD) continue;
    EXPECT_EQ(Get(h, k), ValueOf(k, k)) << DataKindName(k);
    EXPECT_TRUE(ItemHasAttrRecord(h, k));
  }
  // Records follow each other in the order first stored, without gaps.
  Bytes block = Block(h);
  size_t at = 0;
  for (BYTE k = 1; k < kDataKindCount; ++k) {
    if (k == DK_COORD) continue;
    ASSERT_LT(at, block.size());
    EXPECT_EQ(block[at], k);
    // A fixed record is the kind byte and its data. A variable one has a length word between them,
    // so kind k takes 1 + 2 + k bytes here.
    at += 1 + (DataKindFixedSize(k) ? DataKindFixedSize(k) : 2 + k);
  }
  EXPECT_EQ(at, block.size());
  EXPECT_EQ(ItemGetInt(h), static_cast<short>(tarn::get16(ValueOf(DK_INT).data())));
  EXPECT_EQ(ItemGetLong(h), static_cast<LONG>(tarn::get32(ValueOf(DK_LONG).data())));
  EXPECT_EQ(ItemGetVarOffset(h), tarn::get16(ValueOf(DK_VAROFFSET).data()));
  EXPECT_EQ(ItemGetDlgItem(h), tarn::get16(ValueOf(DK_DLGITEM).data()));
  EXPECT_EQ(ItemWindow(h), tarn::get16(ValueOf(DK_HWND).data()));
  // Replacing each record in turn keeps every other one.
  for (BYTE k = 1; k < kDataKindCount; ++k) {
    if (k == DK_COORD || DataKindFixedSize(k) == 0) continue;
    Bytes v = ValueOf(k);
    // Inverting changes every byte, so an old value left in place cannot pass.
    for (BYTE& b : v) b = static_cast<BYTE>(~b);
    ASSERT_TRUE(Store(h, k, v));
    EXPECT_EQ(Get(h, k), v);
  }
  // Only fixed kinds were replaced, each by a value of the same length, so the block may neither
  // grow nor shrink.
  EXPECT_EQ(Block(h).size(), block.size());
  EXPECT_EQ(Get(h, DK_TEXT), ValueOf(DK_TEXT, DK_TEXT));
}

TEST_F(DataRecordsTest, BlockMovesBetweenItemRecordAndHeap) {
  HITEM h = modeltest::AppendChild(root, itype::SetStmt);
  EXPECT_TRUE(IsShort(h));
  EXPECT_EQ(ItemAttrBlockSize(h), 0);
  // One kind byte and a word make 3 bytes, which still fit in the item record.
  ASSERT_TRUE(StoreWord(h, DK_LIST, 7));
  EXPECT_TRUE(IsShort(h));
  EXPECT_EQ(Block(h), (Bytes{DK_LIST, 7, 0}));
  // The text adds 1 + 2 + 2 = 5 bytes. The resulting 8 no longer fit, and the whole block moves to
  // the heap, the list record included.
  ASSERT_TRUE(Store(h, DK_TEXT, Text("a")));
  EXPECT_FALSE(IsShort(h));
  EXPECT_EQ(Block(h), (Bytes{DK_LIST, 7, 0, DK_TEXT, 2, 0, 'a', 0}));
  // Kept now, because after the removal below the item no longer refers to this block.
  WORD block = ItemAttrBlockNumber(ItemPtr(h));
  BYTE* base = OutlSegSelector(HITEM_SEG(h));
  EXPECT_FALSE(heap::BlockFree(base, block));
  // What remains is 3 bytes again, so the block returns to the item record and its heap block must
  // be freed.
  ItemRemoveAttr(OutlCurrentIndex(), h, DK_TEXT);
  EXPECT_TRUE(IsShort(h));
  EXPECT_EQ(Block(h), (Bytes{DK_LIST, 7, 0}));
  // The segment's address is fetched anew rather than taken from base, as the segment may have
  // moved.
  EXPECT_TRUE(heap::BlockFree(OutlSegSelector(HITEM_SEG(h)), block));
  EXPECT_EQ(ItemGetListValue(h, kOwnTypeProperty), 0);  // no child of type 0xF00: the default
  ItemRemoveAttr(OutlCurrentIndex(), h, DK_TEXT);                      // nothing to remove
  EXPECT_EQ(Block(h), (Bytes{DK_LIST, 7, 0}));
}

TEST_F(DataRecordsTest, ReplacingTextKeepsLaterRecordsInOrder) {
  HITEM h = modeltest::AppendChild(root, itype::SetStmt);
  ASSERT_TRUE(Store(h, DK_TEXT, Text("ab")));
  ASSERT_TRUE(StoreWord(h, DK_INT, 0x1234));
  ASSERT_TRUE(Store(h, DK_CODE, Bytes{9, 8, 7}));
  // 300 characters and the zero make 301 = 256 + 45, hence the length bytes 45, 1 below. A length
  // above 255 tests both bytes.
  std::string longer(300, 'x');
  ASSERT_TRUE(Store(h, DK_TEXT, Text(longer)));
  Bytes expected{DK_TEXT, 45, 1};
  Bytes t = Text(longer);
  expected.insert(expected.end(), t.begin(), t.end());
  // The two later records are shifted as a whole and keep their order behind the longer text.
  expected.insert(expected.end(), {DK_INT, 0x34, 0x12, DK_CODE, 3, 0, 9, 8, 7});
  EXPECT_EQ(Block(h), expected);
  ASSERT_TRUE(Store(h, DK_TEXT, Text("")));
  EXPECT_EQ(Block(h), (Bytes{DK_TEXT, 1, 0, 0, DK_INT, 0x34, 0x12, DK_CODE, 3, 0, 9, 8, 7}));
  // Kind 0 replaces the whole block.
  ASSERT_TRUE(Store(h, 0, Bytes{DK_INT, 5, 0}));
  EXPECT_TRUE(IsShort(h));
  EXPECT_EQ(ItemGetInt(h), 5);
  EXPECT_FALSE(ItemHasAttrRecord(h, DK_TEXT));
}

TEST_F(DataRecordsTest, ReadsAreBoundedByTheBuffer) {
  HITEM h = modeltest::AppendChild(root, itype::SetStmt);
  ASSERT_TRUE(Store(h, DK_TEXT, Text("abcdefgh")));
  char buf[6];
  std::memset(buf, '#', sizeof buf);
  // The stored text has 9 bytes. A buffer of 4 gets the first four without a terminating zero, and
  // FALSE tells the caller that it was cut.
  EXPECT_FALSE(ItemGetAttr(h, DK_TEXT, buf, 4));
  EXPECT_EQ(std::string(buf, 6), "abcd##");
  char whole[9];
  // 9 is exactly enough, the zero included.
  EXPECT_TRUE(ItemGetAttr(h, DK_TEXT, whole, 9));
  EXPECT_STREQ(whole, "abcdefgh");
  std::memset(buf, '#', sizeof buf);
  // For an absent record the stated 5 bytes are cleared and the sixth is left alone, so a caller
  // that ignores the result reads zeros.
  EXPECT_FALSE(ItemGetAttr(h, DK_LONG, buf, 5));
  EXPECT_EQ(Bytes(buf, buf + 6), (Bytes{0, 0, 0, 0, 0, '#'}));
  // Typed reads of absent records, and of a null item.
  EXPECT_EQ(ItemGetInt(h), 0);
  EXPECT_EQ(ItemGetLong(h), 0);
  EXPECT_EQ(ItemWindow(0), 0);
  EXPECT_EQ(ItemFindAttr(0, DK_TEXT, nullptr), nullptr);
  EXPECT_FALSE(ItemStoreAttr(0, DK_INT, "\1\2", 2));
}

TEST_F(DataRecordsTest, FixedKindOfWrongLengthChangesNothing) {
  HITEM h = modeltest::AppendChild(root, itype::SetStmt);
  ASSERT_TRUE(StoreWord(h, DK_INT, 3));
  Bytes before = Block(h);
  // The lengths are both too long and too short: an INT takes exactly 2 bytes, so 4 and 1 are
  // refused alike.
  const struct {
    BYTE kind;
    WORD len;
  } cases[] = {{DK_INT, 4}, {DK_INT, 1}, {DK_LONG, 2}, {DK_HITEM, 2}, {DK_ARRAYBOUNDS, 7}, {DK_COORD, 0}};
  // Longer than any length in the cases, so reading the source never leaves the array.
  BYTE data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (auto c : cases) {
    EXPECT_FALSE(ItemStoreAttr(h, c.kind, data, c.len)) << DataKindName(c.kind) << " " << c.len;
    // The refusal has to come before the old INT record is removed, or its value would be lost.
    EXPECT_EQ(Block(h), before);
  }
}

TEST_F(DataRecordsTest, BlockThatCannotGrowKeepsOldData) {
  HITEM h = modeltest::AppendChild(root, itype::SetStmt);
  ASSERT_TRUE(Store(h, DK_TEXT, Text("keep")));
  ASSERT_TRUE(StoreWord(h, DK_LIST, 2));
  Bytes before = Block(h);
  // With allocation failing the segment cannot grow, and 20000 characters do not fit without that.
  modeltest::FailAllocations(1000);
  EXPECT_FALSE(Store(h, DK_TEXT, Text(std::string(20000, 'z'))));
  modeltest::FailAllocations(0);
  // Asserted first because LastBox needs a box to return.
  ASSERT_GE(modeltest::BoxCount(), 1);
  EXPECT_EQ(modeltest::LastBox().text, "This section of the outline has reached the maximum size.");
  EXPECT_EQ(Block(h), before);
  // A block can never exceed what one heap block holds.
  EXPECT_FALSE(Store(h, DK_CODE, Bytes(65530)));
  EXPECT_EQ(Block(h), before);
}

TEST_F(DataRecordsTest, DataInTheSameSegmentSurvivesAMove) {
  HITEM a = modeltest::AppendChild(root, itype::SetStmt);
  HITEM b = modeltest::AppendChild(root, itype::SetStmt);
  std::string big(5000, 'q');
  ASSERT_TRUE(Store(a, DK_TEXT, Text(big)));
  // The source lies in the segment that the store grows (and moves).
  WORD len = 0;
  // src points into the heap of the segment that also holds b. Growing it can move the bytes while
  // they are still to be copied, so the store must allow for a source in its own segment.
  BYTE* src = ItemFindAttr(a, DK_TEXT, &len);
  ASSERT_TRUE(ItemStoreAttr(b, DK_TEXT, src, len));
  // Compared with the original string, since src may be stale after the store.
  EXPECT_EQ(Get(b, DK_TEXT), Text(big));
}

TEST_F(DataRecordsTest, CoordPixelsOnTheTypesAxis) {
  HITEM top = modeltest::AppendChild(root, itype::WindowTop);
  HITEM beginY = modeltest::AppendChild(root, itype::BeginY);
  // Stores the units as COORD and then lets ItemStoreCoordPixels derive the INT record from it.
  auto store = [](HITEM h, LONG units) {
    BYTE v[4];
    tarn::put32(v, static_cast<DWORD>(units));
    return ItemStoreAttr(h, DK_COORD, v, 4) && ItemStoreCoordPixels(h);
  };
  ASSERT_TRUE(store(top, 1000));  // one form inch: 6 character heights, 10 widths
  ASSERT_TRUE(store(beginY, 1000));
  // 6 heights give 96 pixels, so a character is 16 high here.
  EXPECT_EQ(ItemGetInt(top), 96);
  // The item type decides the axis. BeginY is converted with widths: 10 of them give 80 pixels, 8
  // each.
  EXPECT_EQ(ItemGetInt(beginY), 80);
  ASSERT_TRUE(store(top, -1005));  // rounds away from zero
  EXPECT_EQ(ItemGetInt(top), -96);
  // The two axes get different formulas, and even different signs, so that a mix-up shows: -2500
  // gives -250 vertically and 25 horizontally.
  ItemSetUnitsToPixels([](BOOL vertical, LONG units) -> LONG { return vertical ? units / 10 : -units / 100; });
  ASSERT_TRUE(store(top, -2500));
  ASSERT_TRUE(store(beginY, -2500));
  EXPECT_EQ(ItemGetInt(top), -250);
  EXPECT_EQ(ItemGetInt(beginY), 25);
  // The conversion adds pixels beside the units and leaves the COORD record as it was.
  EXPECT_EQ(tarn::get32(ItemFindAttr(top, DK_COORD, nullptr)), static_cast<DWORD>(-2500));
  EXPECT_FALSE(ItemStoreCoordPixels(modeltest::AppendChild(root, itype::WindowLeft)));  // no COORD
}

TEST_F(DataRecordsTest, WindowHandleOfASegmentsFirstItemLivesInItsDescriptor) {
  // The rest of the test depends on this: only the first item of a segment keeps its window in the
  // descriptor.
  ASSERT_EQ(HITEM_UNIT(root), heap::kFirstItemUnit);
  HITEM other = modeltest::AppendChild(root, itype::SetStmt);
  ASSERT_TRUE(StoreWord(root, DK_LIST, 4));
  Bytes rootBlock = Block(root);
  ASSERT_TRUE(ItemSetWindow(root, 0x1234));
  // The handle must not appear as a record in the item's block, although ItemWindow reads it back
  // in the same way.
  EXPECT_EQ(Block(root), rootBlock);
  EXPECT_EQ(ItemWindow(root), 0x1234);
  EXPECT_EQ(tarn::get16(outl::Descriptor(HITEM_SEG(root)) + heap::sdWindow), 0x1234);
  ASSERT_TRUE(ItemSetWindow(other, 0x55));
  // The second handle replaces the first, so the block below holds a single DK_HWND record.
  ASSERT_TRUE(ItemSetWindow(other, 0x66));
  EXPECT_EQ(Block(other), (Bytes{DK_HWND, 0x66, 0}));
  EXPECT_EQ(ItemWindow(other), 0x66);
  OutlSegSetWord18(root, 3);
  // Set through one item and read through another: the word belongs to the segment they share.
  EXPECT_EQ(OutlSegGetWord18(other), 3);
}

TEST_F(DataRecordsTest, DamagedBlockReferencesAreNotFollowed) {
  HITEM h = modeltest::AppendChild(root, itype::SetStmt);
  ASSERT_TRUE(Store(h, DK_TEXT, Text("abcdef")));
  BYTE* rec = ItemPtr(h);
  // The valid block number, put back for the last part of the test.
  WORD good = tarn::get16(rec + irec::Attr);
  // A length beyond the block, a block number that lies outside the heap, and block number 0.
  struct {
    WORD block, len;
  } cases[] = {{good, 2000}, {0x7FFF, 9}, {0, 9}};
  for (auto c : cases) {
    rec = ItemPtr(h);
    tarn::put16(rec + irec::Attr, c.block);
    tarn::put16(rec + irec::AttrLength, c.len);
    // A bad reference reads as an item without data: no pointer and size 0.
    EXPECT_EQ(ItemAttrBlockData(h), nullptr);
    EXPECT_EQ(ItemAttrBlockSize(h), 0);
  }
  // A record whose length runs past the block ends the walk.
  rec = ItemPtr(h);
  tarn::put16(rec + irec::Attr, good);
  tarn::put16(rec + irec::AttrLength, 9);
  // Skips the kind byte and overwrites the length word. The reference is valid again, so the walk
  // reaches this record and has to stop at 500 bytes in a block of 9.
  tarn::put16(ItemAttrBlockData(h) + 1, 500);
  EXPECT_FALSE(ItemHasAttrRecord(h, DK_TEXT));
  char buf[4];
  EXPECT_FALSE(ItemGetAttr(h, DK_TEXT, buf, 4));
}

TEST_F(DataRecordsTest, SearchForAPropertyEndsOnALoopedChain) {
  HITEM options = modeltest::AppendChild(root, itype::DesignOptions);
  HITEM child = modeltest::AppendChild(options, itype::OutlineState);
  tarn::put16(ItemPtr(child) + irec::Next, HITEM_UNIT(child));  // damaged: its own next sibling
  // No child has this type, so the search runs along the whole chain. It has to notice the loop
  // and then fall back to the type's default value.
  EXPECT_EQ(ItemGetListValue(options, itype::AutoCreate), ItemTypeDefaultValue(itype::AutoCreate));
  int number = -1;
  // number starts at -1, so the 0 below proves that it is set even when no child is found.
  EXPECT_EQ(ItemChildAttrPair(options, itype::WindowTop, &number), 1);
  EXPECT_EQ(number, 0);
}

TEST_F(DataRecordsTest, PropertiesRouteToFieldsOrChildItems) {
  HITEM form = modeltest::AppendChild(root, itype::FormWindow);
  // With a property record the calls below store fields in it. Items without one are tested in the
  // second half.
  ASSERT_TRUE(ItemCreatePropertyRecord(form));
  // A property kept as a field lives in the property record ...
  ASSERT_TRUE(ItemSetField(form, itype::WindowTitle, DK_TEXT, "Main", 5));
  // The title must not end up among the item's own records, where DK_TEXT is the item's name.
  EXPECT_FALSE(ItemHasAttrRecord(form, DK_TEXT));
  WORD len = 0;
  EXPECT_STREQ(reinterpret_cast<char*>(ItemFindAttrOfType(form, itype::WindowTitle, DK_TEXT, &len)), "Main");
  EXPECT_EQ(len, 5);
  // ... the item's own type to its own records.
  ASSERT_TRUE(ItemSetAttr(form, kOwnTypeProperty, DK_TEXT, "frmMain", 8));
  EXPECT_EQ(Get(form, DK_TEXT), Text("frmMain"));
  // Naming the item's own type leads to its own records, so both calls return the same address.
  EXPECT_EQ(ItemFindAttrOfType(form, itype::FormWindow, DK_TEXT, &len), ItemFindAttr(form, DK_TEXT, nullptr));
  // A property type the layout lacks is refused.
  EXPECT_FALSE(ItemSetAttr(form, itype::SetStmt, DK_TEXT, "x", 2));
  BYTE list[2];
  tarn::put16(list, 2);
  ASSERT_TRUE(ItemSetField(form, itype::InitState, DK_LIST, list, 2));
  EXPECT_EQ(ItemGetListValue(form, itype::InitState), 2);
  WORD value = 0;
  EXPECT_TRUE(ItemGetAttrDefault(form, itype::InitState, DK_LIST, &value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(ItemGetAttrDefault(form, itype::WindowTitle, DK_TEXT, &value));  // variable kind
  char title[3];
  // Three bytes hold two characters and the zero. The text is cut to fit, and the result is still
  // 1.
  EXPECT_EQ(ItemGetChildText(form, itype::WindowTitle, title, sizeof title), 1);
  EXPECT_STREQ(title, "Ma");

  // Items without a property record carry properties as child items.
  HITEM app = modeltest::AppendChild(root, itype::DesignOptions);
  HITEM state = modeltest::AppendChild(app, itype::OutlineState);
  HITEM position = modeltest::AppendChild(app, itype::OutlinePosition);
  HITEM left = modeltest::AppendChild(position, itype::WindowLeft);
  ASSERT_TRUE(StoreWord(state, DK_LIST, 3));
  // The same item carries a LIST and an INT record, and ItemChildAttrPair returns the first and
  // hands out the second through number.
  ASSERT_TRUE(StoreWord(left, DK_LIST, 1));
  ASSERT_TRUE(StoreWord(left, DK_INT, 40));
  EXPECT_EQ(ItemGetListValue(app, itype::OutlineState), 3);
  int number = -1;
  EXPECT_EQ(ItemChildAttrPair(app, itype::WindowLeft, &number), 1);  // found below OutlinePosition
  EXPECT_EQ(number, 40);
  // There is no such child, yet the result is 1 as before. Only number, reset to 0, differs from
  // the hit above.
  EXPECT_EQ(ItemChildAttrPair(app, itype::WindowTop, &number), 1);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(ItemGetListValue(app, itype::AutoCreate), ItemTypeDefaultValue(itype::AutoCreate));
  char buf[8] = "junk";
  EXPECT_EQ(ItemGetChildText(app, itype::Description, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "");
  short v = 0;
  EXPECT_TRUE(ItemFindAttrRecord(app, itype::WindowLeft, DK_INT, &v, 2));
  EXPECT_EQ(v, 40);
  EXPECT_TRUE(OutlItemFindAttrRecord(OutlCurrentIndex(), app, itype::WindowLeft, DK_INT, &v, 2));
  // An index that names no outline is refused, and v is cleared instead of keeping the 40 read
  // before.
  EXPECT_FALSE(OutlItemFindAttrRecord(0x7FF0, app, itype::WindowLeft, DK_INT, &v, 2));
  EXPECT_EQ(v, 0);
}

TEST_F(DataRecordsTest, ClassKeysComeFromTheEnclosingClass) {
  HITEM classes = modeltest::AppendChild(root, itype::ClassDefines);
  HITEM cls = modeltest::AppendChild(classes, itype::ClassFormWindow);
  // The counter for child keys is a field of the class, so the class needs its property record
  // before any key is given.
  ASSERT_TRUE(ItemCreatePropertyRecord(cls));
  HITEM contents = modeltest::AppendChild(cls, itype::FormContents);
  HITEM button = modeltest::AppendChild(contents, itype::PushButton);
  ASSERT_TRUE(ItemCreatePropertyRecord(button));
  ASSERT_TRUE(ItemTypeHasDataField(itype::PushButton, itype::ClassChildKey));
  // The button lies two levels below the class, which is found by going up through its parents.
  EXPECT_EQ(ClsAssignChildKey(button), 1);
  // Each call gives a new key, also to an item that already has one.
  EXPECT_EQ(ClsAssignChildKey(button), 2);
  EXPECT_EQ(ItemGetClassChildKey(button), 2);
  WORD next = 0;
  ASSERT_TRUE(ItemGetAttrDefault(cls, itype::NextClassChildKey, DK_INT, &next));
  // The counter holds the key given last, not the one to come.
  EXPECT_EQ(next, 2);
  EXPECT_EQ(ClsAssignChildKey(modeltest::AppendChild(root, itype::SetStmt)), 0);  // in no class
  // The last positive key is given once; after it there is none, never a wrapped one.
  BYTE last[2] = {0xFE, 0x7F};
  ASSERT_TRUE(ItemSetField(cls, itype::NextClassChildKey, DK_INT, last, 2));
  EXPECT_EQ(ClsAssignChildKey(button), 0x7FFF);
  EXPECT_EQ(ClsAssignChildKey(button), 0);
  // The failed call leaves the key the button already had.
  EXPECT_EQ(ItemGetClassChildKey(button), 0x7FFF);

  // A derived button refers to the class's one; the chain is followed.
  HITEM form = modeltest::AppendChild(root, itype::FormWindow);
  HITEM derived = modeltest::AppendChild(form, itype::PushButton);
  ItemSetClassChildRef(derived, TRUE);
  ASSERT_TRUE(ItemCreatePropertyRecord(derived));
  // The reference field can hold a key, as here, or the item itself, as stored below with
  // DK_HITEM.
  ASSERT_TRUE(ItemSetClassChildRefKey(derived, 2));
  EXPECT_EQ(ItemGetClassChildRefKey(derived), 2);
  BYTE ref[4];
  tarn::put32(ref, button);
  ASSERT_TRUE(ItemSetField(derived, itype::ClassChildRefKey, DK_HITEM, ref, 4));
  EXPECT_EQ(ItemGetClassChildRef(derived), button);
  // The button refers to nothing further, so it is the end of the chain.
  EXPECT_EQ(ItemResolveClassChain(derived), button);
  // A chain that comes back on itself ends.
  tarn::put32(ref, derived);
  ASSERT_TRUE(ItemSetField(derived, itype::ClassChildRefKey, DK_HITEM, ref, 4));
  // The walk stops at the item it began with instead of following the reference again.
  EXPECT_EQ(ItemResolveClassChain(derived), derived);
}

TEST_F(DataRecordsTest, RecordAreaRoomKeptOrReserved) {
  WORD desc = HITEM_SEG(root);
  BYTE* base = OutlSegSelector(desc);
  WORD rp = heap::W(base, heap::hhRecordPtr);
  // Makes room between the records and the blocks but leaves the record pointer where it is,
  // unlike HeapSegReserve below, which moves it.
  ASSERT_TRUE(HeapSegGrowKeep(base, desc, 512, OutlCurrentIndex()));
  EXPECT_EQ(heap::W(base, heap::hhRecordPtr), rp);
  // Both positions count units of 4 bytes, so 512 bytes are 128 units.
  EXPECT_GE(heap::W(base, heap::hhBlockStart) - rp, 128);
  // base is used again further down, which is valid only if the segment has not moved.
  EXPECT_EQ(base, OutlSegSelector(desc));
  // The records that room was kept for come without growing the segment.
  DWORD size = OutlSegSize(desc);
  // 512 / 20 gives 25 records, 500 bytes in all, which fit in the room kept.
  for (int i = 0; i < 512 / 20; ++i) ASSERT_NE(ItemAllocRecord(root), 0u);
  EXPECT_EQ(OutlSegSize(desc), size);
  EXPECT_EQ(ItemHandleFromAddress(desc, base, ItemPtr(root)), root);
  // An address ahead of the segment belongs to no item and gives 0.
  EXPECT_EQ(ItemHandleFromAddress(desc, base, base - 4), 0u);

  // A heap of no descriptor, as a copy of a segment is.
  BYTE* copy = UnitHeapCreate(GMEM_MOVEABLE, 64, heap::kNoMoveRoutine);
  ASSERT_NE(copy, nullptr);
  // The cases run in order on one heap, and pointer is the record pointer expected after each.
  // Bytes count in units of 4, rounded up: 10 + 25000 = 25010, and 30 + 3 = 33 for 9 bytes. The
  // last would need 65520 + 25 = 65545, more than a word holds, so it is refused and the pointer
  // stays at 33.
  const struct {
    WORD unit;
    DWORD bytes;
    BOOL ok;
    WORD pointer;
  } cases[] = {
      {10, 100000, TRUE, 25010},  // over a tile boundary, in steps
      {30, 9, TRUE, 33},          // below the pointer: set at once
      {0xFFF0, 100, FALSE, 33},
  };
  for (auto c : cases) {
    EXPECT_EQ(HeapSegReserve(copy, 0, c.unit, c.bytes, 0), c.ok) << c.unit;
    EXPECT_EQ(heap::W(copy, heap::hhRecordPtr), c.pointer) << c.unit;
  }
  // Checked at the end, because moving the pointer up, down and not at all must each leave the
  // heap's structure intact.
  EXPECT_TRUE(modeltest::HeapIsSound(copy, GlobalSize(heap::W(copy, heap::hhHandle))));
  UnitHeapDestroy(copy);
}

}  // namespace
