/*
 * Checks the local heap, which lives inside a global segment and keeps its structure in the
 * segment's own bytes. MakeHeap allocates a segment and starts a heap in it. The calls ending in
 * In then take that segment plus a local handle, while the plain names work on the current heap.
 * Tests force growth, moves, compaction, discards or damage and compare handles, sizes and
 * contents afterwards. Handles are offsets and survive a copy of the segment, but native pointers
 * hold only until something moves, which LocalHeapSerial signals.
 */
#include "platform/kernel/local_heap.h"
#include "platform/kernel/local_heap_serial.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/kernel_test_support.h"

namespace {

// Gives each test a heap builder and a seeded fill and check. Both helpers release the lock they
// take, so a test's own lock counts stay as it set them.
class LocalHeap : public ::testing::Test {
 protected:
  // A segment as the sub-heaps have it: `reserve` bytes for the owner, then
  // the heap to the segment's end.
  HGLOBAL MakeHeap(UINT reserve, UINT size, UINT flags = GHND) {
    HGLOBAL seg = GlobalAlloc(flags, reserve + size);
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a handle.
    EXPECT_NE(seg, 0);
    // An end of 0 takes the heap to the end of the segment, which also lets it grow when the
    // segment can.
    EXPECT_TRUE(LocalInit(seg, reserve, 0));
    return seg;
  }
  // Fills the size as it was asked for, not the rounded room behind it. A discarded block has size
  // 0, so the loop writes nothing.
  static void Fill(UINT seg, HLOCAL h, BYTE seed) {
    auto* p = static_cast<BYTE*>(LocalLockIn(seg, h));
    UINT n = LocalSizeIn(seg, h);
    for (UINT i = 0; i < n; ++i) p[i] = static_cast<BYTE>(seed + i);
    LocalUnlockIn(seg, h);
  }
  // The caller passes n because after growth only the old part holds the pattern. A block without
  // memory answers false, and n must not exceed the block's size.
  static bool Holds(UINT seg, HLOCAL h, UINT n, BYTE seed) {
    auto* p = static_cast<const BYTE*>(LocalLockIn(seg, h));
    bool ok = p != nullptr;
    for (UINT i = 0; ok && i < n; ++i) ok = p[i] == static_cast<BYTE>(seed + i);
    LocalUnlockIn(seg, h);
    return ok;
  }

