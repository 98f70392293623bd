/*
 * Checks the memory layer: far blocks, sub-heaps, global blocks, huge copies, record buffers and
 * bounded formatting. Far requests below 20000 bytes share numbered sub-heaps and larger ones get
 * a block of their own; both simply return null on failure. MemGlobalAlloc instead asks through
 * the low-memory dialog, where answer 1 means try again and 2 means give up, which throws to an
 * enclosing catch. The tests force these paths with FailAllocations and a dialog runner, and must
 * switch the failures off again before they go on allocating.
 */
#include "model/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "builtins/tev.h"
#include "model/low_memory.h"
#include "model/mem_heap.h"
#include "platform/kernel/bytes.h"
#include "support/model_world.h"

namespace {

using MemoryTest = modeltest::ModelTest;

TEST_F(MemoryTest, FarBlocksBelow20000BytesShareSubHeaps) {
  EXPECT_EQ(nullptr, MemAllocFar(0));
  BYTE* small = static_cast<BYTE*>(MemAllocFar(19999));
  BYTE* big = static_cast<BYTE*>(MemAllocFar(20000));
  ASSERT_TRUE(small && big);
  // The header word is 0xB400 for a block of its own and 0xB400 plus the sub-heap number, 1 to
  // 511, for a shared one. The low nine bits of 0xB400 are clear, so masking with 0x1FF gives the
  // number.
  EXPECT_GT(MemFarHeader(small), 0xB400);
  EXPECT_LE(MemFarHeader(small), 0xB400 + 511);
  EXPECT_EQ(0xB400, MemFarHeader(big));
  EXPECT_GE(MemFarSize(small), 19999u);
  EXPECT_EQ(20000u, MemFarSize(big));
  for (DWORD i = 0; i < 19999; ++i) ASSERT_EQ(0, small[i]);
  MemFarFree(small);
  MemFarFree(big);
  MemFarFree(nullptr);
}

TEST_F(MemoryTest, FarBlocksAreAlignedForAnyRecord) {
  std::vector<void*> blocks;
  for (DWORD size : {1u, 2u, 3u, 7u, 100u, 19999u, 20000u, 50000u}) {
    void* p = MemAllocFar(size);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % 8) << size;
    EXPECT_GE(MemFarSize(p), size);
    // Rounding up for alignment may add at most 7 bytes to the size asked for.
    EXPECT_LT(MemFarSize(p), size + 8);
    blocks.push_back(p);
  }
  // The block of 1 byte leaves its sub-heap here, and the next call resizes a block that already
  // stands alone. Both routes must keep the alignment of 8.
  void* grown = MemFarReAlloc(blocks[0], 30000);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(grown) % 8);
  blocks[0] = MemFarReAlloc(grown, 60000);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(blocks[0]) % 8);
  EXPECT_EQ(0xB400, MemFarHeader(blocks[0]));
  for (void* p : blocks) MemFarFree(p);
}

TEST_F(MemoryTest, FarBlocksMoveBetweenKindsAsTheyCross20000Bytes) {
  BYTE* p = static_cast<BYTE*>(MemFarReAlloc(nullptr, 100));
  ASSERT_NE(nullptr, p);
  for (int i = 0; i < 100; ++i) p[i] = static_cast<BYTE>(i);
  p = static_cast<BYTE*>(MemFarReAlloc(p, 25000));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0xB400, MemFarHeader(p));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(i, p[i]);
  // The bytes added by growing are zeroed.
  EXPECT_EQ(0, p[24999]);
  // Shrinking below 20000 moves the block back into a sub-heap, with as many old bytes as the new
  // size holds.
  p = static_cast<BYTE*>(MemFarReAlloc(p, 50));
  ASSERT_NE(nullptr, p);
  EXPECT_NE(0xB400, MemFarHeader(p));
  for (int i = 0; i < 50; ++i) ASSERT_EQ(i, p[i]);
  EXPECT_EQ(nullptr, MemFarReAlloc(p, 0));
}

