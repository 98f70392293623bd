/*
 * Drives the table of open outlines from creation to release: which outline is current, how its
 * header block grows, and how item functions run in an outline that is not current. Plain item
 * functions act on the current outline, and OutlCreate makes its new outline current. Many tests
 * therefore build items in one outline, create a second, and reach back to the first by its index.
 * Results are read both through the functions and straight from the header and table bytes. The
 * tests expect the first index to be 4, so each needs to start with an empty table.
 */
#include "model/outline.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/item_attr.h"
#include "model/item_insert.h"
#include "model/marks.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline_header.h"
#include "model/outline_items.h"
#include "model/segments.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

namespace {

using OutlineTest = modeltest::ModelTest;

// Fetches the header anew at each call, so the result belongs to whichever outline is current at
// that moment.
DWORD HeaderDword(int offset) { return tarn::get32(OutlCurrentHeader() + offset); }

// An index is a byte offset into the table: four leading bytes, then eight per outline. One
// hundred entries end at 4 + 100 * 8 = 804, the value held in both leading words, and the second
// outline gets 4 + 8 = 12.
TEST_F(OutlineTest, CreateMakesACurrentOutlineWithItsEntryAndRoot) {
  WORD a = OutlCreate(100, TRUE, FALSE);
  ASSERT_EQ(4, a);
  EXPECT_EQ(a, OutlCurrentIndex());
  BYTE* hdr = OutlCurrentHeader();
  EXPECT_GE(tarn::get16(hdr + ohdr::HeaderSize), 526);
  EXPECT_EQ(a, tarn::get16(hdr + ohdr::OutlineIndex));
  EXPECT_EQ(HFILE_ERROR, tarn::gets16(hdr + ohdr::FileHandle));
  BYTE* t = OutlTable();
  EXPECT_EQ(804, tarn::get16(t));
  EXPECT_EQ(804, tarn::get16(t + 2));
  EXPECT_EQ(1, t[a + 4] & 1);
  // An entry begins with the outline's header handle; the byte checked before this one follows
  // that handle.
  EXPECT_EQ(OutlCurrentHeaderHandle(), tarn::get32(t + a));
  HITEM root = modeltest::Root();
  EXPECT_EQ(MAKEHITEM(398, 10), root);
  EXPECT_TRUE(ItemIsFlag80(root));
  EXPECT_EQ(0u, ItemParent(root));
  EXPECT_EQ(1u, HeaderDword(ohdr::ItemCount));
  // Created without a root. The new outline is now current, so the next read of hItemTop looks at
  // its header and not at the first one's.
  EXPECT_EQ(12, OutlCreate(0, FALSE, FALSE));
  EXPECT_EQ(0u, tarn::get32(OutlCurrentHeader() + ohdr::hItemTop));
}

// The last of the hundred entries starts at 4 + 99 * 8 = 796. One more create returns 0 and must
// not disturb the current index.
TEST_F(OutlineTest, TheHundredAndFirstOutlineIsRefusedAndTheCurrentKept) {
  WORD last = 0;
  for (int i = 0; i < 100; ++i) ASSERT_NE(0, last = OutlCreate(0, FALSE, FALSE)) << i;
  EXPECT_EQ(796, last);
  EXPECT_EQ(0, OutlCreate(0, TRUE, FALSE));
  EXPECT_EQ(last, OutlCurrentIndex());
}

// The outline freed first is not the current one, so the current index has to survive; only
// freeing the current outline sets it to 0.
TEST_F(OutlineTest, FreeingTheCurrentLeavesNoneAndAnotherLeavesItAlone) {
  WORD a = OutlCreate(0, TRUE, FALSE);
  WORD b = OutlCreate(0, TRUE, FALSE);
  OutlFree(OutlHeaderHandle(a));
  EXPECT_EQ(b, OutlCurrentIndex());
  EXPECT_FALSE(OutlIsOpen(a));
  OutlFree(OutlHeaderHandle(b));
  EXPECT_EQ(0, OutlCurrentIndex());
  EXPECT_EQ(4, OutlCreate(0, FALSE, FALSE));  // the entry is free again
}

// The application record has to exist first, because its arAppOutline field refers to the outline
// too. Freeing must clear both that field and the index, or the record would keep naming an
// outline that is gone.
TEST_F(OutlineTest, FreeingTheApplicationOutlineForgetsIt) {
  ASSERT_TRUE(RunAllocAppRecord());
  WORD a = OutlCreate(0, TRUE, FALSE);
  OutlSetApplicationOutline(a);
  EXPECT_EQ(a, OutlApplicationIndex());
  OutlFree(OutlHeaderHandle(a));
  EXPECT_EQ(0, OutlApplicationIndex());
  EXPECT_EQ(0u, tarn::get32(RunAppRecord + arAppOutline));
  RunFreeAppRecord();
}

// The layer above hears of every outline freed, with its header handle,
// while the outline is still there; an unknown handle tells it nothing.
TEST_F(OutlineTest, FreeingAnOutlineTellsTheInstalledRoutine) {
  // The routine is a lambda without captures, so it records into statics. They outlive the test
  // body and are cleared in case the test is repeated.
  static std::vector<HGLOBAL> told;
  static std::vector<bool> stillOpen;
  told.clear();
  stillOpen.clear();
  OutlSetFreedHook([](HGLOBAL h) {
    told.push_back(h);
    // A nonzero index shows that the table still knows the header while the routine runs.
    stillOpen.push_back(OutlIndexOfHeader(h) != 0);
  });
  WORD a = OutlCreate(0, TRUE, FALSE);
  WORD b = OutlCreate(0, TRUE, FALSE);
  HGLOBAL ha = OutlHeaderHandle(a), hb = OutlHeaderHandle(b);
  OutlFree(ha);
  // By now the handle is unknown, so this call must add nothing. The list ends as ha from the
  // first call and hb from OutlFreeAll.
  OutlFree(ha);
  OutlFreeAll();
  OutlSetFreedHook(nullptr);
  EXPECT_EQ((std::vector<HGLOBAL>{ha, hb}), told);
  EXPECT_EQ((std::vector<bool>{true, true}), stillOpen);
}

// Both outlines are built alike, so their children have equal handle values. A handle means
// something only together with its outline, and the differing types reveal which outline a call
// really ran in.
TEST_F(OutlineTest, WrappersRunInTheirOutlineAndRestoreTheCurrent) {
  WORD a = OutlCreate(0, TRUE, FALSE);
  HITEM inA = modeltest::AppendChild(modeltest::Root(), itype::SetStmt);
  WORD b = OutlCreate(0, TRUE, FALSE);
  HITEM inB = modeltest::AppendChild(modeltest::Root(), itype::Remark);
  ASSERT_EQ(inA, inB);  // the same handle value names different items
  EXPECT_EQ(itype::SetStmt, OutlCall(a, ItemGetType, inA));
  EXPECT_EQ(b, OutlCurrentIndex());
  EXPECT_EQ(itype::Remark, ItemGetType(inB));
  // With no current outline the call still works, and it must put back 0 rather than leave b
  // current.
  OutlMakeCurrent(0);
  EXPECT_EQ(itype::Remark, OutlCall(b, ItemGetType, inB));
  EXPECT_EQ(0, OutlCurrentIndex());
}

TEST_F(OutlineTest, WrappersRefuseIndexesOfNoOpenOutline) {
  WORD a = OutlCreate(0, TRUE, FALSE);
  HITEM child = modeltest::AppendChild(modeltest::Root(), itype::SetStmt);
  WORD b = OutlCreate(0, TRUE, FALSE);
  OutlFree(OutlHeaderHandle(a));
  // One index for each way to be wrong: a freed entry, none at all, 5 which lies inside an entry,
  // 804 just past the last one, and 0xFFFC, which is on an entry boundary (4 + 8 * 8191) but far
  // beyond the table.
  for (WORD stale : {a, WORD(0), WORD(5), WORD(804), WORD(0xFFFC)}) {
    EXPECT_EQ(0, OutlCall(stale, ItemGetType, child)) << stale;
    EXPECT_EQ(b, OutlCurrentIndex()) << stale;
  }
}

TEST_F(OutlineTest, GrowingTheHeaderKeepsEveryHandle) {
  OutlCreate(0, TRUE, FALSE);
  HITEM root = modeltest::Root();
  std::vector<HITEM> owned;
  WORD size = tarn::get16(OutlCurrentHeader() + ohdr::HeaderSize);
  // Each item gets a segment of its own, and each segment needs a descriptor in the header, so
  // forty of them outgrow its first size.
  for (int i = 0; i < 40; ++i) {
    HITEM h = modeltest::AppendInOwnSegment(root, itype::FormWindow);
    ASSERT_NE(0u, h);
    owned.push_back(h);
  }
  EXPECT_GT(tarn::get16(OutlCurrentHeader() + ohdr::HeaderSize), size);
  // The header grows in steps of 256 bytes, which keeps the remainder: 526 and 782 both leave 14.
  EXPECT_EQ(tarn::get16(OutlCurrentHeader() + ohdr::HeaderSize) % 256, size % 256);
  // The table entry must name the header block in use after growing, otherwise lookups by index
  // would reach the old one.
  EXPECT_EQ(OutlCurrentHeaderHandle(), tarn::get32(OutlTable() + OutlCurrentIndex()));
  for (HITEM h : owned) {
    EXPECT_EQ(itype::FormWindow, ItemGetType(h));
    EXPECT_EQ(root, ItemParent(h));
  }
}

TEST_F(OutlineTest, AHeaderThatCannotGrowFailsTheSegmentWithAMessage) {
  modeltest::AnswerBoxes(IDOK);
  OutlCreate(0, TRUE, FALSE);
  HITEM root = modeltest::Root();
  // Uses up the header until fewer than 438 bytes remain behind the descriptors, so that the next
  // segment cannot be had without growing it.
  while (tarn::get16(OutlCurrentHeader() + ohdr::DescriptorEnd) + 438 <=
         tarn::get16(OutlCurrentHeader() + ohdr::HeaderSize))
    ASSERT_NE(0u, OutlNewItemHeapSeg(0));
  MemSetLowMemoryDialogRunner([] { return 2; });  // the user gives up
  modeltest::FailAllocations(1000);
  EXPECT_EQ(0u, OutlNewItemHeapSeg(0));
  modeltest::FailAllocations(0);
  ASSERT_GE(modeltest::BoxCount(), 1);
  EXPECT_EQ("Not enough memory to create outline item.", modeltest::LastBox().text);
  // The failed growth must leave the old header in place: the root still reads as before and the
  // outline stays current.
  EXPECT_EQ(itype::Clone, ItemGetType(root));
  EXPECT_EQ(4, OutlCurrentIndex());
  EXPECT_TRUE(ItemIsFlag80(root));
}

TEST_F(OutlineTest, FreeingOutlinesReturnsAllTheirMemory) {
  OutlCreate(0, FALSE, FALSE);  // the table itself stays
  OutlFreeAll();
  // Counted after one create and free, so that the table's own block is part of the baseline and
  // does not look like a leak.
  int before = tarn::KernelGlobalBlockCount();
  for (int i = 0; i < 3; ++i) {
    OutlCreate(0, TRUE, FALSE);
    HITEM root = modeltest::Root();
    for (int k = 0; k < 5; ++k) modeltest::AppendChild(modeltest::AppendInOwnSegment(root, itype::FormWindow), 201);
    OutlAllocHeapSeg(500);
  }
  EXPECT_GT(tarn::KernelGlobalBlockCount(), before);
  OutlFreeAll();
  EXPECT_EQ(before, tarn::KernelGlobalBlockCount());
}

TEST_F(OutlineTest, PerOutlineFormsWorkInTheirOutline) {
  WORD a = OutlCreate(0, TRUE, FALSE);
  HITEM fn = modeltest::AppendChild(modeltest::Root(), itype::IntFunName);
  HITEM stmt = modeltest::AppendChild(fn, itype::SetStmt);
  // Makes another outline current, so the plain functions no longer find fn and stmt while the
  // forms that take an index do.
  OutlCreate(0, TRUE, FALSE);
  EXPECT_EQ(fn, OutlItemParent(a, stmt));
  EXPECT_EQ(stmt, OutlItemFirstRealChild(a, fn));
  EXPECT_TRUE(OutlItemIsDescendant(a, fn, stmt));
  EXPECT_EQ(0u, ItemParent(stmt));  // not in the current outline
  // The length 6 counts the terminating zero of the five characters.
  ASSERT_TRUE(OutlItemStoreAttr(a, stmt, 1, "x = 1", 6));
  WORD len = 0;
  EXPECT_STREQ("x = 1", reinterpret_cast<char*>(OutlItemFindAttr(a, stmt, 1, &len)));
  EXPECT_EQ(6, len);
  EXPECT_EQ(nullptr, ItemFindAttr(stmt, 1, &len));  // the current outline's item has none
  EXPECT_EQ(0, OutlItemGetType(804, stmt));
}

TEST_F(OutlineTest, ValueTextsCopyOutAndMarkedItemsAreVisitedInTheirOutline) {
  WORD a = OutlCreate(0, TRUE, FALSE);
  HITEM root = modeltest::Root();
  HITEM s1 = ItemInsert(root, 0, itype::SetStmt, nullptr, FALSE, TRUE, FALSE);
  HITEM s2 = ItemInsert(root, s1, itype::SetStmt, nullptr, FALSE, TRUE, FALSE);
  HITEM s3 = ItemInsert(root, s2, itype::SetStmt, nullptr, FALSE, TRUE, FALSE);
  ASSERT_TRUE(ItemStoreAttr(s2, 1, "x = 2", 6));
  // Marks the first and third but not the second, so the visit below must skip an item between two
  // marked ones.
  ASSERT_TRUE(ItemToggleMarkTree(s1));
  ASSERT_TRUE(ItemToggleMarkTree(s3));
  OutlCreate(0, TRUE, FALSE);
  int len = -1;
  HGLOBAL g = OutlItemValueTextGlobal(a, s2, kOwnTypeProperty, FALSE, &len);
  ASSERT_NE(0, g);
  // The reported length leaves out the terminator, while the block has room for it: 5 and 6.
  EXPECT_EQ(5, len);
  EXPECT_EQ(6u, GlobalSize(g));
  EXPECT_STREQ("x = 2", static_cast<char*>(GlobalLock(g)));
  GlobalUnlock(g);
  GlobalFree(g);
  // An empty text yields no block, and the length is set to 0 instead of keeping the 5 from the
  // call before.
  EXPECT_EQ(0, OutlItemValueTextGlobal(a, s1, kOwnTypeProperty, FALSE, &len));  // empty text
  EXPECT_EQ(0, len);
  static std::vector<HITEM> seen;
  seen.clear();
  OutlForEachMarkedIn(a, [](WORD o, HITEM h) {
    EXPECT_EQ(4, o);
    seen.push_back(h);
  });
  EXPECT_EQ((std::vector<HITEM>{s1, s3}), seen);
}

TEST_F(OutlineTest, CompileTotalFollowsItsMode) {
  OutlCreate(0, FALSE, FALSE);
  BYTE* hdr = OutlCurrentHeader();
  tarn::put32(hdr + ohdr::WeightedCount, 1234);
  // A stored total below 500 reports 0, from 500 on it reports itself, and -1 selects the weighted
  // count. 499 and 500 sit on either side of the limit.
  struct Case {
    LONG total;
    DWORD expected;
  } cases[] = {{0, 0}, {499, 0}, {500, 500}, {7000, 7000}, {-1, 1234}};
  for (const Case& c : cases) {
    tarn::put32(hdr + ohdr::CompileTotal, static_cast<DWORD>(c.total));
    EXPECT_EQ(c.expected, OutlCompileTotal()) << c.total;
  }
  OutlSetCountMode(FALSE);
  EXPECT_EQ(1234u, OutlCompileTotal());
  OutlSetCountMode(TRUE);
  // Read from the header because OutlCompileTotal would return 0 for any total from 0 to 499 and
  // could not show that it was reset.
  EXPECT_EQ(0u, tarn::get32(hdr + ohdr::CompileTotal));
}

TEST_F(OutlineTest, Flag02ReportsItsPreviousState) {
  EXPECT_FALSE(OutlSetFlag02(TRUE));  // no outline: nothing happens
  OutlCreate(0, FALSE, FALSE);
  EXPECT_FALSE(OutlSetFlag02(TRUE));
  EXPECT_TRUE(OutlSetFlag02(FALSE));
  EXPECT_FALSE(OutlSetFlag02(FALSE));
}

}  // namespace

