/*
 * Holds the arrays as descriptors in one movable table, each with its own locked block of element
 * slots. Ids index the table, and reads, stores and element addresses go through SlotOf, which
 * checks the index, grows dynamic arrays and records the highest index used. Creating an array can
 * move the table, and initialising or releasing object elements can create arrays, so a descriptor
 * pointer must be looked up again after such steps. The table is allocated with the first array
 * and freed with the last.
 */
#include "engine/arrays.h"

#include <cstring>

#include "engine/array_table.h"
#include "engine/instance_vars.h"
#include "engine/fatal_error.h"
#include "engine/tools_library.h"
#include "model/class_model.h"
#include "model/class_names.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"

namespace arrtable {
ArrayDescriptor* descriptors = nullptr;
DWORD capacity = 0;
}  // namespace arrtable

namespace {

using namespace arrtable;

constexpr int kDescriptorsPerStep = 10;
constexpr DWORD kSegment = 0x10000;
constexpr DWORD kMaxIds = 0x10000;

HGLOBAL table = 0;
DWORD lastId = 0;
int inUse = 0;

// Answers null for id 0, an id past the table or a free descriptor. The pointer holds only until
// the table next grows or is freed.
ArrayDescriptor* Find(WORD id) {
  if (!descriptors || id == 0 || id >= capacity) return nullptr;
  ArrayDescriptor* d = &descriptors[id];
  return (d->flags & kUsed) ? d : nullptr;
}

DWORD SlotBytes(const ArrayDescriptor& d) { return DWORD(d.size) + kSlotExtra; }
// Slots never straddle a 64 KB boundary. An element size of 4 gives slots of 7 bytes, 9362 to a
// segment; slot 9361 starts at 65527, and slot 9362 starts at 65536, leaving 2 bytes unused. When
// perSegment is 0 the slots simply follow one another.
DWORD SlotOffset(const ArrayDescriptor& d, DWORD k) {
  DWORD slot = SlotBytes(d);
  return d.perSegment ? (k / d.perSegment) * kSegment + (k % d.perSegment) * slot : k * slot;
}
// Bytes of a block of n slots; 0 past what one block can hold.
DWORD BlockBytes(const ArrayDescriptor& d, DWORD n) {
  // Computed in 64 bits, so a large count cannot wrap round to a small size that would pass the
  // limit check.
  unsigned long long slot = SlotBytes(d);
  unsigned long long bytes =
      d.perSegment ? (n / d.perSegment) * 1ull * kSegment + (n % d.perSegment) * slot : n * slot;
  return bytes > GLOBAL_MAX_BLOCK ? 0 : static_cast<DWORD>(bytes);
}
BYTE* Slot(const ArrayDescriptor& d, DWORD k) { return d.base + SlotOffset(d, k); }

// Keeps the one lock of a block across a resize.
BYTE* Relock(HGLOBAL block) {
  BYTE* p = static_cast<BYTE*>(GlobalLock(block));
  GlobalUnlock(block);
  return p;
}

// A slot is a 16-bit stored length followed by the element's bytes. Longer data is cut to the
// element size, which keeps it out of the next slot.
void PutSlot(ArrayDescriptor& d, DWORD k, const void* bytes, WORD length) {
  BYTE* s = Slot(d, k);
  if (length > d.size) length = d.size;
  tarn::put16(s, length);
  std::memcpy(s + 2, bytes, length);
}

// Initial values of slots from .. to - 1. Object elements run the class
// model's walk, which may create arrays and so move the descriptor table:
// the descriptor is looked up again for every slot.
void InitSlots(WORD id, DWORD from, DWORD to) {
  NUMBER zero;
  Tools().fromShort(&zero, 0);
  const BYTE none[4] = {};
  // Number slots tile a segment exactly, so plain multiplication gives the same address as
  // SlotOffset.
  if (descriptors[id].type == ARR_NUMBER && descriptors[id].size == NUMBER_SIZE) {
    // One slot's bytes copied along: a large array grows by many at once.
    BYTE first[NUMBER_SIZE + kSlotExtra] = {};
    tarn::put16(first, NUMBER_SIZE);
    std::memcpy(first + 2, zero.b, NUMBER_SIZE);
    BYTE* base = descriptors[id].base;
    for (DWORD k = from; k < to; ++k) std::memcpy(base + k * kNumberSlot, first, sizeof first);
    return;
  }
  for (DWORD k = from; k < to; ++k) {
    ArrayDescriptor& d = descriptors[id];
    switch (d.type) {
      case ARR_NUMBER: PutSlot(d, k, zero.b, NUMBER_SIZE); break;
      case ARR_STRING:
        // The zero handle is counted like any other, because ReleaseSlots later releases whatever
        // handle the slot holds.
        HstrAddRef(0);
        PutSlot(d, k, none, 4);
        break;
      case ARR_DATE: PutSlot(d, k, none, 1); break;  // NULL
      case ARR_HANDLE: PutSlot(d, k, none, 2); break;
      case ARR_OBJECT:
        std::memset(Slot(d, k) + 2, 0, d.size);
        // The stored length is set to the full size before the class walk, which gets the address
        // of the element's bytes behind that length word.
        tarn::put16(Slot(d, k), d.size);
        if (d.cls) ClsForEachInstVarCb(static_cast<LPARAM>(FarAddrOf(d.block, SlotOffset(d, k) + 2)), d.cls);
        break;
      default: PutSlot(d, k, none, d.size < 4 ? d.size : 4); break;
    }
  }
}

void ReleaseSlots(WORD id, DWORD from, DWORD to) {
  // Only strings and objects own something that must be given up; for the other types there is
  // nothing to do.
  if (!(descriptors[id].flags & kHolds)) return;
  for (DWORD k = from; k < to && k < descriptors[id].count; ++k) {
    ArrayDescriptor& d = descriptors[id];
    BYTE* s = Slot(d, k);
    if (d.type == ARR_STRING) {
      HstrRelease(tarn::get32(s + 2));
      // Cleared so that releasing the slot again cannot give up the old handle twice.
      tarn::put32(s + 2, 0);
    } else if (d.type == ARR_OBJECT && d.cls) {
      ClsForEachInstVarCb2(static_cast<LPARAM>(FarAddrOf(d.block, SlotOffset(d, k) + 2)), d.cls);
    }
  }
}

bool GrowTable() {
  DWORD grown = capacity + kDescriptorsPerStep;
  // Ids are 16-bit words, so the table stops at 65536 descriptors. The added ones are zero-filled
  // and therefore count as free.
  if (grown > kMaxIds) grown = kMaxIds;
  if (grown <= capacity) return false;
  DWORD bytes = grown * sizeof(ArrayDescriptor);
  HGLOBAL h = table ? GlobalReAlloc(table, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                    : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!h) return false;
  if (!table) {
    table = h;
    descriptors = static_cast<ArrayDescriptor*>(GlobalLock(table));
  } else {
    descriptors = reinterpret_cast<ArrayDescriptor*>(Relock(table));
  }
  capacity = grown;
  return descriptors != nullptr;
}

// Searches on from the id handed out last and wraps round, so a freed id is not normally reused at
// once. Answers 0 when the table can grow no further.
DWORD FreeId() {
  for (DWORD id = lastId + 1; id < capacity; ++id)
    if (!(descriptors[id].flags & kUsed)) return id;
  for (DWORD id = 1; id <= lastId && id < capacity; ++id)
    if (!(descriptors[id].flags & kUsed)) return id;
  // The first id of the added part: with no table yet it is 1, since 0 is reserved, and with a
  // capacity of 10 it is 10.
  DWORD first = capacity ? capacity : 1;
  if (!GrowTable() || first >= capacity) return 0;
  return first;
}

void FreeTableWhenUnused() {
  if (inUse > 0 || !table) return;
  GlobalUnlock(table);
  GlobalFree(table);
  table = 0;
  descriptors = nullptr;
  capacity = 0;
  lastId = 0;
}

// Resizes the element block to n slots (at least one byte is kept so that
// the block stays addressable).
bool Resize(ArrayDescriptor& d, DWORD n) {
  DWORD bytes = BlockBytes(d, n);
  if (n && !bytes) return false;
  // A count of 0 is legal and keeps a block of one byte.
  if (!bytes) bytes = 1;
  HGLOBAL h = GlobalReAlloc(d.block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (!h) return false;
  d.base = Relock(d.block);
  return d.base != nullptr;
}

// The slot of index, growing a dynamic array; -1 when out of bounds.
// Growth leaves room for 16 more beyond the index (within the limit) and
// keeps the highest index used as the array's upper bound.
long long SlotOf(WORD id, LONG index) {
  ArrayDescriptor* d = Find(id);
  if (!d) return -1;
  long long k = static_cast<long long>(index) - d->lower;
  if (k < 0) return -1;
  if (k >= static_cast<long long>(d->count)) {
    if (!(d->flags & kDynamic)) return -1;
    if (k >= static_cast<long long>(kArrMaxElements)) {
      RunFatalError(kErrArrayTooLarge, TRUE);
      return -1;
    }
    // Room for the index itself and 16 more. Index 5 in a new dynamic array with lower bound 0
    // asks for 22 slots, as doubling 1 gives less; index 22 then needs 39, and doubling to 44
    // wins.
    long long wanted = k + 17;
    if (wanted > static_cast<long long>(kArrMaxElements)) wanted = kArrMaxElements;
    // Filling an array in a loop should not copy it for every 16 elements:
    // the block at least doubles, so a fill of n elements copies fewer
    // than n slots in all (the slots are not visible, the upper bound is).
    long long doubled = 2ll * d->count;
    if (doubled > static_cast<long long>(kArrMaxElements)) doubled = kArrMaxElements;
    // ArrSetBounds makes the whole allocation the visible range, so the upper bound and the empty
    // flag are saved here and put back after it. MarkUsed then raises the bound to the index asked
    // for.
    LONG upper = d->upper, lower = d->lower;
    BYTE empty = d->flags & kEmptyFlag;
    // If the doubled size cannot be had, the smaller wanted size is tried before giving up.
    if (!(doubled > wanted && ArrSetBounds(id, lower, static_cast<LONG>(lower + doubled - 1))) &&
        !ArrSetBounds(id, lower, static_cast<LONG>(lower + wanted - 1)))
      return -1;
    d = Find(id);
    d->upper = upper;
    d->flags = static_cast<BYTE>((d->flags & ~kEmptyFlag) | empty);
  }
  MarkUsed(*d, index);
  return k;
}

}  // namespace

namespace {

WORD Create(WORD elementSize, LONG lower, LONG upper, BYTE type, DWORD extra, HITEM cls) {
  bool dynamic = upper == kArrDynamic;
  // A dynamic array starts with one slot allocated but is flagged empty, so that slot does not
  // count as an element until it is used.
  long long count = dynamic ? 1 : static_cast<long long>(upper) - lower + 1;
  if (count <= 0 || count > static_cast<long long>(0xFFFFFFFFu)) return 0;
  if (!descriptors && !GrowTable()) return 0;
  DWORD id = FreeId();
  if (!id) return 0;
  ArrayDescriptor d{};
  d.count = static_cast<DWORD>(count);
  d.lower = lower;
  d.extra = extra;
  d.size = elementSize;
  d.type = type;
  DWORD slot = DWORD(elementSize) + kSlotExtra;
  // 0 marks slot sizes that divide 64 KB evenly, such as the 16 bytes of a Number slot.
  d.perSegment = kSegment % slot ? static_cast<WORD>(kSegment / slot) : 0;
  d.flags = kUsed | (dynamic ? kDynamic | kEmptyFlag : 0) | (type == ARR_STRING || type == ARR_OBJECT ? kHolds : 0);
  d.cls = type == ARR_OBJECT ? cls : 0;
  if (type == ARR_OBJECT && !cls && extra) {
    // The name as far text; only a terminated text inside a live block.
    if (const char* name = static_cast<const char*>(FarResolve(extra, 1))) {
      DWORD limit = FarLimit(HIWORD(extra)) - LOWORD(extra);
      if (std::memchr(name, 0, limit)) d.cls = ClsFindClassByName(name);
    }
  }
  DWORD bytes = BlockBytes(d, d.count);
  if (!bytes) return 0;
  d.block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!d.block) return 0;
  d.base = static_cast<BYTE*>(GlobalLock(d.block));
  if (!d.base) {
    GlobalFree(d.block);
    return 0;
  }
  d.upper = dynamic ? lower : upper;
  // The descriptor is entered and counted before its slots are initialised. InitSlots finds it by
  // id, and an array created during the class walk must see this id as taken.
  descriptors[id] = d;
  lastId = id;
  ++inUse;
  InitSlots(static_cast<WORD>(id), 0, d.count);
  return static_cast<WORD>(id);
}

}  // namespace