TEST_F(MemoryTest, EmptySubHeapIsReleasedUnlessItLeadsTheList) {
  // Enough blocks to need a second sub-heap; each sub-heap holds < 64 KB.
  std::vector<void*> blocks;
  WORD first = 0, other = 0;
  // Four blocks of 15000 bytes are the most that fit below 64 KB, so a second sub-heap appears by
  // the fifth block. The loop ends at once, which leaves exactly one block in the new sub-heap.
  for (int i = 0; i < 10 && !other; ++i) {
    void* p = MemAllocFar(15000);
    ASSERT_NE(nullptr, p);
    blocks.push_back(p);
    WORD n = MemFarHeader(p) & 0x1FF;
    if (!first) first = n;
    else if (n != first) other = n;
  }
  ASSERT_NE(0, other);
  // The newest sub-heap leads the list: emptying it keeps it.
  void* lead = blocks.back();
  blocks.pop_back();
  MemFarFree(lead);
  void* again = MemAllocFar(15000);
  EXPECT_EQ(other, MemFarHeader(again) & 0x1FF);
  MemFarFree(again);
  // The older one does not: emptying it frees its number for reuse.
  for (void* p : blocks) MemFarFree(p);
  std::vector<void*> more;
  // Eight blocks need 120000 bytes and so at least two sub-heaps. One beyond the kept sub-heap is
  // therefore required, and it takes the freed number.
  for (int i = 0; i < 8; ++i) more.push_back(MemAllocFar(15000));
  bool reused = false;
  for (void* p : more) reused |= (MemFarHeader(p) & 0x1FF) == first;
  EXPECT_TRUE(reused);
  for (void* p : more) MemFarFree(p);
}

TEST_F(MemoryTest, FarAllocationFailsQuietlyAndKeepsTheOldBlock) {
  static int asked;
  asked = 0;
  // A lambda used as a plain function pointer cannot capture, hence the static counter.
  MemSetLowMemoryDialogRunner([] { return ++asked, 2; });
  BYTE* p = static_cast<BYTE*>(MemAllocFar(100));
  p[0] = 42;
  modeltest::FailAllocations(-1);
  EXPECT_EQ(nullptr, MemAllocFar(30000));
  EXPECT_EQ(nullptr, MemAllocFar(19000));
  // A failed resize returns null but leaves the old block valid and still owned by the caller, as
  // the byte check and the free below rely on.
  EXPECT_EQ(nullptr, MemFarReAlloc(p, 40000));
  modeltest::FailAllocations(0);
  EXPECT_EQ(0, asked);
  EXPECT_EQ(0, modeltest::BoxCount());
  EXPECT_EQ(42, p[0]);
  MemFarFree(p);
}

TEST_F(MemoryTest, SubHeapsKeepTheirReservedBytesForTheOwner) {
  WORD sel = MemHeapCreate(40, 168);
  ASSERT_NE(0, sel);
  BYTE* base = MemHeapBase(sel);
  ASSERT_NE(nullptr, base);
  // Of the 40 reserved bytes the heap uses the first 16 itself, and the remaining 24 must survive
  // any growth.
  std::memset(base + 16, 0x77, 24);  // the owner's part after the heap's own words
  std::vector<FARADDR> blocks;
  for (int i = 0; i < 50; ++i) {
    FARADDR f = MemHeapAlloc(sel, LMEM_MOVEABLE | LMEM_ZEROINIT, 200);
    ASSERT_NE(0u, f);
    // Each block's selector is that of the heap, so the offset alone identifies a block within it.
    EXPECT_EQ(sel, SELECTOROF(f));
    blocks.push_back(f);
  }
  // The 50 blocks take 10000 bytes. Because the base stays put, pointers into the reserved part
  // remain good.
  EXPECT_EQ(base, MemHeapBase(sel));  // grown in place
  for (int i = 16; i < 40; ++i) EXPECT_EQ(0x77, base[i]);
  for (FARADDR f : blocks) EXPECT_EQ(200u, MemHeapSize(sel, OFFSETOF(f)));
  EXPECT_EQ(1, MemHeapDestroy(sel));
}

TEST_F(MemoryTest, GlobalAllocOfZeroBytesAsksNobody) {
  int asked = 0;
  static int* counter;
  counter = &asked;
  MemSetLowMemoryDialogRunner([] { return ++*counter, 2; });
  modeltest::FailAllocations(-1);
  // A request for zero bytes gives nothing to retry, so it must return without opening the dialog.
  MemGlobalAlloc(GMEM_MOVEABLE, 0);
  modeltest::FailAllocations(0);
  EXPECT_EQ(0, asked);
}