  tarn::KernelMemoryFixture fixture_;
};

TEST_F(LocalHeap, HandlesAreEvenOffsetsIntoTheSegment) {
  HGLOBAL seg = MakeHeap(40, 168);
  WORD sel = FarSelectorOf(seg);
  // The pointer is used after the unlock, so nothing in this test may grow or move the segment.
  auto* base = static_cast<BYTE*>(GlobalLock(seg));
  GlobalUnlock(seg);
  EXPECT_EQ(tarn::get16(base + 6), 40);  // the heap header's offset, for whoever checks the segment

  HLOCAL fixed = LocalAllocIn(seg, LPTR, 10);
  HLOCAL moveable = LocalAllocIn(sel, LHND, 28);  // the selector names the heap too
  ASSERT_NE(fixed, 0);
  ASSERT_NE(moveable, 0);
  // The low two bits tell the kinds apart. A fixed handle is the data offset itself, a multiple of
  // 4, while a moveable handle is the offset of a table entry and leaves 2.
  EXPECT_EQ(fixed % 4, 0);
  EXPECT_EQ(moveable % 4, 2);
  EXPECT_EQ(LocalLockIn(seg, fixed), base + fixed);
  // A moveable handle addresses an entry whose first word is the data offset.
  WORD data = tarn::get16(FarResolve(MAKEFARADDR(sel, moveable), 2));
  EXPECT_EQ(LocalLockIn(seg, moveable), base + data);
  EXPECT_EQ(LocalLockFar(seg, moveable), MAKEFARADDR(sel, data));
  // LocalLockIn and LocalLockFar each took one lock. The fixed block was locked too but counts
  // none.
  EXPECT_EQ(LocalFlagsIn(seg, moveable), 2u);
  EXPECT_EQ(LocalFlagsIn(seg, fixed), 0u);
  EXPECT_EQ(LocalHandleIn(seg, data), moveable);
  EXPECT_EQ(LocalHandleIn(seg, fixed), fixed);
  // Only the start of a block's data leads back to its handle, not an offset inside it.
  EXPECT_EQ(LocalHandleIn(seg, data + 4), 0);
  EXPECT_EQ(LocalSizeIn(seg, moveable), 28u);  // the size asked, not rounded
  EXPECT_EQ(LocalSizeIn(seg, fixed), 10u);
  // A peek answers the lock's address and the size and takes no lock.
  UINT peeked = 0;
  EXPECT_EQ(LocalPeekIn(seg, moveable, &peeked), base + data);
  EXPECT_EQ(peeked, 28u);
  EXPECT_EQ(LocalPeekIn(seg, fixed, &peeked), base + fixed);
  EXPECT_EQ(peeked, 10u);

  EXPECT_EQ(LocalFreeIn(seg, moveable), moveable);  // still locked
  // The count goes 2 to 1, which answers TRUE, then 1 to 0, which answers FALSE, and only then
  // does the free succeed.
  EXPECT_TRUE(LocalUnlockIn(seg, moveable));
  EXPECT_FALSE(LocalUnlockIn(seg, moveable));
  EXPECT_EQ(LocalFreeIn(seg, moveable), 0);
  EXPECT_EQ(LocalFreeIn(seg, fixed), 0);
  for (HLOCAL gone : {moveable, fixed}) {
    EXPECT_EQ(LocalLockIn(seg, gone), nullptr);
    EXPECT_EQ(LocalSizeIn(seg, gone), 0u);
    // Starts at 1 so that a peek which finds no block is seen to store 0.
    UINT size = 1;
    EXPECT_EQ(LocalPeekIn(seg, gone, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(LocalFlagsIn(seg, gone), UINT(LMEM_INVALID_HANDLE));
    EXPECT_EQ(LocalFreeIn(seg, gone), gone);
  }
  // 0xFFFE and 42 both have the form of a moveable handle. The first lies past the segment, and
  // the second falls inside the heap header, which starts at 40.
  for (HLOCAL bad : {HLOCAL(0), HLOCAL(1), HLOCAL(0xFFFE), HLOCAL(42)})
    EXPECT_EQ(LocalLockIn(seg, bad), nullptr) << bad;
  EXPECT_TRUE(LocalHeapCheck(seg));
}

// A peek repeated after the block moved, shrank or went, after the segment
// moved and after its entry was overwritten answers what a lock would.
TEST_F(LocalHeap, RepeatedPeeksFollowEveryChange) {
  HGLOBAL seg = MakeHeap(16, 400);
  HLOCAL m = LocalAllocIn(seg, LHND, 20);
  HLOCAL f = LocalAllocIn(seg, LPTR, 12);
  auto agrees = [&](HLOCAL h) {
    // Starts at 7 so that a peek leaving the size unwritten shows up. The peek runs before the
    // lock, so it cannot profit from anything the lock looks up.
    UINT peeked = 7;
    void* p = LocalPeekIn(seg, h, &peeked);
    void* locked = LocalLockIn(seg, h);
    UINT size = LocalSizeIn(seg, h);
    if (locked) LocalUnlockIn(seg, h);
    return p == locked && peeked == (locked ? size : 0u);
  };
  // Alternating the handles shows that an answer remembered for one block is not given for the
  // other.
  for (HLOCAL h : {m, f, m, f}) EXPECT_TRUE(agrees(h));
  ASSERT_EQ(LocalReAllocIn(seg, m, 300, LMEM_MOVEABLE), m);  // moves past f
  EXPECT_TRUE(agrees(m));
  ASSERT_EQ(LocalReAllocIn(seg, m, 8, LMEM_MOVEABLE), m);
  EXPECT_TRUE(agrees(m));
  ASSERT_NE(GlobalReAlloc(seg, 30000, GMEM_MOVEABLE), 0);  // the segment's bytes move
  EXPECT_TRUE(agrees(m));
  EXPECT_TRUE(agrees(f));
  auto* base = static_cast<BYTE*>(GlobalLock(seg));
  WORD data = tarn::get16(base + m);
  // The handle is an offset, so base + m is the entry itself. Moving its data offset by 4 points
  // it into the middle of the block, where no block starts.
  tarn::put16(base + m, static_cast<WORD>(data + 4));  // the entry names no block now
  EXPECT_TRUE(agrees(m));
  tarn::put16(base + m, data);
  GlobalUnlock(seg);
  EXPECT_TRUE(agrees(m));
  EXPECT_EQ(LocalFreeIn(seg, m), 0);
  // For a freed handle, agreement means a null pointer and size 0 from the peek and a null pointer
  // from the lock.
  EXPECT_TRUE(agrees(m));
  EXPECT_EQ(LocalFreeIn(seg, f), 0);
  EXPECT_TRUE(agrees(f));
}

// The serial moves with every call that may move, resize or free a block
// (of the heap or of its segment), and holds across those that cannot.
TEST_F(LocalHeap, SerialMovesWheneverAPeekMayNoLongerHold) {
  HGLOBAL seg = MakeHeap(16, 400);
  // A lock on this unrelated block must leave the serial alone, while freeing it must change it.
  HGLOBAL other = GlobalAlloc(GHND, 100);
  HLOCAL m = LocalAllocIn(seg, LHND, 20);
  HLOCAL f = LocalAllocIn(seg, LPTR, 12);
  HLOCAL gone = LocalAllocIn(seg, LHND, 8);
  UINT size = 0;
  // One call to run, with the expected answer to whether the serial changes across it.
  struct Step {
    const char* what;
    std::function<void()> run;
    bool moves;
  };
  // The steps run in order on the same heap, and later ones build on earlier ones. The discard
  // leaves m without memory, the 2000-byte allocation is too large for the 400-byte heap and so
  // forces growth, and the other block is freed only after the step that locks it. Making the heap
  // anew comes last because it drops every handle.
  const std::vector<Step> steps = {
      {"peek", [&] { LocalPeekIn(seg, m, &size); }, false},
      {"lock and unlock", [&] { LocalLockIn(seg, m), LocalUnlockIn(seg, m); }, false},
      {"size and flags", [&] { LocalSizeIn(seg, f), LocalFlagsIn(seg, m); }, false},
      {"allocation that fits", [&] { LocalAllocIn(seg, LHND, 8); }, false},
      {"another block's global lock", [&] { GlobalLock(other), GlobalUnlock(other); }, false},
      {"modify", [&] { LocalReAllocIn(seg, m, 0, LMEM_MODIFY | LMEM_DISCARDABLE); }, false},
      {"realloc in place", [&] { LocalReAllocIn(seg, m, 24, LMEM_MOVEABLE); }, true},
      {"realloc that moves", [&] { LocalReAllocIn(seg, m, 200, LMEM_MOVEABLE); }, true},
      {"free", [&] { LocalFreeIn(seg, gone); }, true},
      {"compact", [&] { LocalCompactIn(seg, 0); }, true},
      {"discard", [&] { LocalReAllocIn(seg, m, 0, LMEM_MOVEABLE); }, true},
      {"heap growth", [&] { LocalAllocIn(seg, LHND, 2000); }, true},
      {"segment reallocation", [&] { GlobalReAlloc(seg, 30000, GMEM_MOVEABLE); }, true},
      {"another global block freed", [&] { GlobalFree(other); }, true},
      {"heap made anew", [&] { LocalInit(seg, 16, 0); }, true},
  };
  for (const Step& s : steps) {
    uint64_t before = LocalHeapSerial();
    s.run();
    // Checked both ways: a serial that changes without need fails just like one that stays when it
    // should change.
    EXPECT_EQ(s.moves, LocalHeapSerial() != before) << s.what;
  }
}

// Lock, size and unlock of one block in a row are checked against what the
// uncached calls (flags, handle look-up) say after every change.
TEST_F(LocalHeap, RepeatedLocksFollowEveryChange) {
  HGLOBAL seg = MakeHeap(16, 400);
  HLOCAL m = LocalAllocIn(seg, LHND, 20);
  HLOCAL f = LocalAllocIn(seg, LPTR, 12);
  // Each call takes a global lock on the segment and leaves the release to the caller.
  auto base = [&] { return static_cast<BYTE*>(GlobalLock(seg)); };
  // The block as a row's fill uses it: lock, size, unlock; answers its size,
  // or -1 when any call found no block.
  auto cycle = [&](HLOCAL h) -> int {
    // The count comes from the flags, apart from the lock, size and unlock calls under test, and
    // is compared again during and after the lock.
    UINT locks = LocalFlagsIn(seg, h) & LMEM_LOCKCOUNT;
    auto* p = static_cast<BYTE*>(LocalLockIn(seg, h));
    UINT size = LocalSizeIn(seg, h);
    // Without a block, all three calls have to agree: null, size 0 and an unlock that answers
    // FALSE.
    if (!p) {
      EXPECT_EQ(size, 0u);
      EXPECT_FALSE(LocalUnlockIn(seg, h));
      return -1;
    }
    BYTE* b = base();
    GlobalUnlock(seg);
    EXPECT_EQ(LocalHandleIn(seg, static_cast<UINT>(p - b)), h);
    // Moveable handles have low bits set and count the lock. Fixed handles are multiples of 4 and
    // stay at 0.
    EXPECT_EQ(LocalFlagsIn(seg, h) & LMEM_LOCKCOUNT, (h & 3) ? locks + 1 : 0);
    LocalUnlockIn(seg, h);
    EXPECT_EQ(LocalFlagsIn(seg, h) & LMEM_LOCKCOUNT, locks);
    return static_cast<int>(size);
  };
  for (HLOCAL h : {m, f, m, m}) EXPECT_NE(cycle(h), -1);
  EXPECT_EQ(cycle(m), 20);
  ASSERT_EQ(LocalReAllocIn(seg, m, 300, LMEM_MOVEABLE), m);  // moves past f
  EXPECT_EQ(cycle(m), 300);
  ASSERT_EQ(LocalReAllocIn(seg, m, 8, LMEM_MOVEABLE), m);
  EXPECT_EQ(cycle(m), 8);
  ASSERT_NE(GlobalReAlloc(seg, 30000, GMEM_MOVEABLE), 0);  // the segment's bytes move
  EXPECT_EQ(cycle(m), 8);
  EXPECT_EQ(cycle(f), 12);
  WORD data = tarn::get16(base() + m);
  tarn::put16(base() + m, static_cast<WORD>(data + 4));  // the entry names no block now
  EXPECT_EQ(cycle(m), -1);
  tarn::put16(base() + m, data);
  // Releases the three locks that the direct base() calls above took. The cycle in between
  // returned before taking one.
  for (int i = 0; i < 3; ++i) GlobalUnlock(seg);
  EXPECT_EQ(cycle(m), 8);
  EXPECT_EQ(LocalFreeIn(seg, m), 0);
  EXPECT_EQ(cycle(m), -1);
  EXPECT_EQ(LocalFreeIn(seg, f), 0);
  EXPECT_EQ(cycle(f), -1);
  // A heap made anew in the same bytes holds none of the old handles.
  HLOCAL again = LocalAllocIn(seg, LHND, 20);
  EXPECT_EQ(cycle(again), 20);
  // The segment's bytes stay where they are, so only the new heap structure can make the old
  // handle invalid.
  ASSERT_TRUE(LocalInit(seg, 16, 0));
  EXPECT_EQ(cycle(again), -1);
}

TEST_F(LocalHeap, ReallocKeepsMoveableHandlesAndContents) {
  // 128 bytes cannot hold the 300 asked for below, so the reallocation also has to grow the
  // segment.
  HGLOBAL seg = MakeHeap(16, 128);
  HLOCAL a = LocalAllocIn(seg, LHND, 20);
  ASSERT_NE(LocalAllocIn(seg, LHND, 8), 0);  // keeps a from growing in place
  Fill(seg, a, 1);
  // LMEM_ZEROINIT applies to the added part only: bytes 0 to 19 keep the pattern and bytes 20 to
  // 299 read as zero.
  ASSERT_EQ(LocalReAllocIn(seg, a, 300, LMEM_MOVEABLE | LMEM_ZEROINIT), a);
  EXPECT_EQ(LocalSizeIn(seg, a), 300u);
  EXPECT_TRUE(Holds(seg, a, 20, 1));
  auto* p = static_cast<BYTE*>(LocalLockIn(seg, a));
  for (int i = 20; i < 300; ++i) ASSERT_EQ(p[i], 0) << i;
  LocalUnlockIn(seg, a);

  // Shrinking and the size as asked: 28 bytes down to 13 reads back 13.
  ASSERT_EQ(LocalReAllocIn(seg, a, 28, LMEM_MOVEABLE), a);
  ASSERT_EQ(LocalReAllocIn(seg, a, 13, LMEM_MOVEABLE), a);
  EXPECT_EQ(LocalSizeIn(seg, a), 13u);
  EXPECT_TRUE(Holds(seg, a, 13, 1));

  EXPECT_TRUE(LocalHeapCheck(seg));
}

TEST_F(LocalHeap, LockedBlockGrowsOnlyIntoFreeSpaceAfterIt) {
  // A heap in a fixed segment cannot grow, so x can use only the room that is already there.
  HGLOBAL seg = MakeHeap(16, 512, GMEM_FIXED);
  HLOCAL x = LocalAllocIn(seg, LHND, 8);
  HLOCAL y = LocalAllocIn(seg, LHND, 8);
  void* locked = LocalLockIn(seg, x);
  // y lies directly after x, and a locked local block does not move even with LMEM_MOVEABLE,
  // unlike a locked global block.
  EXPECT_EQ(LocalReAllocIn(seg, x, 100, LMEM_MOVEABLE), 0);
  EXPECT_EQ(LocalSizeIn(seg, x), 8u);
  // Freeing y joins its space to the free space behind it, and x can then grow to 100 bytes
  // without moving.
  LocalFreeIn(seg, y);
  EXPECT_EQ(LocalReAllocIn(seg, x, 100, LMEM_MOVEABLE), x);
  EXPECT_EQ(LocalLockIn(seg, x), locked);
  EXPECT_EQ(LocalSizeIn(seg, x), 100u);
  EXPECT_TRUE(LocalHeapCheck(seg));

  // At the end of a heap that can grow, it grows the segment and stays put.
  HGLOBAL growing = MakeHeap(16, 100);
  HLOCAL last = LocalAllocIn(growing, LPTR, 8);
  void* at = LocalLockIn(growing, last);
  // Flags of 0 forbid a move, so success shows that the segment was extended beneath the block.
  EXPECT_EQ(LocalReAllocIn(growing, last, 3000, 0), last);
  EXPECT_EQ(LocalLockIn(growing, last), at);
  EXPECT_GE(GlobalSize(growing), 3000u);
  EXPECT_TRUE(LocalHeapCheck(growing));
}

TEST_F(LocalHeap, FixedBlocksMoveOnlyWithMoveableAndGetANewHandle) {
  HGLOBAL seg = MakeHeap(16, 512);
  HLOCAL f = LocalAllocIn(seg, LPTR, 12);
  // Sits directly after f, so that f cannot grow where it is.
  HLOCAL wall = LocalAllocIn(seg, LPTR, 4);
  Fill(seg, f, 9);
  EXPECT_EQ(LocalReAllocIn(seg, f, 100, 0), 0);
  EXPECT_EQ(LocalSizeIn(seg, f), 12u);
  // A fixed handle is the data offset, so moving the block changes the handle. The caller has to
  // use the returned value, because f names nothing afterwards.
  HLOCAL moved = LocalReAllocIn(seg, f, 100, LMEM_MOVEABLE);
  ASSERT_NE(moved, 0);
  EXPECT_NE(moved, f);
  EXPECT_EQ(moved % 4, 0);
  EXPECT_TRUE(Holds(seg, moved, 12, 9));
  EXPECT_EQ(LocalSizeIn(seg, f), 0u);  // the old block is gone
  EXPECT_NE(LocalSizeIn(seg, wall), 0u);
  EXPECT_TRUE(LocalHeapCheck(seg));
}

TEST_F(LocalHeap, ModifyDiscardAndZeroSizedBlocks) {
  HGLOBAL seg = MakeHeap(16, 256);
  HLOCAL h = LocalAllocIn(seg, LHND, 30);
  Fill(seg, h, 4);
  // LMEM_MODIFY ignores the size, so 999 changes nothing and the block stays at 30 bytes.
  EXPECT_EQ(LocalReAllocIn(seg, h, 999, LMEM_MODIFY | LMEM_DISCARDABLE), h);
  EXPECT_EQ(LocalFlagsIn(seg, h), UINT(LMEM_DISCARDABLE));
  EXPECT_EQ(LocalSizeIn(seg, h), 30u);
  EXPECT_TRUE(Holds(seg, h, 30, 4));
  EXPECT_EQ(LocalReAllocIn(seg, h, 0, LMEM_MODIFY), h);
  EXPECT_EQ(LocalFlagsIn(seg, h), 0u);

  LocalLockIn(seg, h);
  EXPECT_EQ(LocalReAllocIn(seg, h, 0, LMEM_MOVEABLE), 0);  // locked: not discarded
  LocalUnlockIn(seg, h);
  // Size 0 with LMEM_MOVEABLE discards the block: the data goes, but the handle stays and can be
  // given memory again, as the 6-byte call below does.
  EXPECT_EQ(LocalReAllocIn(seg, h, 0, LMEM_MOVEABLE), h);
  EXPECT_EQ(LocalFlagsIn(seg, h), UINT(LMEM_DISCARDED));
  EXPECT_EQ(LocalLockIn(seg, h), nullptr);
  EXPECT_EQ(LocalSizeIn(seg, h), 0u);
  ASSERT_EQ(LocalReAllocIn(seg, h, 6, LMEM_MOVEABLE), h);
  EXPECT_EQ(LocalFlagsIn(seg, h), 0u);
  EXPECT_EQ(LocalSizeIn(seg, h), 6u);

  HLOCAL empty = LocalAllocIn(seg, LMEM_MOVEABLE, 0);
  ASSERT_NE(empty, 0);
  EXPECT_EQ(LocalFlagsIn(seg, empty), UINT(LMEM_DISCARDED));
  // A fixed handle is the address of its data, so without data there is nothing to name and the
  // call answers 0.
  EXPECT_EQ(LocalAllocIn(seg, LMEM_FIXED, 0), 0);
  EXPECT_EQ(LocalFreeIn(seg, empty), 0);
  EXPECT_TRUE(LocalHeapCheck(seg));
}

TEST_F(LocalHeap, CompactSlidesUnlockedBlocksAndJoinsFreeSpace) {
  HGLOBAL seg = MakeHeap(16, 4000, GMEM_FIXED | GMEM_ZEROINIT);  // a heap that cannot grow
  std::vector<HLOCAL> blocks;
  // Seeds run 0, 10, 20 and so on, so a block that ends up with its neighbour's bytes is noticed.
  for (int i = 0; i < 12; ++i) {
    blocks.push_back(LocalAllocIn(seg, LHND, 100));
    ASSERT_NE(blocks.back(), 0);
    Fill(seg, blocks.back(), static_cast<BYTE>(i * 10));
  }
  HLOCAL pinned = blocks[8];
  void* pinned_at = LocalLockIn(seg, pinned);
  HLOCAL fixed = LocalAllocIn(seg, LPTR, 40);
  // The loop also reaches the pinned block 8, whose free is refused because it is locked. Blocks
  // 0, 2, 4 and 6 leave holes below it, and block 10 leaves one above.
  for (int i = 0; i < 12; i += 2) LocalFreeIn(seg, blocks[i]);  // six 100-byte holes
  UINT before = LocalCompactIn(seg, 0xFFFF);                     // not enough: compacts anyway
  EXPECT_TRUE(LocalHeapCheck(seg));
  EXPECT_EQ(LocalLockIn(seg, pinned), pinned_at);  // locked blocks stay
  // Two locks were taken by now, so this leaves one and the block still may not move.
  LocalUnlockIn(seg, pinned);
  for (int i = 1; i < 12; i += 2)
    EXPECT_TRUE(Holds(seg, blocks[i], 100, static_cast<BYTE>(i * 10))) << i;
  EXPECT_NE(LocalSizeIn(seg, fixed), 0u);
  // Holes before the locked block joined below it; a single block of the
  // space freed there now fits.
  EXPECT_GE(before, 4 * 100u);
  // LMEM_NOCOMPACT keeps this call from compacting on its own, so the 400 bytes must already lie
  // in one piece.
  HLOCAL big = LocalAllocIn(seg, LMEM_MOVEABLE | LMEM_NOCOMPACT, 400);
  EXPECT_NE(big, 0);
  EXPECT_TRUE(LocalHeapCheck(seg));
}

TEST_F(LocalHeap, CompactDiscardsDiscardableBlocksWhenStillShort) {
  HGLOBAL seg = MakeHeap(16, 600, GMEM_FIXED);
  HLOCAL keep = LocalAllocIn(seg, LHND, 100);
  HLOCAL drop = LocalAllocIn(seg, LHND | LMEM_DISCARDABLE, 300);
  // A request of 0 is met at once, so nothing is discarded and the answer is the largest free
  // piece to start from.
  UINT largest = LocalCompactIn(seg, 0);
  EXPECT_FALSE(LocalFlagsIn(seg, drop) & LMEM_DISCARDED);
  // Asking for 100 more than exists forces the discard. The 300 bytes of drop are enough to cover
  // it.
  EXPECT_GT(LocalCompactIn(seg, largest + 100), largest + 100);
  EXPECT_TRUE(LocalFlagsIn(seg, drop) & LMEM_DISCARDED);
  EXPECT_EQ(LocalSizeIn(seg, keep), 100u);
}

TEST_F(LocalHeap, FullHeapGrowsAMoveableSegmentUpTo64K) {
  // The heap starts at 168 bytes, so the first 1000-byte block already needs growth, and the loop
  // ends once the segment can grow no further.
  HGLOBAL seg = MakeHeap(40, 168);
  HLOCAL first = LocalAllocIn(seg, LPTR, 16);
  void* first_at = LocalLockIn(seg, first);
  std::vector<HLOCAL> all;
  while (HLOCAL h = LocalAllocIn(seg, LHND, 1000)) all.push_back(h);
  EXPECT_GT(all.size(), 60u);
  EXPECT_LE(GlobalSize(seg), 65536u);
  EXPECT_GT(GlobalSize(seg), 60000u);
  EXPECT_EQ(LocalLockIn(seg, first), first_at);  // grown in place: native pointers hold
  EXPECT_TRUE(LocalHeapCheck(seg));
  // Freeing every third block leaves separate holes, which gives the following check a long free
  // list to walk.
  for (size_t i = 0; i < all.size(); i += 3) EXPECT_EQ(LocalFreeIn(seg, all[i]), 0);
  EXPECT_TRUE(LocalHeapCheck(seg));

  // A heap in a fixed segment, or one that stops short of the segment's end, stays its size.
  HGLOBAL fixed = MakeHeap(16, 200, GMEM_FIXED);
  EXPECT_EQ(LocalAllocIn(fixed, LPTR, 500), 0);
  EXPECT_EQ(GlobalSize(fixed), 216u);
  HGLOBAL part = GlobalAlloc(GHND, 1000);
  // The explicit end leaves most of the 1000-byte segment outside the heap. 500 bytes do not fit
  // and 200 do, and the segment keeps its size.
  ASSERT_TRUE(LocalInit(part, 16, 300));
  EXPECT_EQ(LocalAllocIn(part, LPTR, 500), 0);
  EXPECT_NE(LocalAllocIn(part, LPTR, 200), 0);
  EXPECT_EQ(GlobalSize(part), 1000u);
}

TEST_F(LocalHeap, HeapImageReadBackIntoANewBlockWorksUnchanged) {
  HGLOBAL seg = MakeHeap(40, 168);
  // What a block should look like in the copy. A handle of 0 marks one that was freed and is
  // skipped.
  struct Kept {
    HLOCAL h;
    UINT size;
    BYTE seed;
  };
  std::vector<Kept> kept;
  // Every third block is fixed, and sizes run from 8 to 211 bytes, so the heap has to grow several
  // times on the way.
  for (int i = 0; i < 30; ++i) {
    UINT flags = i % 3 == 0 ? LPTR : LHND;
    HLOCAL h = LocalAllocIn(seg, flags, 8 + i * 7);
    ASSERT_NE(h, 0);
    Fill(seg, h, static_cast<BYTE>(i));
    kept.push_back({h, static_cast<UINT>(8 + i * 7), static_cast<BYTE>(i)});
  }
  // Frees blocks 1, 5, 9 and so on up to 29. Blocks 0 and 2 stay, because the end of the test uses
  // one as a fixed and the other as a moveable block.
  for (int i = 1; i < 30; i += 4) {
    LocalFreeIn(seg, kept[i].h);
    kept[i].h = 0;
  }
  // Compacting moves blocks and rewrites their entries, so the image is of a heap that has been in
  // use, not a freshly filled one.
  LocalCompactIn(seg, 0);

  // Write the segment out and read it into a fresh block, as a saved string segment is.
  DWORD size = GlobalSize(seg);
  std::vector<BYTE> image(size);
  std::memcpy(image.data(), GlobalLock(seg), size);
  GlobalUnlock(seg);
  // The original goes before the copy is made, so the copy has to work from its own bytes alone.
  GlobalFree(seg);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(copy), image.data(), size);
  GlobalUnlock(copy);

  ASSERT_TRUE(LocalHeapCheck(copy));
  for (const Kept& k : kept) {
    if (!k.h) continue;
    // Handles are offsets into the segment, so the old values are used as they are.
    EXPECT_EQ(LocalSizeIn(copy, k.h), k.size);
    EXPECT_TRUE(Holds(copy, k.h, k.size, k.seed)) << k.h;
  }
  // And it goes on working: grow, allocate, free.
  HLOCAL moveable = kept[2].h;
  ASSERT_EQ(LocalReAllocIn(copy, moveable, 2000, LMEM_MOVEABLE), moveable);
  EXPECT_TRUE(Holds(copy, moveable, kept[2].size, kept[2].seed));
  EXPECT_NE(LocalAllocIn(copy, LHND, 3000), 0);
  EXPECT_EQ(LocalFreeIn(copy, kept[0].h), 0);
  EXPECT_TRUE(LocalHeapCheck(copy));
}

TEST_F(LocalHeap, DamagedImagesAreRefusedAndNeverReachOutside) {
  HGLOBAL seg = MakeHeap(16, 400);
  HLOCAL m = LocalAllocIn(seg, LHND, 20);
  HLOCAL f = LocalAllocIn(seg, LPTR, 20);
  // Leaves a freed block in the image, beside one moveable and one fixed block in use.
  LocalFreeIn(seg, LocalAllocIn(seg, LHND, 20));
  DWORD size = GlobalSize(seg);
  std::vector<BYTE> good(size);
  std::memcpy(good.data(), GlobalLock(seg), size);
  GlobalUnlock(seg);
  const DWORD hdr = 16;
  // A moveable handle is the offset of its entry, so m locates the entry to damage.
  WORD entry = m;
  // A block's header takes the 8 bytes before its data, and a fixed handle is the data offset.
  WORD fixed_hdr = f - 8;

  // One 16-bit value written into a good image at the given offset.
  struct Damage {
    const char* what;
    DWORD off;
    WORD value;
  };
  const Damage cases[] = {
      {"heap pointer past the segment", 6, 0xFFF0},
      {"heap pointer into the reserve", 6, 4},
      {"signature", hdr + 0, 0x1234},
      {"arena end past the segment", hdr + 6, 0xFFFC},
      {"free list into a used block", hdr + 8, WORD(fixed_hdr)},
      {"block of size 0", fixed_hdr, 0},
      {"block running past the end", fixed_hdr, 0xFFF0},
      {"entry pointing outside", entry, 0xFFF8},
      {"handle table count", hdr + 10, 0x7FFF},
  };
  for (const Damage& d : cases) {
    std::vector<BYTE> img = good;
    // Here the offset holds a pointer to the handle table, so the value is written where that
    // pointer leads, over the count at the table's start.
    if (std::strcmp(d.what, "handle table count") == 0) {
      tarn::put16(img.data() + tarn::get16(img.data() + hdr + 10), d.value);
    } else {
      tarn::put16(img.data() + d.off, d.value);
    }
    // Each case gets a fresh block. A fixed block counts no locks, so it can be freed below
    // without an unlock.
    HGLOBAL bad = GlobalAlloc(GMEM_FIXED, size);
    std::memcpy(GlobalLock(bad), img.data(), size);
    EXPECT_FALSE(LocalHeapCheck(bad)) << d.what;
    // Every call still answers without touching memory outside the block.
    LocalLockIn(bad, m);
    LocalSizeIn(bad, f);
    LocalAllocIn(bad, LHND, 10);
    LocalReAllocIn(bad, m, 100, LMEM_MOVEABLE);
    LocalCompactIn(bad, 0xFFFF);
    LocalFreeIn(bad, f);
    GlobalFree(bad);
  }
}

TEST_F(LocalHeap, RandomlyDamagedImagesNeverFaultTheHeapCalls) {
  HGLOBAL seg = MakeHeap(16, 600);
  std::vector<HLOCAL> hs;
  // Even positions are fixed and odd ones moveable, with sizes from 5 to 62 bytes.
  for (int i = 0; i < 20; ++i) hs.push_back(LocalAllocIn(seg, i % 2 ? LHND : LPTR, 5 + i * 3));
  LocalFreeIn(seg, hs[3]);
  DWORD size = GlobalSize(seg);
  std::vector<BYTE> good(size);
  std::memcpy(good.data(), GlobalLock(seg), size);
  GlobalUnlock(seg);
  // A constant seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    std::vector<BYTE> img = good;
    int flips = 1 + rng() % 8;
    // The first 16 bytes stay intact. They hold the offset of the heap header, so the calls still
    // find the heap and go on to read the damaged parts.
    for (int i = 0; i < flips; ++i) img[16 + rng() % (size - 16)] = static_cast<BYTE>(rng());
    // Alternating the kinds runs the damaged heap both in a segment that may grow and in one that
    // may not.
    HGLOBAL bad = GlobalAlloc(round % 2 ? GMEM_MOVEABLE : GMEM_FIXED, size);
    std::memcpy(GlobalLock(bad), img.data(), size);
    // Needed in the moveable rounds, where GlobalFree would refuse a block that is still locked.
    GlobalUnlock(bad);
    // The answer is not checked, because random bytes may land in block contents and leave the
    // heap intact.
    LocalHeapCheck(bad);
    for (HLOCAL h : hs) {
      LocalLockIn(bad, h);
      LocalReAllocIn(bad, h, 40, LMEM_MOVEABLE);
    }
    LocalAllocIn(bad, LHND, 50);
    LocalCompactIn(bad, 0xFFFF);
    for (HLOCAL h : hs) LocalFreeIn(bad, h);
    GlobalFree(bad);
  }
}

TEST_F(LocalHeap, WindowsNamedCallsUseTheCurrentHeap) {
  HLOCAL ds = LocalAlloc(LPTR, 32);  // the program's own data segment
  ASSERT_NE(ds, 0);
  // Kept to compare after the scope below and to reach the same heap through the calls that name a
  // segment.
  UINT ds_sel = LocalHeapCurrent();
  EXPECT_EQ(LocalSizeIn(ds_sel, ds), 32u);
  void* p = LocalLock(ds);
  EXPECT_EQ(LocalHandle(p), ds);

  HGLOBAL seg = MakeHeap(16, 256);
  HLOCAL other;
  {
    // Makes seg the current heap until the closing brace, after which the program's data segment
    // is current again.
    tarn::LocalHeapScope scope(seg);
    EXPECT_EQ(LocalHeapCurrent(), FarSelectorOf(seg));
    other = LocalAlloc(LHND, 10);
    EXPECT_EQ(LocalSize(other), 10u);
    void* q = LocalLock(other);
    EXPECT_EQ(LocalHandle(q), other);
    EXPECT_TRUE(LocalUnlock(other) == FALSE);
    EXPECT_EQ(LocalFlags(other), 0u);
    EXPECT_GT(LocalCompact(0), 100u);
  }
  EXPECT_EQ(LocalHeapCurrent(), ds_sel);
  // Leaving the scope changes only which heap is current. The block is still there when its
  // segment is named.
  EXPECT_EQ(LocalSizeIn(seg, other), 10u);
  // The block is fixed, so the earlier LocalLock counted nothing and does not stop the free.
  EXPECT_EQ(LocalFree(ds), 0);

  // The data segment's memory does not move as its heap grows.
  HLOCAL anchor = LocalAlloc(LPTR, 8);
  void* at = LocalLock(anchor);
  // These blocks add 40000 bytes, which still fits in a 64K segment.
  for (int i = 0; i < 40; ++i) ASSERT_NE(LocalAlloc(LPTR, 1000), 0);
  EXPECT_EQ(LocalLock(anchor), at);
  EXPECT_TRUE(LocalHeapCheck(ds_sel));
}

TEST_F(LocalHeap, FailedAllocationsAnswerZeroAndLeaveTheBlock) {
  HGLOBAL seg = MakeHeap(16, 256);
  HLOCAL h = LocalAllocIn(seg, LHND, 10);
  Fill(seg, h, 2);
  // With 0 allowed, the next allocation already fails. Growing a block counts as an allocation and
  // shrinking does not, so only the call for 5 bytes succeeds.
  tarn::KernelFailAllocations(0);
  EXPECT_EQ(LocalAllocIn(seg, LHND, 10), 0);
  EXPECT_EQ(LocalAlloc(LPTR, 10), 0);
  EXPECT_EQ(LocalReAllocIn(seg, h, 50, LMEM_MOVEABLE), 0);
  EXPECT_TRUE(Holds(seg, h, 10, 2));
  EXPECT_EQ(LocalReAllocIn(seg, h, 5, LMEM_MOVEABLE), h);
  tarn::KernelStopFailingAllocations();
  // Refuses only the growth of existing local blocks, so a new allocation passes while the
  // reallocation to 50 bytes fails.
  tarn::KernelSetAllocFailHook([](tarn::AllocKind k, DWORD) { return k == tarn::AllocKind::LocalGrow; });
  EXPECT_NE(LocalAllocIn(seg, LHND, 10), 0);
  EXPECT_EQ(LocalReAllocIn(seg, h, 50, LMEM_MOVEABLE), 0);
  EXPECT_TRUE(LocalHeapCheck(seg));
}

TEST_F(LocalHeap, InitRefusesSegmentsTooSmallOrMissing) {
  // A start of 16 leaves only 14 bytes, too few for a heap.
  HGLOBAL tiny = GlobalAlloc(GHND, 30);
  EXPECT_FALSE(LocalInit(tiny, 16, 0));
  EXPECT_FALSE(LocalInit(0x1234, 16, 0));
  EXPECT_FALSE(LocalHeapCheck(tiny));
  EXPECT_EQ(LocalAllocIn(tiny, LPTR, 1), 0);
  HGLOBAL low = GlobalAlloc(GHND, 200);
  // The word at offset 6 records where the heap header lies, so a header placed at 0 would overlap
  // it.
  ASSERT_TRUE(LocalInit(low, 0, 0));  // starts are raised to 16
  EXPECT_EQ(tarn::get16(static_cast<BYTE*>(GlobalLock(low)) + 6), 16);
}

}  // namespace
