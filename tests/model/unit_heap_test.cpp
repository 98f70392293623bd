/*
 * Tests the unit heap by driving it through its public calls and then reading its raw words. A
 * heap is counted in units of 4 bytes: records are packed upwards from unit 4 to the record
 * pointer, and blocks with a 2-byte header fill the space from the block start to the end marker.
 * Both have to keep clear of the tile marker in each unit that is a multiple of 16384. The fixture
 * holds one heap in base, its small wrappers forward to the heap calls, and HeapIsSound walks the
 * block chain after the changes.
 */
#include "model/unit_heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "model/heap_layout.h"
#include "support/heap_check.h"
#include "support/model_world.h"

using namespace heap;
using modeltest::HeapIsSound;

namespace {

class UnitHeapTest : public modeltest::ModelTest {
 protected:
  // The heap goes before the model's own teardown. A test that destroys its heap itself must null
  // base or make a new heap, or the same heap would be destroyed twice.
  void TearDown() override {
    UnitHeapDestroy(base);
    ModelTest::TearDown();
  }
  // Overwrites base without freeing, so a second Make in a test needs a UnitHeapDestroy first.
  // With no move routine, blocks cannot be shifted to make room for records.
  void Make(DWORD size) { base = UnitHeapCreate(GMEM_MOVEABLE | GMEM_ZEROINIT, size, kNoMoveRoutine); }
  // The handle is read from the heap header at each call, so the size is the present one after
  // growth.
  DWORD MemSize() const { return GlobalSize(W(base, hhHandle)); }
  WORD Alloc(WORD bytes) { return UnitHeapAlloc(0, bytes, base); }
  BYTE* Data(WORD block) { return UnitHeapDataAddr(base, block); }
  // Fills the heap's free space with one block per free run.
  void Fill() {
    // Each pass walks the chain for the largest free run and takes all of it; the loop ends when
    // no run is left.
    for (;;) {
      DWORD e = 0, u = W(base, hhBlockStart);
      WORD biggest = 0;
      while (!IsEndMarker(base, u)) {
        if (BlockFree(base, u)) biggest = std::max(biggest, BlockSize(base, u));
        u += BlockSize(base, u);
      }
      e = u;
      (void)e;
      if (!biggest) return;
      // The 2 bytes left out are the block header: a run of 5 units is asked for as 18 bytes and
      // fills exactly 20.
      ASSERT_NE(0, Alloc(static_cast<WORD>(4 * biggest - 2)));
    }
  }
  BYTE* base = nullptr;
};

TEST_F(UnitHeapTest, CreateClampsSizeAndFormatsTheTail) {
  Make(8);
  EXPECT_EQ(kMinSegment, MemSize());
  UnitHeapDestroy(base);
  Make(1000);
  EXPECT_EQ(4, W(base, hhRecordPtr));
  EXPECT_EQ(4, W(base, hhBlockStart));
  EXPECT_EQ(0, W(base, hhTile));
  EXPECT_TRUE(HeapIsSound(base, MemSize()));
  EXPECT_EQ(4u * 249 + 4, UnitHeapUsedSize(base));  // end marker in the last whole unit
  // 1000 bytes are units 0 to 249. The header takes 0 to 3 and the end marker 249, which leaves
  // one free block of 245 units from unit 4.
  EXPECT_EQ(245 | kFreeBit, UnitWord(base, 4));
}

TEST_F(UnitHeapTest, BlocksTakeWholeUnitsWithTheirHeader) {
  Make(4000);
  // Units are the bytes plus 2, divided by 4 and rounded up: 100 gives 102 / 4, so 26. The largest
  // block, 16383 units, is a tile less its marker; it cannot lie in the first tile, where the heap
  // header takes 4 units, so the heap must grow for it.
  struct Case {
    WORD bytes, units;
  } cases[] = {{1, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 3}, {100, 26}, {4 * 16383 - 2, 16383}};
  for (const Case& c : cases) {
    WORD b = Alloc(c.bytes);
    ASSERT_NE(0, b) << c.bytes;
    EXPECT_EQ(c.units, BlockSize(base, b)) << c.bytes;
    EXPECT_GE(UnitHeapBlockDataSize(base, b), c.bytes);
    UnitHeapFree(base, b);
  }
  EXPECT_EQ(0, Alloc(4 * 16383 - 1));  // larger than the largest block
}

TEST_F(UnitHeapTest, EmptyBlockAndBlockZeroAreLeftAlone) {
  Make(400);
  // A request for no bytes succeeds with a block number of its own, as 0 means failure.
  EXPECT_EQ(kEmptyBlock, Alloc(0));
  std::vector<BYTE> before(base, base + MemSize());
  UnitHeapFree(base, 0);
  UnitHeapFree(base, kEmptyBlock);
  EXPECT_EQ(0, std::memcmp(before.data(), base, before.size()));
  // Reallocating either value acts as a fresh allocation with zeroed data.
  for (WORD old : {WORD(0), kEmptyBlock}) {
    WORD b = UnitHeapRealloc(0, 10, old, base);
    ASSERT_NE(0, b);
    ASSERT_NE(kEmptyBlock, b);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(0, Data(b)[i]);
  }
}

TEST_F(UnitHeapTest, ReallocKeepsTheDataAndZeroesWhatIsNew) {
  Make(2000);
  WORD b = Alloc(10);
  std::memset(Data(b), 0xAB, 10);
  WORD blocker = Alloc(10);  // so that growing must move
  WORD c = UnitHeapRealloc(0, 300, b, base);
  ASSERT_NE(0, c);
  EXPECT_NE(b, c);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(0xAB, Data(c)[i]);
  // The old block had 3 units, so 3 * 4 - 2 = 10 data bytes and no slack; all from byte 10 on is
  // new.
  for (int i = 10; i < 300; ++i) ASSERT_EQ(0, Data(c)[i]) << i;
  WORD d = UnitHeapRealloc(0, 6, c, base);  // shrinking stays in place
  EXPECT_EQ(c, d);
  EXPECT_EQ(2, BlockSize(base, d));
  EXPECT_EQ(c, UnitHeapRealloc(0, 6, d, base));
  EXPECT_NE(0, blocker);
  EXPECT_TRUE(HeapIsSound(base, MemSize()));
}

TEST_F(UnitHeapTest, GrowthDoublesBoundedBy2048AndTheAskedSize) {
  struct Case {
    DWORD size;
    WORD ask;
    DWORD grown;
  } cases[] = {
      {1000, 2, 2000},      // the size again
      {100, 2, 200},
      {1000, 1000, 2004},   // at least the asked block (251 units)
      {40000, 2, 42048},    // at most 2048 bytes
      {262000, 2, 262144},  // never past 256 KB
  };
  for (const Case& c : cases) {
    Make(c.size);
    Fill();
    DWORD full = MemSize();
    // Filling must not grow the heap itself, or the growth measured below would start from another
    // size.
    ASSERT_EQ(c.size, full);
    ASSERT_NE(0, Alloc(c.ask));
    EXPECT_EQ(c.grown, MemSize()) << c.size << " " << c.ask;
    EXPECT_TRUE(HeapIsSound(base, MemSize()));
    UnitHeapDestroy(base);
    base = nullptr;
  }
}

TEST_F(UnitHeapTest, SpareTailIsFormattedInsteadOfGrowing) {
  Make(4000);
  UnitHeapReset(base);  // everything behind the block start is now tail
  HGLOBAL h = W(base, hhHandle);
  ASSERT_NE(0, Alloc(100));
  EXPECT_EQ(4000u, MemSize());
  EXPECT_EQ(h, W(base, hhHandle));
  EXPECT_TRUE(HeapIsSound(base, MemSize()));
}

TEST_F(UnitHeapTest, FullHeapOfMaximumSizeRefusesBlocks) {
  Make(1000);
  int n = 0;
  while (Alloc(1000)) ++n;
  // A block of 1000 bytes takes 251 units and a tile holds at most 65 of them, so four tiles bound
  // the count at 260.
  EXPECT_GT(n, 200);
  EXPECT_EQ(kMaxSegment, MemSize());
  EXPECT_TRUE(HeapIsSound(base, MemSize()));
  // Uses up the remainders too small for 1000 bytes, so that not even a single unit is free.
  Fill();
  EXPECT_EQ(0, Alloc(2));
}

TEST_F(UnitHeapTest, BlocksNeverStraddleTilesAndTilesKeepTheirMarkers) {
  Make(kMaxSegment);
  for (DWORD t = 1; t < 4; ++t) {
    // The word 1 reads as a used block of one unit, which lets a chain walk step over the marker
    // like any block.
    EXPECT_EQ(1, UnitWord(base, t * kTileUnits));
    EXPECT_EQ(t, tarn::get16(UnitAddr(base, t * kTileUnits) + 2));
  }
  EXPECT_TRUE(HeapIsSound(base, MemSize()));
}

TEST_F(UnitHeapTest, RecordsSkipTheTileBoundary) {
  Make(100);
  WORD u = 0, last = 0;
  while ((u = UnitHeapAllocRecord(0, 19, base)) != 0 && u < kTileUnits) last = u;
  ASSERT_NE(0, u);
  // 19 bytes take 5 units, so records start at 4, 9, 14 and so on; the one at 16379 ends exactly
  // at the tile's last unit.
  EXPECT_EQ(16379, last);
  EXPECT_EQ(16385, u);  // 16384 holds the tile marker
  EXPECT_EQ(1, tarn::get16(UnitAddr(base, kTileUnits) + 2));
  EXPECT_EQ(16385, UnitHeapNextRecord(base, 16379, 19));
  EXPECT_EQ(16385, UnitHeapNextRecord(base, 16375, 19 + 4));  // 16381..16385 would cross
  // A record of no bytes returns the record pointer and does not advance it.
  EXPECT_EQ(0, UnitHeapAllocRecord(0, 0, base) - W(base, hhRecordPtr));
  EXPECT_TRUE(HeapIsSound(base, MemSize()));
}

// Data packed into the record area have no block header: their room ends
// at the record pointer or the tile, and they are no block to free.
TEST_F(UnitHeapTest, RecordAreaDataReachToTheRecordPointerWithinTheirTile) {
  Make(100);
  ASSERT_EQ(kSegHeaderUnit, UnitHeapAllocRecord(0, kSegHeaderBytes, base));
  WORD data = UnitHeapAllocRecord(0, 10, base);  // 3 units
  ASSERT_EQ(kFirstItemUnit, data);
  while (W(base, hhRecordPtr) < kTileUnits - 2) ASSERT_NE(0, UnitHeapAllocRecord(0, 4, base));
  const WORD nearTile = kTileUnits - 4;
  // The record pointer stands at 16382, two units past 16380, hence 8 bytes.
  EXPECT_EQ(8, UnitHeapDataRoom(base, nearTile)) << "up to the record pointer";
  ASSERT_EQ(kTileUnits + 1, UnitHeapAllocRecord(0, 12, base));  // behind the tile marker
  EXPECT_EQ(16, UnitHeapDataRoom(base, nearTile)) << "up to the tile's end";
  WORD block = Alloc(10);
  ASSERT_NE(0, block);
  struct Case {
    const char* what;
    WORD unit;
    WORD room;
  } cases[] = {
      {"a block", block, 10},
      {"unit 0", 0, 0},
      {"the empty block", kEmptyBlock, 0},
      {"the headers", kSegHeaderUnit, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.room, UnitHeapDataRoom(base, c.unit)) << c.what;
  std::memcpy(Data(data), "abcdefghij", 10);
  // The data has no header to resize, so it is copied into a real block.
  WORD moved = UnitHeapRealloc(0, 12, data, base);
  ASSERT_NE(0, moved);
  EXPECT_GE(moved, W(base, hhBlockStart)) << "a block of its own";
  EXPECT_EQ(0, std::memcmp(Data(moved), "abcdefghij", 10));
  UnitHeapFree(base, data);  // not a block: nothing happens
  EXPECT_TRUE(HeapIsSound(base, MemSize()));
}

TEST_F(UnitHeapTest, RecordAreaCannotPushThroughBlocksWithoutAMoveRoutine) {
  Make(200);
  Fill();
  WORD rp = W(base, hhRecordPtr);
  EXPECT_EQ(0, UnitHeapAllocRecord(0, 19, base));
  EXPECT_EQ(rp, W(base, hhRecordPtr));
}

TEST_F(UnitHeapTest, BlocksBelowTheProtectedBoundAreNotHandedOut) {
  Make(4000);
  WORD a = Alloc(200);  // 51 units from unit 4
  WORD b = Alloc(200);
  UnitHeapFree(base, a);
  UnitHeapFree(base, b);  // one free run of 102 units from unit 4
  // The bound is unit 64, inside the freed space that starts at unit 4.
  unitHeapProtectedBound = static_cast<WORD>(a + 60);
  WORD c = Alloc(100);
  EXPECT_GE(c, unitHeapProtectedBound);  // the run is split at the bound
  WORD d = Alloc(20);
  EXPECT_GE(d, unitHeapProtectedBound);
  WORD moved = UnitHeapRealloc(0, 2, static_cast<WORD>(c), base);
  EXPECT_EQ(c, moved);  // above the bound a shrink stays in place
  // The bound is a global that the fixture does not assign, so the test has to clear it before it
  // ends.
  unitHeapProtectedBound = 0;
  EXPECT_EQ(a, Alloc(100));  // below it the space is there again
  EXPECT_TRUE(HeapIsSound(base, MemSize()));
}

TEST_F(UnitHeapTest, RandomTrafficKeepsEveryBlocksBytes) {
  Make(64);
  // The fixed seed repeats the same sequence on each run, so a reported step can be reproduced.
  std::mt19937 rng(7);
  // Expected bytes of each live block, keyed by its unit; a new block whose key is already present
  // would mean space handed out twice.
  std::map<WORD, std::vector<BYTE>> live;
  for (int step = 0; step < 4000; ++step) {
    int op = rng() % 10;
    if (op < 4 || live.empty()) {
      WORD n = static_cast<WORD>(1 + rng() % 700);
      WORD b = Alloc(n);
      ASSERT_NE(0, b);
      ASSERT_EQ(0u, live.count(b));
      std::vector<BYTE> v(n);
      for (auto& x : v) x = static_cast<BYTE>(rng());
      std::memcpy(Data(b), v.data(), n);
      live[b] = v;
    } else {
      auto it = live.begin();
      std::advance(it, rng() % live.size());
      if (op < 8) {
        UnitHeapFree(base, it->first);
        live.erase(it);
      } else {
        WORD n = static_cast<WORD>(1 + rng() % 900);
        std::vector<BYTE> v = it->second;
        WORD b = UnitHeapRealloc(0, n, it->first, base);
        ASSERT_NE(0, b);
        // Erased before the new entry is stored, since a block resized in place keeps its key.
        live.erase(it);
        size_t kept = std::min<size_t>(v.size(), n);
        ASSERT_EQ(0, std::memcmp(Data(b), v.data(), kept)) << "step " << step;
        // Only the kept prefix is compared; bytes gained by growth are read back and become the
        // expected content.
        v.assign(Data(b), Data(b) + n);
        live[b] = v;
      }
    }
    if (step % 97 == 0) {
      ASSERT_TRUE(HeapIsSound(base, MemSize())) << "step " << step;
      for (auto& [b, v] : live) ASSERT_EQ(0, std::memcmp(Data(b), v.data(), v.size())) << "step " << step;
    }
  }
}

}  // namespace
