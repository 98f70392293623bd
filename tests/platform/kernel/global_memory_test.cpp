#include "platform/kernel/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/kernel_test_support.h"

namespace {

class GlobalMemory : public ::testing::Test {
 protected:
  tarn::KernelMemoryFixture fixture_;
};

// Writes seed, seed + 1 and so on, wrapping at 256. The locked pointer is not checked, so the
// block must have memory and at least n bytes.
void Fill(HGLOBAL h, DWORD n, BYTE seed) {
  auto* p = static_cast<BYTE*>(GlobalLock(h));
  for (DWORD i = 0; i < n; ++i) p[i] = static_cast<BYTE>(seed + i);
  GlobalUnlock(h);
}

// Reads through a far address instead of a lock, so the lock count is untouched. Asking FarResolve
// for all n bytes makes a block without them answer false.
bool Holds(HGLOBAL h, DWORD n, BYTE seed) {
  auto* p = static_cast<const BYTE*>(FarResolve(FarAddrOf(h, 0), n));
  if (!p) return false;
  for (DWORD i = 0; i < n; ++i)
    if (p[i] != static_cast<BYTE>(seed + i)) return false;
  return true;
}

TEST_F(GlobalMemory, MovedBlockKeepsItsSelectorHandleAndContents) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100);
  ASSERT_NE(h, 0);
  Fill(h, 100, 7);
  // The selector is read once here and reused after each move, which is what shows that a stored
  // far address still works.
  WORD sel = FarSelectorOf(h);
  void* before = FarResolve(MAKEFARADDR(sel, 0), 100);

  ASSERT_EQ(GlobalReAlloc(h, 20000, GMEM_MOVEABLE), h);
  void* after = FarResolve(MAKEFARADDR(sel, 0), 20000);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);  // grown past its memory: it moved
  EXPECT_EQ(FarSelectorOf(h), sel);
  EXPECT_TRUE(Holds(h, 100, 7));
  auto* p = static_cast<BYTE*>(after);
  for (DWORD i = 100; i < 20000; ++i) ASSERT_EQ(p[i], 0) << i;  // new bytes read as zero
  EXPECT_EQ(GlobalSize(h), 20000u);

  // This move comes without a size change. Fill has released its lock, so the block is free to
  // move.
  tarn::KernelMoveUnlockedBlocks();
  EXPECT_NE(FarResolve(MAKEFARADDR(sel, 0), 1), after);
  EXPECT_EQ(LOWORD(GlobalHandle(sel)), h);
  EXPECT_TRUE(Holds(h, 100, 7));
}

// A large block grows through the allocator, which may remap it in place:
// wherever it ends up, its handle, selectors, contents and zeroed growth
// are those of a block that moved.
TEST_F(GlobalMemory, ALargeBlockGrowsWithItsSelectorHandleAndContents) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 300000);
  ASSERT_NE(h, 0);
  Fill(h, 300000, 9);
  auto* locked = static_cast<BYTE*>(GlobalLock(h));  // as an array keeps its elements
  WORD sel = FarSelectorOf(h);
  for (DWORD bytes : {DWORD(600000), DWORD(3000000)}) {
    SCOPED_TRACE(bytes);
    ASSERT_EQ(GlobalReAlloc(h, bytes, GMEM_MOVEABLE), h);
    EXPECT_EQ(FarSelectorOf(h), sel);
    EXPECT_EQ(GlobalSize(h), bytes);
    EXPECT_TRUE(Holds(h, 300000, 9));
    locked = static_cast<BYTE*>(GlobalLock(h));
    GlobalUnlock(h);
    EXPECT_EQ(FarResolve(FarAddrOf(h, 0), 1), locked);
    EXPECT_EQ(FarResolve(FarAddrOf(h, bytes - 1), 1), locked + bytes - 1);  // the last tile
    EXPECT_EQ(FarResolve(FarAddrOf(h, bytes - 1), 2), nullptr);              // never past the end
    EXPECT_EQ(FarAddrFromPtr(locked + 70000), FarAddrOf(h, 70000));          // and back from a pointer
  }
  for (DWORD i = 300000; i < 3000000; ++i) ASSERT_EQ(locked[i], 0) << i;  // new bytes read as zero
  tarn::KernelMoveUnlockedBlocks();  // locked: stays
  EXPECT_EQ(FarResolve(FarAddrOf(h, 0), 1), locked);
  GlobalUnlock(h);
  tarn::KernelMoveUnlockedBlocks();
  EXPECT_NE(FarResolve(FarAddrOf(h, 0), 1), locked);
  EXPECT_TRUE(Holds(h, 300000, 9));
  EXPECT_EQ(GlobalReAlloc(h, 1000, 0), h);  // and shrinks in place
  EXPECT_TRUE(Holds(h, 1000, 9));
}

