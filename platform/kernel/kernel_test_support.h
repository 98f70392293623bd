// Test support for the kernel's memory: making allocations fail, moving
// blocks as a compacting memory manager would, counting live blocks and
// starting over. Tests of code that allocates use these to reach its
// low-memory paths and to catch native pointers kept across a move.
#pragma once

#include <functional>

#include "platform/kernel/wintypes.h"

namespace tarn {

enum class AllocKind {
  GlobalAlloc,    // GlobalAlloc
  GlobalGrow,     // GlobalReAlloc to a larger size
  LocalAlloc,     // LocalAlloc
  LocalGrow,      // LocalReAlloc to a larger size
};

// After `after` more allocations succeed, the next `count` fail (count < 0:
// every one until KernelStopFailingAllocations). Failed calls answer 0 as
// they do when memory is short.
void KernelFailAllocations(int after, int count = -1);
void KernelStopFailingAllocations();
// A predicate asked before every allocation; TRUE makes it fail. Empty
// clears it. Applies besides KernelFailAllocations.
using AllocFailHook = std::function<bool(AllocKind kind, DWORD bytes)>;
void KernelSetAllocFailHook(AllocFailHook hook);
// Allocations refused so far (by either means) since the last reset.
int KernelFailedAllocations();

// With on, every GlobalReAlloc that may move its block moves it, even when
// it shrinks or stays the same size.
void KernelMoveOnReAlloc(bool on);
// Moves every unlocked, unpinned moveable global block to new memory, as a
// compacting memory manager may; selectors and handles stay.
void KernelMoveUnlockedBlocks();

// Live global blocks (the program data segment included once it exists).
int KernelGlobalBlockCount();
// Frees every global block, selector and heap and clears the settings above;
// handles given out before are invalid afterwards.
void KernelMemoryReset();

// Resets kernel memory on construction and destruction.
class KernelMemoryFixture {
 public:
  KernelMemoryFixture() { KernelMemoryReset(); }
  ~KernelMemoryFixture() { KernelMemoryReset(); }
  KernelMemoryFixture(const KernelMemoryFixture&) = delete;
  KernelMemoryFixture& operator=(const KernelMemoryFixture&) = delete;
};

}  // namespace tarn