WORD ArrCreate(WORD elementSize, LONG lower, LONG upper, BYTE type, DWORD extra) {
  return Create(elementSize, lower, upper, type, extra, 0);
}

WORD ArrCreateObjects(WORD elementSize, LONG lower, LONG upper, HITEM cls) {
  return Create(elementSize, lower, upper, ARR_OBJECT, 0, cls);
}

// An id not in use counts as freed already and answers TRUE.
BOOL ArrFree(WORD id) {
  ArrayDescriptor* d = Find(id);
  if (!d) return TRUE;
  // Elements are released while the block and descriptor are still valid, since the walk needs
  // both.
  ReleaseSlots(id, 0, d->count);
  d = &descriptors[id];  // the walk of object elements may have moved the table
  GlobalUnlock(d->block);
  GlobalFree(d->block);
  *d = ArrayDescriptor{};
  --inUse;
  FreeTableWhenUnused();
  return TRUE;
}

void ArrFreeAll() {
  // The table is tested on every round because freeing the last array frees the table as well.
  for (DWORD id = 1; descriptors && id < capacity; ++id)
    if (descriptors[id].flags & kUsed) ArrFree(static_cast<WORD>(id));
}

BOOL ArrGetElement(WORD* length, LPVOID destination, LONG index, WORD id) {
  if (!Find(id)) return FALSE;
  long long k = SlotOf(id, index);
  // Looked up after SlotOf, which may have grown the array and moved the table.
  ArrayDescriptor* d = Find(id);
  if (!d) return FALSE;
  if (k < 0) {
    // A dynamic array answers an empty element where it could not grow.
    bool empty = (d->flags & kDynamic) && index >= d->lower && static_cast<long long>(index) - d->lower < kArrMaxElements;
    if (empty) *length = 0;
    return empty;
  }
  const BYTE* s = Slot(*d, static_cast<DWORD>(k));
  WORD stored = tarn::get16(s);
  // On entry *length is the room at the destination; on return it is the number of bytes copied,
  // never more than the slot holds.
  if (*length > stored) *length = stored;
  std::memcpy(destination, s + 2, *length);
  return TRUE;
}