TEST_F(GlobalMemory, FixedLockedAndPinnedBlocksMoveOnlyWhenAllowed) {
  HGLOBAL locked = GlobalAlloc(GMEM_MOVEABLE, 64);
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 64);
  HGLOBAL pinned = GlobalAlloc(GMEM_MOVEABLE, 64);
  // These addresses are the reference for the later checks on whether a refused or shrinking call
  // left the block in place.
  void* lp = GlobalLock(locked);
  void* fp = GlobalLock(fixed);
  GlobalFix(pinned);
  void* pp = FarResolve(FarAddrOf(pinned, 0), 64);

  // Growth that needs new memory fails without GMEM_MOVEABLE and leaves the block as it was.
  EXPECT_EQ(GlobalReAlloc(locked, 5000, 0), 0);
  EXPECT_EQ(GlobalReAlloc(fixed, 5000, 0), 0);
  EXPECT_EQ(GlobalSize(locked), 64u);
  EXPECT_EQ(GlobalLock(fixed), fp);
  // Shrinking never needs to move.
  EXPECT_EQ(GlobalReAlloc(locked, 32, 0), locked);
  EXPECT_EQ(FarResolve(FarAddrOf(locked, 0), 32), lp);

  // GMEM_MOVEABLE overrides both a lock and fixedness, so lp and fp must not be used from here on.
  EXPECT_EQ(GlobalReAlloc(locked, 5000, GMEM_MOVEABLE), locked);
  EXPECT_EQ(GlobalReAlloc(fixed, 5000, GMEM_MOVEABLE), fixed);
  EXPECT_EQ(GlobalSize(fixed), 5000u);
  // A pinned block stays put even when GMEM_MOVEABLE is passed.
  EXPECT_EQ(GlobalReAlloc(pinned, 5000, GMEM_MOVEABLE), 0);
  tarn::KernelMoveUnlockedBlocks();
  EXPECT_EQ(FarResolve(FarAddrOf(pinned, 0), 64), pp);
  GlobalUnfix(pinned);
  // With the pin gone and no lock held, flags of 0 are enough for the same growth that was just
  // refused.
  EXPECT_EQ(GlobalReAlloc(pinned, 5000, 0), pinned);

  // Wired: locked and pinned at once.
  void* wp = GlobalWire(pinned);
  EXPECT_EQ(GlobalFlags(pinned) & GMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(GlobalReAlloc(pinned, 9000, GMEM_MOVEABLE), 0);
  // This lock raises the count to 2 and is paired at once, so that GlobalUnWire finds only the
  // wire's own lock.
  EXPECT_EQ(GlobalLock(pinned), wp);
  GlobalUnlock(pinned);
  // GlobalUnWire answers TRUE when it releases the last lock, unlike GlobalUnlock, which answers
  // FALSE on reaching 0. The second call finds nothing to release.
  EXPECT_TRUE(GlobalUnWire(pinned));
  EXPECT_FALSE(GlobalUnWire(pinned));
  EXPECT_EQ(GlobalFlags(pinned) & GMEM_LOCKCOUNT, 0u);
}

TEST_F(GlobalMemory, ForcedMovesReachEveryBlockThatMayMove) {
  // In this mode a reallocation moves the block even when the new size would fit where it is,
  // which exposes pointers kept across the call.
  tarn::KernelMoveOnReAlloc(true);
  HGLOBAL h = GlobalAlloc(GHND, 64);
  Fill(h, 64, 5);
  void* before = FarResolve(FarAddrOf(h, 0), 1);
  ASSERT_EQ(GlobalReAlloc(h, 32, GMEM_MOVEABLE), h);  // shrinking moves it too
  EXPECT_NE(FarResolve(FarAddrOf(h, 0), 1), before);
  EXPECT_TRUE(Holds(h, 32, 5));
  void* locked = GlobalLock(h);
  ASSERT_EQ(GlobalReAlloc(h, 16, 0), h);  // locked, no GMEM_MOVEABLE: stays
  EXPECT_EQ(GlobalLock(h), locked);
}

