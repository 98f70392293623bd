// Checks the structure of a unit heap: the block chain from the block
// start reaches the end marker, no block crosses a tile boundary, and
// every tile boundary inside the block area holds its tile marker.
#pragma once

#include <gtest/gtest.h>

#include "model/heap_layout.h"

namespace modeltest {

inline ::testing::AssertionResult HeapIsSound(const BYTE* base, DWORD memSize) {
  using namespace heap;
  WORD rp = W(base, hhRecordPtr), bs = W(base, hhBlockStart);
  if (rp > bs) return ::testing::AssertionFailure() << "record pointer " << rp << " above block start " << bs;
  DWORD last = LastWholeUnit(memSize);
  DWORD u = bs;
  while (u <= last) {
    if (IsEndMarker(base, u)) {
      if (tarn::get16(UnitAddr(const_cast<BYTE*>(base), u) + 2) != kEndMark)
        return ::testing::AssertionFailure() << "end marker at " << u << " lacks its mark";
      return ::testing::AssertionSuccess();
    }
    WORD s = BlockSize(base, u);
    if (s == 0) return ::testing::AssertionFailure() << "empty block at " << u;
    if (u % kTileUnits == 0 && !(s == 1 && !BlockFree(base, u) && tarn::get16(base + 4 * u + 2) == u / kTileUnits))
      return ::testing::AssertionFailure() << "no tile marker at " << u;
    if (u / kTileUnits != (u + s - 1) / kTileUnits)
      return ::testing::AssertionFailure() << "block " << u << " of " << s << " units crosses a tile";
    u += s;
  }
  return ::testing::AssertionFailure() << "no end marker before unit " << last;
}

}  // namespace modeltest
