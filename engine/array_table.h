// The descriptor table of the arrays (arrays.cpp), open to one inline
// look-up: the slot of a Number element already there, which statements
// of whole Numbers take for every element they read or store.
#pragma once

#include "engine/arrays.h"
#include "platform/numlib/number.h"

namespace arrtable {

constexpr BYTE kUsed = 0x01, kDynamic = 0x02, kEmptyFlag = 0x04, kHolds = 0x08;
constexpr int kSlotExtra = 3;  // the stored-length word and the spare byte
// A Number slot: 16 bytes, which tile each 64 KB without a gap.
constexpr DWORD kNumberSlot = NUMBER_SIZE + kSlotExtra;

struct ArrayDescriptor {
  DWORD count;   // slots allocated
  LONG lower;
  LONG upper;    // the highest index stored (dynamic) or the declared one
  DWORD extra;   // objects: far address of the class name
  HGLOBAL block; // the element slots, locked while the array exists
  WORD size;     // element size
  WORD perSegment;  // slots per 64 KB, 0 when they tile it exactly
  BYTE flags;
  BYTE type;
  HITEM cls;     // objects: the class the name named at creation
  BYTE* base;    // the locked element block
};

extern ArrayDescriptor* descriptors;
extern DWORD capacity;  // descriptors in the block, id 0 among them

// A read or a store counts its index as used: the highest index of a
// dynamic array is its upper bound.
__attribute__((always_inline)) inline void MarkUsed(ArrayDescriptor& d, LONG index) {
  if ((d.flags & kEmptyFlag) || index > d.upper) d.upper = index > d.upper ? index : d.upper;
  d.flags &= ~kEmptyFlag;
}

}  // namespace arrtable

// The slot of element index of a Number array (the stored-length word,
// then the element's 13 bytes) when it is there already, else null: other
// types, indexes out of bounds and growth go by ArrGetElement and
// ArrPutElement. Like them it counts the index as used. The slot stays
// where it is until the next call that can resize or free an array.
__attribute__((always_inline)) inline BYTE* ArrNumberSlot(WORD id, LONG index) {
  using namespace arrtable;
  if (id >= capacity) return nullptr;  // no table: capacity 0
  ArrayDescriptor& d = descriptors[id];  // id 0 is never in use
  if (!(d.flags & kUsed) || d.type != ARR_NUMBER || d.size != NUMBER_SIZE) return nullptr;
  const unsigned long long k = static_cast<unsigned long long>(static_cast<long long>(index) - d.lower);
  if (k >= d.count) return nullptr;
  MarkUsed(d, index);
  return d.base + k * kNumberSlot;
}