TEST_F(GlobalMemory, FlagsLockCountsAndModify) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_DDESHARE, 10);
  ASSERT_NE(h, 0);
  // The low bits hold the lock count, still 0, and GMEM_MOVEABLE itself is not reported.
  EXPECT_EQ(GlobalFlags(h), UINT(GMEM_DISCARDABLE | GMEM_DDESHARE));
  GlobalLock(h);
  GlobalLock(h);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  // The answer tells whether locks remain: 2 to 1 is TRUE, 1 to 0 is FALSE.
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));  // an unlocked block stays at 0

  Fill(h, 10, 1);
  // GMEM_MODIFY changes flags only: the size argument is ignored.
  EXPECT_EQ(GlobalReAlloc(h, 5000, GMEM_MODIFY), h);
  // Leaving GMEM_DISCARDABLE out of a GMEM_MODIFY call clears it, while GMEM_DDESHARE stays.
  EXPECT_EQ(GlobalFlags(h), UINT(GMEM_DDESHARE));
  EXPECT_EQ(GlobalSize(h), 10u);
  EXPECT_TRUE(Holds(h, 10, 1));

  HGLOBAL f = GlobalAlloc(GPTR, 10);
  GlobalLock(f);
  EXPECT_EQ(GlobalFlags(f), 0u);  // fixed blocks count no locks
  EXPECT_EQ(GlobalReAlloc(f, 0, GMEM_MODIFY | GMEM_MOVEABLE | GMEM_DISCARDABLE), f);
  EXPECT_EQ(GlobalFlags(f), UINT(GMEM_DISCARDABLE));
  EXPECT_EQ(GlobalFlags(0x1234), UINT(GMEM_INVALID_HANDLE));
}

TEST_F(GlobalMemory, DiscardedBlocksKeepTheirHandle) {
  // A moveable block of size 0 gets a handle but no memory, the same state a discarded block is
  // in.
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 0);
  ASSERT_NE(empty, 0);
  EXPECT_EQ(GlobalLock(empty), nullptr);
  EXPECT_EQ(GlobalSize(empty), 0u);
  EXPECT_TRUE(GlobalFlags(empty) & GMEM_DISCARDED);
  EXPECT_EQ(FarCheck(FarAddrOf(empty, 0), 0), FAR_BAD_SELECTOR);  // no far address without memory
  EXPECT_EQ(FarCheck(MAKEFARADDR(FarSelectorOf(empty), 0), 1), FAR_DISCARDED);
  ASSERT_EQ(GlobalReAlloc(empty, 4, GMEM_MOVEABLE | GMEM_ZEROINIT), empty);
  EXPECT_FALSE(GlobalFlags(empty) & GMEM_DISCARDED);
  EXPECT_EQ(tarn::get32(GlobalLock(empty)), 0u);
  GlobalUnlock(empty);

  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), 0);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, GLOBAL_MAX_BLOCK + 1), 0);

  // Each block differs in one trait: keep is discardable but locked, drop is discardable and
  // unlocked, plain is not discardable.
  HGLOBAL keep = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 50);
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 50);
  HGLOBAL plain = GlobalAlloc(GMEM_MOVEABLE, 50);
  GlobalLock(keep);
  EXPECT_EQ(GlobalCompact(1000), GLOBAL_MAX_BLOCK);  // enough free: nothing discarded
  EXPECT_FALSE(GlobalFlags(drop) & GMEM_DISCARDED);
  // No heap can meet this request, so every block that may be discarded goes.
  GlobalCompact(0xFFFFFFFF);
  EXPECT_TRUE(GlobalFlags(drop) & GMEM_DISCARDED);
  EXPECT_FALSE(GlobalFlags(keep) & GMEM_DISCARDED);
  EXPECT_FALSE(GlobalFlags(plain) & GMEM_DISCARDED);
  // GlobalDiscard works on any unlocked moveable block, never a locked one.
  EXPECT_EQ(GlobalDiscard(keep), 0);
  EXPECT_EQ(GlobalDiscard(plain), plain);
  EXPECT_EQ(GlobalSize(plain), 0u);
}

