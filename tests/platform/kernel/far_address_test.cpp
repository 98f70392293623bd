/*
 * Tests far addresses, which pair a 16-bit selector with a 16-bit offset, against real global
 * memory blocks. A block larger than 64 KB gets a run of selectors, FAR_TILE_INCR apart, one for
 * each 65536-byte tile. FarCheck and FarResolve test a range against the block's end, while FarAdd
 * and FarDiff work on the numbers alone. The growth tests show when GlobalReAlloc can keep the
 * selectors and when it must move them; the handle stays the same in both cases.
 */
#include "platform/kernel/far_address.h"

#include <gtest/gtest.h>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/kernel_test_support.h"

namespace {

class FarAddress : public ::testing::Test {
 protected:
  tarn::KernelMemoryFixture fixture_;
};

TEST_F(FarAddress, RangesPastTheLimitAreRefused) {
  HGLOBAL h = GlobalAlloc(GHND, 100);
  WORD sel = FarSelectorOf(h);
  auto* base = static_cast<BYTE*>(GlobalLock(h));
  struct Case {
    WORD off;
    DWORD len;
    FarStatus want;
  };
  // An empty range may start at the limit, as 100+0 does, but one byte there is refused. 50 +
  // 0xFFFFFFFF wraps to 49 in 32 bits, so a check that simply added the two would let it through.
  const Case cases[] = {
      {0, 100, FAR_OK},          {99, 1, FAR_OK},          {100, 0, FAR_OK},
      {100, 1, FAR_PAST_LIMIT},  {0, 101, FAR_PAST_LIMIT}, {50, 0xFFFFFFFF, FAR_PAST_LIMIT},
      {0xFFFF, 1, FAR_PAST_LIMIT},
  };
  for (const Case& c : cases) {
    FARADDR a = MAKEFARADDR(sel, c.off);
    EXPECT_EQ(FarCheck(a, c.len), c.want) << c.off << "+" << c.len;
    EXPECT_EQ(FarResolve(a, c.len), c.want == FAR_OK ? base + c.off : nullptr) << c.off;
  }
  // Selectors that name no block.
  for (WORD bad : {WORD(0), WORD(sel + FAR_TILE_INCR), WORD(sel - 1), WORD(h), WORD(0xFFFF)})
    EXPECT_EQ(FarCheck(MAKEFARADDR(bad, 0), 1), FAR_BAD_SELECTOR) << bad;
  // The address just past the last byte can be formed, though not read; one byte further gives 0.
  EXPECT_EQ(FarAddrOf(h, 101), 0u);
  EXPECT_EQ(FarAddrOf(h, 100), MAKEFARADDR(sel, 100));
}

TEST_F(FarAddress, HugeBlocksHaveOneSelectorPerTile) {
  // 200000 is 3 * 65536 + 3392, so the last tile has 3392 bytes.
  const DWORD size = 200000;  // tiles 0..3, the last one partial
  HGLOBAL h = GlobalAlloc(GHND, size);
  ASSERT_NE(h, 0);
  WORD sel = FarSelectorOf(h);
  auto* base = static_cast<BYTE*>(GlobalLock(h));

  EXPECT_EQ(FarAddrOf(h, 70000), MAKEFARADDR(sel + FAR_TILE_INCR, 70000 - 65536));
  EXPECT_EQ(FarResolve(FarAddrOf(h, 70000), 1), base + 70000);
  for (WORD t = 0; t < 4; ++t) {
    WORD ts = sel + t * FAR_TILE_INCR;
    // Each limit counts from the tile's start to the end of the block, not of the tile: 200000 for
    // tile 0, 134464 for tile 1 and 3392 for tile 3.
    EXPECT_EQ(FarLimit(ts), size - t * 65536u) << t;
    EXPECT_EQ(FarBaseSelector(ts), sel);
    EXPECT_EQ(FarBlockOffset(MAKEFARADDR(ts, 5)), LONG(t * 65536 + 5));
  }
  // A tile's selector reaches to the block's end, so a range may run on past
  // its tile; it may not run past the block.
  EXPECT_EQ(FarResolve(MAKEFARADDR(sel, 0xFFF0), 0x20), base + 0xFFF0);
  WORD last = sel + 3 * FAR_TILE_INCR;
  // Offset 3391 in the last tile is the block's final byte; 3392 is already outside.
  EXPECT_EQ(FarCheck(MAKEFARADDR(last, size - 3 * 65536 - 1), 1), FAR_OK);
  EXPECT_EQ(FarCheck(MAKEFARADDR(last, size - 3 * 65536), 1), FAR_PAST_LIMIT);
  EXPECT_EQ(FarCheck(MAKEFARADDR(sel + 4 * FAR_TILE_INCR, 0), 1), FAR_BAD_SELECTOR);

  EXPECT_EQ(FarAddrFromPtr(base + 131072 + 9), MAKEFARADDR(sel + 2 * FAR_TILE_INCR, 9));
  EXPECT_EQ(FarAddrFromPtr(base + size), 0u);
  int outside = 0;
  EXPECT_EQ(FarAddrFromPtr(&outside), 0u);
}

TEST_F(FarAddress, TheAddressJustPastABlockNamesNoOtherBlock) {
  // A size that is a multiple of 65536 puts the end address at offset 0 of the following selector,
  // so that selector must not go to the next block. With 65535 the end stays in the same selector
  // at offset 0xFFFF.
  for (DWORD size : {DWORD(65536), DWORD(131072), DWORD(65535)}) {
    HGLOBAL h = GlobalAlloc(GHND, size);
    HGLOBAL next = GlobalAlloc(GHND, 16);
    FARADDR end = FarAdd(FarAddrOf(h, 0), LONG(size));
    EXPECT_EQ(end, FarAddrOf(h, size));
    EXPECT_NE(SELECTOROF(end), FarSelectorOf(next)) << size;
    EXPECT_NE(FarCheck(end, 1), FAR_OK) << size;
    EXPECT_EQ(FarCheck(FarAdd(end, -1), 1), FAR_OK) << size;
  }
}

TEST_F(FarAddress, HugePointerArithmeticCarriesIntoTheNextSelector) {
  const WORD s = 0x0107;
  struct Case {
    FARADDR from;
    LONG delta;
    FARADDR want;
  };
  // 0xFFF0 + 0x20 is 0x10010: one carry, so the selector rises by 8 and the offset is 0x0010.
  // 0x30000 carries three times, hence 24. No block is allocated, because the arithmetic looks
  // none up.
  const Case cases[] = {
      {MAKEFARADDR(s, 0xFFF0), 0x20, MAKEFARADDR(s + 8, 0x0010)},
      {MAKEFARADDR(s + 8, 0x0010), -0x20, MAKEFARADDR(s, 0xFFF0)},
      {MAKEFARADDR(s, 0), 0x30000, MAKEFARADDR(s + 24, 0)},
      {MAKEFARADDR(s + 24, 0), -0x30000, MAKEFARADDR(s, 0)},
      {MAKEFARADDR(s, 5), 0, MAKEFARADDR(s, 5)},
      {MAKEFARADDR(s + 8, 0), -1, MAKEFARADDR(s, 0xFFFF)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FarAdd(c.from, c.delta), c.want) << std::hex << c.from << " " << c.delta;
    EXPECT_EQ(FarDiff(c.want, c.from), c.delta);
  }
}

TEST_F(FarAddress, GrowingPastItsTilesKeepsTheSelectorWhileTheNextSlotsAreFree) {
  HGLOBAL a = GlobalAlloc(GHND, 70000);  // two tiles
  HGLOBAL neighbour = GlobalAlloc(GHND, 16);
  WORD sel = FarSelectorOf(a);
  ASSERT_NE(FarSelectorOf(neighbour), sel + FAR_TILE_INCR);

  // Within its two tiles, and on to four while the slots after it are free.
  ASSERT_EQ(GlobalReAlloc(a, 131000, GMEM_MOVEABLE), a);
  EXPECT_EQ(FarSelectorOf(a), sel);
  GlobalFree(neighbour);
  // 250000 bytes need four tiles, the last holding 250000 - 196608 = 53392. This works in place
  // only because the neighbour was freed first.
  ASSERT_EQ(GlobalReAlloc(a, 250000, GMEM_MOVEABLE), a);
  EXPECT_EQ(FarSelectorOf(a), sel);
  EXPECT_EQ(FarLimit(sel + 3 * FAR_TILE_INCR), 250000u - 3 * 65536);
}

TEST_F(FarAddress, GrowingIntoTakenSlotsMovesTheSelectorsAndKeepsTheHandle) {
  HGLOBAL a = GlobalAlloc(GHND, 60000);
  HGLOBAL b = GlobalAlloc(GHND, 16);
  WORD old_sel = FarSelectorOf(a);
  // The case depends on b sitting directly after a: growing a to 100000 needs a second tile, and
  // that slot is b's.
  ASSERT_EQ(FarSelectorOf(b), old_sel + FAR_TILE_INCR);
  // Marks the last byte of the old size, to show below that the contents survive the change of
  // selector.
  static_cast<BYTE*>(FarResolve(FarAddrOf(a, 59999), 1))[0] = 0x5A;

  ASSERT_EQ(GlobalReAlloc(a, 100000, GMEM_MOVEABLE), a);
  WORD sel = FarSelectorOf(a);
  EXPECT_NE(sel, old_sel);
  // Far addresses stored before the growth stop working, so a caller must ask for the selector
  // again.
  EXPECT_EQ(FarCheck(MAKEFARADDR(old_sel, 0), 1), FAR_BAD_SELECTOR);
  EXPECT_EQ(FarSelectorOf(b), old_sel + FAR_TILE_INCR);  // the neighbour is untouched
  EXPECT_EQ(FarBaseSelector(sel + FAR_TILE_INCR), sel);
  EXPECT_EQ(*static_cast<BYTE*>(FarResolve(MAKEFARADDR(sel, 59999), 1)), 0x5A);
}

TEST_F(FarAddress, LockFarGivesTheBlockStart) {
  HGLOBAL h = GlobalAlloc(GHND, 8);
  FARADDR a = GlobalLockFar(h);
  EXPECT_EQ(a, MAKEFARADDR(FarSelectorOf(h), 0));
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(GlobalLockFar(0x1234), 0u);
}

}  // namespace