// A store past the end of a dynamic array grows it first. For a fixed array the same index is
// refused and nothing is written.
BOOL ArrPutElement(WORD length, LPCVOID source, LONG index, WORD id) {
  long long k = SlotOf(id, index);
  ArrayDescriptor* d = Find(id);
  if (!d || k < 0) return FALSE;
  PutSlot(*d, static_cast<DWORD>(k), source, length);
  return TRUE;
}

BOOL ArrSetBounds(WORD id, LONG lower, LONG upper) {
  ArrayDescriptor* d = Find(id);
  if (!d) return FALSE;
  // Only turns the array into a dynamic one; its bounds and elements stay as they are.
  if (upper == kArrDynamic) {
    d->flags |= kDynamic;
    return TRUE;
  }
  bool empty = false;
  // Emptying is open to dynamic arrays only. It shrinks to the single slot 0..0, and the empty
  // flag makes the count read 0.
  if (upper == kArrEmpty) {
    if (!(d->flags & kDynamic)) return FALSE;
    empty = true;
    lower = 0;
    upper = 0;
  }
  // An upper bound one below the lower gives n = 0 and is accepted; anything lower is refused.
  long long n = static_cast<long long>(upper) - lower + 1;
  if (n < 0 || n > static_cast<long long>(0xFFFFFFFFu)) return FALSE;
  DWORD count = static_cast<DWORD>(n);
  if (!BlockBytes(*d, count) && count) return FALSE;
  DWORD old = d->count;
  if (count < old) {
    // The slots being dropped must give up their strings and objects before the block shrinks, as
    // their handles are gone afterwards.
    ReleaseSlots(id, count, old);
    d = Find(id);
  }
  if (!Resize(*d, count)) return FALSE;
  d->count = count;
  d->lower = lower;
  // Runs after the new count and lower bound are in place, because a class walk may reach the
  // array. The descriptor is then looked up again before the upper bound is written.
  if (count > old) InitSlots(id, old, count);
  d = Find(id);
  d->upper = upper;
  if (empty) d->flags |= kEmptyFlag;
  return TRUE;
}

