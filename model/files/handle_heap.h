// The handle heap of the blob store: movable blocks inside one plain
// segment of at most 64 KB. A handle is the offset of a 2-byte slot that
// holds its block's data offset, so blocks move while handles stay. The
// layout lives in the segment's bytes (segment word 4 names the control
// block), so a stored segment reloads as the same heap.
//
// Control block (the first block): word size, word flags, word number of
// slots, word head of the free-slot chain, one word, then the slots from
// its byte 10. Every block: word size with its 4-byte header (even), word
// (slot << 2) | flags, bit 0 free. A block of size 0 ends the heap.
#pragma once

#include "platform/kernel/wintypes.h"

namespace hheap {

constexpr DWORD kMaxSegment = 65536;
constexpr DWORD kMaxData = 65516;

// Lays a new heap with its control block at `control` over the whole
// segment of the current outline's descriptor.
void Init(WORD desc, WORD control);
// A handle of a zero-filled block for n data bytes; 0 when the heap (at
// most 64 KB) cannot hold it.
WORD Alloc(WORD desc, DWORD n);
void Free(WORD desc, WORD handle);
// The block's data, or null for a handle that names no block in use.
BYTE* Ptr(WORD desc, WORD handle);
// Data bytes of the block (its size less the header).
DWORD Size(WORD desc, WORD handle);
// TRUE when the heap is whole: a control block inside the segment whose
// slots it holds, blocks from it to an end block (size 0) that stay in the
// segment, each block in use named by exactly one slot, and a chain of
// free slots that ends and names no slot in use. Otherwise FALSE with a
// phrase ("has ...") saying what was found.
bool Check(WORD desc, const char** why);
// Slides the blocks in use together and ends the segment 4 bytes after the
// end marker.
void Compact(WORD desc);
// The slots of blocks in use, in heap order.
template <class F>
void ForEach(WORD desc, F f);

// What ForEach walks on.
BYTE* Base(WORD desc, DWORD* size);
WORD FirstBlock(const BYTE* base, DWORD size);

}  // namespace hheap

template <class F>
void hheap::ForEach(WORD desc, F f) {
  DWORD size = 0;
  BYTE* base = Base(desc, &size);
  if (!base) return;
  for (DWORD b = FirstBlock(base, size); b && b + 4 <= size;) {
    WORD s = static_cast<WORD>(base[b] | base[b + 1] << 8);
    if (s < 4 || b + s > size) break;
    WORD tag = static_cast<WORD>(base[b + 2] | base[b + 3] << 8);
    if (!(tag & 1)) f(static_cast<WORD>(tag >> 2));
    b += s;
  }
}