TEST_F(MemoryTest, LowMemoryRetryTriesAgain) {
  static int asked;
  asked = 0;
  MemSetLowMemoryDialogRunner([] {
    // The first retry still fails and asks again; the second finds memory. That makes two
    // questions for one request.
    if (++asked == 2) modeltest::FailAllocations(0);  // the user closed something
    return 1;
  });
  modeltest::FailAllocations(-1);
  HGLOBAL h = MemGlobalAlloc(GMEM_MOVEABLE, 1000);
  EXPECT_NE(0, h);
  EXPECT_EQ(2, asked);
  GlobalFree(h);
}

TEST_F(MemoryTest, ReAllocFallsBackToAFreshBlockAfterCompaction) {
  HGLOBAL h = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
  std::memset(GlobalLock(h), 7, 100);
  GlobalUnlock(h);
  // Only growing a block in place fails, so a fresh allocation can still succeed and take over the
  // contents.
  tarn::KernelSetAllocFailHook([](tarn::AllocKind kind, DWORD) { return kind == tarn::AllocKind::GlobalGrow; });
  HGLOBAL n = MemGlobalReAlloc(h, 5000, GMEM_MOVEABLE | GMEM_ZEROINIT);
  tarn::KernelSetAllocFailHook(nullptr);
  ASSERT_NE(0, n);
  EXPECT_NE(h, n);
  EXPECT_EQ(5000u, GlobalSize(n));
  BYTE* p = static_cast<BYTE*>(GlobalLock(n));
  EXPECT_EQ(7, p[99]);
  // The old 100 bytes end at index 99, and the first byte after them is zero because of
  // GMEM_ZEROINIT.
  EXPECT_EQ(0, p[100]);
  GlobalUnlock(n);
  GlobalFree(n);
  // Size 0 shows that the old handle was released, so callers must go on with the returned one.
  EXPECT_EQ(0u, GlobalSize(h));
}

TEST_F(MemoryTest, NoDialogMeansMessage2115AndGivingUp) {
  // The test installs no runner itself and needs to start without one left over from an earlier
  // test.
  modeltest::AnswerBoxes(IDOK);
  modeltest::FailAllocations(-1);
  EXPECT_EQ(0, MemGlobalAlloc(GMEM_MOVEABLE, 1000));
  modeltest::FailAllocations(0);
  ASSERT_EQ(1, modeltest::BoxCount());
  EXPECT_EQ("Not enough memory or resources to continue, exiting!", modeltest::LastBox().text);
}

TEST_F(MemoryTest, GivingUpThrowsToTheMainLoop) {
  static CATCHBUF top;
  MemSetTopLevelCatch(&top);
  MemSetLowMemoryDialogRunner([] { return 2; });
  modeltest::FailAllocations(-1);
  HGLOBAL got = 1;
  int code = Catch(top, [&] { got = MemGlobalAlloc(GMEM_MOVEABLE, 1000); });
  modeltest::FailAllocations(0);
  EXPECT_EQ(-1, code);
  // The value 1 set beforehand is still there, so control left through the throw and
  // MemGlobalAlloc never returned a handle.
  EXPECT_EQ(1, got);
}

TEST_F(MemoryTest, GivingUpWhileAnApplicationRunsStopsIt) {
  RunState.running = TRUE;
  HGLOBAL got = 1;
  // RunGuarded catches the give-up as -1 and the run is asked to stop, so the throw does not
  // travel on to the main loop.
  int code = RunGuarded([&] {
    EXPECT_EQ(2116u, MemLowMemoryButtonTextId());
    MemSetLowMemoryDialogRunner([] { return 2; });
    modeltest::FailAllocations(-1);
    got = MemGlobalAlloc(GMEM_MOVEABLE, 1000);
  });
  modeltest::FailAllocations(0);
  EXPECT_EQ(-1, code);
  EXPECT_EQ(1, got);
  EXPECT_TRUE(RunState.stopRequested);
  RunGuarded([&] {
    // A painting clipboard viewer changes the button text even inside a guarded call; outside one
    // the same text appears.
    clipViewerPainting = TRUE;
    EXPECT_EQ(2117u, MemLowMemoryButtonTextId());
    clipViewerPainting = FALSE;
  });
  EXPECT_EQ(2117u, MemLowMemoryButtonTextId());
}