TEST_F(GlobalMemory, FreeRefusesLockedBlocksAndInvalidatesHandleAndSelector) {
  HGLOBAL h = GlobalAlloc(GHND, 16);
  WORD sel = FarSelectorOf(h);
  GlobalLock(h);
  // GlobalFree answers the handle on failure and 0 on success, so a second free of the same handle
  // also answers h.
  EXPECT_EQ(GlobalFree(h), h);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), 0);
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalHandle(sel), 0u);
  EXPECT_EQ(FarResolve(MAKEFARADDR(sel, 0), 1), nullptr);
  // The freed selector is not handed out again at once.
  HGLOBAL next = GlobalAlloc(GHND, 16);
  EXPECT_NE(FarSelectorOf(next), sel);
  EXPECT_EQ(FarCheck(MAKEFARADDR(sel, 0), 1), FAR_BAD_SELECTOR);
}

TEST_F(GlobalMemory, SelectorsAndHandlesNameTheSameBlock) {
  // 300000 / 65536 is about 4.6, hence five tiles, with selectors from sel to sel + 4 *
  // FAR_TILE_INCR.
  HGLOBAL h = GlobalAlloc(GHND, 300000);  // five tiles
  ASSERT_NE(h, 0);
  WORD sel = FarSelectorOf(h);
  EXPECT_NE(sel, h);
  // The handle is in the low word and the base selector in the high word, whichever of the two was
  // passed in.
  EXPECT_EQ(GlobalHandle(sel), DWORD(MAKELONG(h, sel)));
  EXPECT_EQ(GlobalHandle(h), DWORD(MAKELONG(h, sel)));
  for (WORD t = 1; t < 5; ++t) EXPECT_EQ(LOWORD(GlobalHandle(sel + t * FAR_TILE_INCR)), h) << t;
  EXPECT_EQ(GlobalHandle(sel + 5 * FAR_TILE_INCR), 0u);  // a reserved slot names no tile
  // The base selector is taken wherever a handle is.
  EXPECT_EQ(GlobalSize(sel), 300000u);
  EXPECT_EQ(GlobalLock(sel), GlobalLock(h));
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(GlobalSize(sel + FAR_TILE_INCR), 0u);  // a tile's selector is not a handle
  EXPECT_EQ(GlobalHandle(0), 0u);
}

TEST_F(GlobalMemory, FailedAllocationsAnswerZeroAndLeaveBlocksIntact) {
  HGLOBAL h = GlobalAlloc(GHND, 100);
  Fill(h, 100, 3);
  // One more allocation succeeds and those after it fail. The refused GlobalAlloc and the refused
  // growth make up the two failures counted below.
  tarn::KernelFailAllocations(1);
  HGLOBAL ok = GlobalAlloc(GHND, 10);
  EXPECT_NE(ok, 0);
  EXPECT_EQ(GlobalAlloc(GHND, 10), 0);
  EXPECT_EQ(GlobalReAlloc(h, 1000, GMEM_MOVEABLE), 0);
  EXPECT_EQ(GlobalSize(h), 100u);
  EXPECT_TRUE(Holds(h, 100, 3));
  EXPECT_EQ(GlobalReAlloc(h, 50, GMEM_MOVEABLE), h);  // shrinking is no allocation
  EXPECT_EQ(tarn::KernelFailedAllocations(), 2);
  tarn::KernelStopFailingAllocations();
  EXPECT_NE(GlobalAlloc(GHND, 10), 0);

  // A limited run of failures, as a compact-and-retry path meets it.
  tarn::KernelFailAllocations(0, 1);
  EXPECT_EQ(GlobalAlloc(GHND, 10), 0);
  EXPECT_NE(GlobalAlloc(GHND, 10), 0);

  // The limit is strict: 1001 bytes are refused and 1000 pass.
  tarn::KernelSetAllocFailHook([](tarn::AllocKind kind, DWORD bytes) {
    return kind == tarn::AllocKind::GlobalAlloc && bytes > 1000;
  });
  EXPECT_EQ(GlobalAlloc(GHND, 1001), 0);
  EXPECT_NE(GlobalAlloc(GHND, 1000), 0);
  EXPECT_EQ(GlobalReAlloc(h, 5000, GMEM_MOVEABLE), h);  // growth is another kind
  tarn::KernelSetAllocFailHook(nullptr);
  EXPECT_NE(GlobalAlloc(GHND, 1001), 0);
}

TEST_F(GlobalMemory, ResetFreesEverything) {
  GlobalAlloc(GHND, 10);
  GlobalAlloc(GHND, 70000);
  // The 70000-byte block spans more than one tile but counts as one block.
  EXPECT_EQ(tarn::KernelGlobalBlockCount(), 2);
  tarn::KernelMemoryReset();
  EXPECT_EQ(tarn::KernelGlobalBlockCount(), 0);
}

}  // namespace
