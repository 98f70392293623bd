// The local heaps' serial: a count that moves whenever a block of any
// local heap may have moved, changed its size or gone (a free, a
// reallocation, a compaction, a heap made anew, a heap's segment grown,
// moved or freed). While it holds, what a peek (LocalPeekIn) answered
// still holds, so a caller may keep the answer instead of peeking the
// same block again.
#pragma once

#include <cstdint>

uint64_t LocalHeapSerial();