// Taking an address counts as use: it can grow a dynamic array and raises its upper bound. The 2
// skips the stored-length word.
FARADDR ArrElementAddress(WORD id, LONG index) {
  long long k = SlotOf(id, index);
  ArrayDescriptor* d = Find(id);
  if (!d || k < 0) return 0;
  return FarAddrOf(d->block, SlotOffset(*d, static_cast<DWORD>(k)) + 2);
}

LONG ArrGetInfo(WORD id, BYTE* type, WORD* elementSize, LONG* lower, LONG* upper) {
  ArrayDescriptor* d = Find(id);
  if (!d) return 0;
  if (type) *type = d->type;
  if (elementSize) *elementSize = d->size;
  if (lower) *lower = d->lower;
  if (upper) *upper = d->upper;
  // The bounds are still filled in for an empty array; only the count is 0.
  if (d->flags & kEmptyFlag) return 0;
  return static_cast<LONG>(static_cast<long long>(d->upper) - d->lower + 1);
}

BYTE ArrGetType(WORD id) {
  ArrayDescriptor* d = Find(id);
  return d ? d->type : 0;
}

void ArrReleaseRange(WORD id, LONG from, LONG to) {
  ArrayDescriptor* d = Find(id);
  if (!d) return;
  // The range is given in array indexes, both ends included, and clipped to the allocated slots.
  // With lower bound 1, a range of 0 to 3 becomes slots 0 to 2.
  long long a = static_cast<long long>(from) - d->lower, b = static_cast<long long>(to) - d->lower + 1;
  if (a < 0) a = 0;
  if (b > static_cast<long long>(d->count)) b = d->count;
  if (a < b) ReleaseSlots(id, static_cast<DWORD>(a), static_cast<DWORD>(b));
}

int ArrCountInUse() { return inUse; }