// Freed descriptors are taken again, the lowest first, before the table
// grows; in each outline on its own, also after switching between them.
TEST_F(OutlineTest, FreedSegmentDescriptorsAreReusedLowestFirst) {
  WORD a = OutlCreate(0, TRUE, FALSE);
  std::vector<WORD> segs;
  for (int i = 0; i < 6; ++i) segs.push_back(OutlAllocHeapSeg(64));
  for (WORD d : segs) ASSERT_NE(0u, d);
  WORD end = tarn::get16(OutlCurrentHeader() + ohdr::DescriptorEnd);
  DWORD left = OutlSegDescriptorsLeft();
  // Descriptors 4 and 1 are now free. The next allocation takes 1; freeing 0 then makes that the
  // lowest, so 0 follows and 4 comes last.
  OutlHeapSegFree(segs[4]);
  OutlHeapSegFree(segs[1]);
  EXPECT_EQ(left + 2, OutlSegDescriptorsLeft());
  // The count stops at the limit given: with left + 2 available, a limit of left + 5 returns left
  // + 2 and a limit of left + 1 returns left + 1.
  EXPECT_EQ(left + 2, OutlSegDescriptorsLeftUpTo(left + 5));
  EXPECT_EQ(left + 1, OutlSegDescriptorsLeftUpTo(left + 1));
  // Allocating in a second outline must neither take nor forget the descriptors freed in the
  // first.
  WORD b = OutlCreate(0, TRUE, FALSE);
  WORD inB = OutlAllocHeapSeg(64);
  ASSERT_NE(0u, inB);
  ASSERT_TRUE(OutlMakeCurrent(a));
  EXPECT_EQ(segs[1], OutlAllocHeapSeg(64));
  OutlHeapSegFree(segs[0]);
  EXPECT_EQ(segs[0], OutlAllocHeapSeg(64));
  EXPECT_EQ(segs[4], OutlAllocHeapSeg(64));
  EXPECT_EQ(end, tarn::get16(OutlCurrentHeader() + ohdr::DescriptorEnd));
  // A descriptor is named by its offset in the header, so the first new one equals the old
  // DescriptorEnd.
  EXPECT_EQ(end, OutlAllocHeapSeg(64)) << "then the table grows by one";
  ASSERT_TRUE(OutlMakeCurrent(b));
  OutlHeapSegFree(inB);
  EXPECT_EQ(inB, OutlAllocHeapSeg(64));
}