TEST_F(MemoryTest, ViewsRepaintOnceTheDialogCloses) {
  static int repaints;
  repaints = 0;
  MemSetDeferredRepaint([] { ++repaints; });
  MemSetLowMemoryDialogRunner([] {
    EXPECT_TRUE(memLowMemoryShowing);
    // A view must not paint while the dialog shows. It leaves this flag instead, and closing the
    // dialog runs one repaint and clears it.
    memDeferredRepaintPending = TRUE;  // a view wanted to paint
    return 1;
  });
  EXPECT_EQ(1, MemLowMemoryDialog());
  EXPECT_FALSE(memLowMemoryShowing);
  EXPECT_FALSE(memDeferredRepaintPending);
  EXPECT_EQ(1, repaints);
}

TEST_F(MemoryTest, HugeChunksStopAtTileBoundaries) {
  struct Case {
    DWORD remaining, offset, chunk;
  } cases[] = {{70000, 0xFFF0, 16}, {70000 - 16, 0, 32768}, {5, 0, 5}, {40000, 0x8001, 32767}, {100, 0xFFFF, 1}};
  for (const Case& c : cases) EXPECT_EQ(c.chunk, MemHugeChunk(c.remaining, c.offset)) << c.offset;
  std::vector<BYTE> a(200000), b(200000);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<BYTE>(i * 31);
  // Source and destination start at different offsets, so their boundaries fall at different
  // points of the copy.
  MemHugeCopy(b.data() + 3, a.data() + 1, 150000);
  EXPECT_EQ(0, std::memcmp(b.data() + 3, a.data() + 1, 150000));
  // 0xCBF43926 is the standard CRC-32 of these nine digits. The function leaves out the final
  // inversion, so the expected value is inverted here, and a caller can feed the result into a
  // further call.
  EXPECT_EQ(0xCBF43926u ^ 0xFFFFFFFFu, MemHugeCrc32("123456789", 9, 0xFFFFFFFF));
}

TEST_F(MemoryTest, RecordBufferFindsByKeyAndRefusesToPass64K) {
  LPBYTE buf = MemRecBufCreate(0);
  ASSERT_NE(nullptr, buf);
  EXPECT_GE(tarn::get32(buf), 100u);
  // Keys rise from 10 to 500 in steps of 10, so key 250 belongs to record 25 and key 255 is
  // absent. Lookups with TRUE are made only while the keys are in rising order; key 1, appended
  // later, breaks it.
  for (DWORD k = 1; k <= 50; ++k) ASSERT_TRUE(MemRecBufAppend(buf, k * 10, static_cast<WORD>(k), "abcdefgh", 8));
  WORD v = 0;
  LPBYTE d = MemRecBufFind(buf, 250, &v, TRUE);
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(25, v);
  EXPECT_EQ(0, std::memcmp(d, "abcdefgh", 8));
  EXPECT_EQ(nullptr, MemRecBufFind(buf, 255, &v, TRUE));
  EXPECT_EQ(nullptr, MemRecBufFind(buf, 9999, &v, FALSE));
  EXPECT_TRUE(MemRecBufAppend(buf, 1, 1, nullptr, 0));
  std::vector<BYTE> big(30000, 1);
  EXPECT_TRUE(MemRecBufAppend(buf, 7, 7, big.data(), 5000));
  DWORD used = 0;
  int appended = 0;
  do {
    // Saved before each attempt, so after the refused one it holds the fill level that must be
    // unchanged.
    used = tarn::get32(buf + 4);
    ++appended;
  } while (MemRecBufAppend(buf, 8, 8, big.data(), 30000) && appended < 10);
  EXPECT_LT(appended, 10);
  EXPECT_EQ(used, tarn::get32(buf + 4));
  EXPECT_LE(tarn::get32(buf), 65535u);
  EXPECT_NE(nullptr, MemRecBufFind(buf, 7, &v, FALSE));
  MemRecBufReset(buf);
  EXPECT_EQ(nullptr, MemRecBufFind(buf, 10, &v, FALSE));
  MemRecBufFree(buf);
}

TEST_F(MemoryTest, FormattingIsBoundedByTheBuffer) {
  char out[8];
  FmtToBuffer(out, sizeof out, "%s-%d", "abcdef", 42);
  // Seven characters and the terminating zero fill the 8 bytes, so the number is cut off.
  EXPECT_STREQ("abcdef-", out);
  std::string longFormat(200, 'x');
  char wide[300];
  FmtToBuffer(wide, sizeof wide, longFormat.c_str());
  // The text stops at 127 characters although the buffer has room for all 200, so a large buffer
  // does not lift that limit.
  EXPECT_EQ(127u, std::strlen(wide));
}

}  // namespace
