/*
 * Brings the segments of the current outline into memory, keeps them locked and gives them up
 * again. OutlSegSelector is the way in: it answers a cached base, locks a known handle, or has
 * Load read the image from the outline's file. The two creators take a descriptor first and memory
 * second, and give the descriptor back when the memory cannot be had. A base in the cache stands
 * for one GlobalLock, which OutlHeapSegFree or OutlSegRelease undoes.
 */
#include "model/segments.h"

#include <algorithm>
#include <cstring>

#include "model/error_box.h"
#include "model/heap_layout.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_state.h"
#include "model/unit_heap.h"

using namespace heap;

namespace {

BOOL ReadPlain(HFILE f, BYTE* dst, DWORD size) {
  return MemHugeRead(f, dst, size) == static_cast<LONG>(size);
}

// Indexed by compression kind. A null entry makes Load fail for segments of that kind, so the
// readers for 1 and 2 must be installed before such a segment is needed.
SegImageReader readers[3] = {ReadPlain, nullptr, nullptr};
BOOL loadQuiet = FALSE;
SegLoadObserver loadObserver = nullptr;

void LoadFailed(UINT id) {
  if (!loadQuiet) ErrBox(0, id);
}

BYTE* InUse(WORD desc) {
  BYTE* d = outl::Descriptor(desc);
  return d && (d[segFlags] & sfInUse) ? d : nullptr;
}

// GMEM_SHARE follows the flag in the outline's header. Load also writes this value into the heap
// header of an item segment.
UINT OutlineFlags() {
  BYTE* hdr = OutlCurrentHeader();
  bool shared = hdr && (tarn::get16(hdr + ohdr::Flags2) & ohdr::fShared);
  return GMEM_MOVEABLE | GMEM_ZEROINIT | (shared ? GMEM_SHARE : 0);
}

// Call it with a base that has just been locked: caching the base is what tells the release
// functions that there is a lock to undo.
void Attach(WORD desc, HGLOBAL h, BYTE* base) {
  BYTE* d = outl::Descriptor(desc);
  tarn::put16(d + segHandle, h);
  tarn::put16(d + segSegment, h);
  outl::SetLockedBase(outl::Current(), desc, base);
}

// A stored item heap whose header words point outside its own image is
// not a heap the operations can work on.
bool HeapImageSound(const BYTE* base, DWORD size) {
  // The header words must be in order: first item unit, record pointer, block start, last whole
  // unit. The walk then goes from block to block by size and has to meet the end marker. A block
  // of size 0 would hold it in place, so that counts as unsound too.
  DWORD last = LastWholeUnit(size);
  WORD rp = W(base, hhRecordPtr);
  WORD bs = W(base, hhBlockStart);
  if (rp < kFirstItemUnit || rp > bs || bs > last) return false;
  DWORD u = bs;
  for (DWORD steps = 0; steps < 65536; ++steps) {
    if (u > last) return false;
    if (IsEndMarker(base, u)) return true;
    WORD s = BlockSize(base, u);
    if (s == 0) return false;
    u += s;
  }
  return false;
}

// A closed outline file is opened again by the path its header keeps (a
// save closes it); the handle is kept for the next segment.
HFILE ReopenByPath(BYTE* hdr) {
  OFSTRUCT of;
  // OpenFile writes into the record it is given, so it works on a copy and the header's own record
  // stays as it was.
  std::memcpy(&of, hdr + ohdr::OpenFileRecord, sizeof of);
  if (!of.szPathName[0]) return HFILE_ERROR;
  HFILE f = OpenFile(of.szPathName, &of, OF_READ | OF_REOPEN);
  if (f != HFILE_ERROR) tarn::put16(hdr + ohdr::FileHandle, static_cast<WORD>(f));
  return f;
}

// Reads a segment back from the outline's file; the failures are shown.
BYTE* Load(WORD desc) {
  BYTE* hdr = OutlCurrentHeader();
  BYTE* d = outl::Descriptor(desc);
  // Read with its sign, so that a stored 0xFFFF compares equal to HFILE_ERROR (-1).
  HFILE f = static_cast<HFILE>(tarn::gets16(hdr + ohdr::FileHandle));
  if (f == HFILE_ERROR) f = ReopenByPath(hdr);
  if (f == HFILE_ERROR) {
    LoadFailed(kErrCannotOpenAppFile);
    return nullptr;
  }
  DWORD size = tarn::get32(d + segAlloc);
  bool itemHeap = (d[sdKind] & skItemHeap) != 0;
  if (size < kPlainDataStart || size > kMaxSegment) {
    LoadFailed(kErrCannotReadAppFile);
    return nullptr;
  }
  UINT flags = OutlineFlags();
  // Clearing is left out here because the reader has to fill the whole block anyway.
  if (!(flags & GMEM_SHARE) && (tarn::get16(hdr + ohdr::Flags2) & ohdr::fFromExecutable)) flags &= ~GMEM_ZEROINIT;
  HGLOBAL h = MemGlobalAlloc(flags, size);
  if (!h) return nullptr;
  d = outl::Descriptor(desc);
  BYTE* base = static_cast<BYTE*>(GlobalLock(h));
  // The old mark is turned into kind 2 in the descriptor itself, so a later load of the same
  // segment takes the ordinary path.
  if (d[sdKind] & skLegacy) {
    d[sdKind] &= static_cast<BYTE>(~skLegacy);
    d[segFlags] = static_cast<BYTE>((d[segFlags] & ~sfKindMask) | (2 << 1));
  }
  int kind = (d[segFlags] & sfKindMask) >> 1;
  LONG offset = static_cast<LONG>(tarn::get32(d + sdFileOffset));
  SegImageReader reader = kind < 3 ? readers[kind] : nullptr;
  // The tests run in this order: memory locked, reader installed, file positioned, image read in
  // full. If one fails, the block is freed and the descriptor keeps no handle, so the next use
  // tries again.
  bool ok = base && reader && _llseek(f, offset, 0) == offset && reader(f, base, size);
  if (ok && itemHeap) ok = HeapImageSound(base, size);
  if (!ok) {
    GlobalUnlock(h);
    GlobalFree(h);
    LoadFailed(kErrCannotReadAppFile);
    return nullptr;
  }
  if (loadObserver) loadObserver(desc, base, size);
  if (itemHeap) {
    // The image carries the words of the memory it was saved from. Handle, flags and move routine
    // must be those of the new block before a heap operation sees them.
    PutW(base, hhFlags, static_cast<WORD>(OutlineFlags()));
    PutW(base, hhTile, 0);
    PutW(base, hhHandle, h);
    tarn::put32(base + hhMoveRoutine, kItemMoveRoutine);
    PutW(base, hhFreeChain, 0);
  }
  PutW(base, shOwner, OutlCurrentIndex());
  Attach(desc, h, base);
  return base;
}

}  // namespace

BOOL OutlSetSegLoadQuiet(BOOL quiet) {
  BOOL was = loadQuiet;
  loadQuiet = quiet;
  return was;
}

SegLoadObserver OutlSetSegLoadObserver(SegLoadObserver observer) {
  SegLoadObserver was = loadObserver;
  loadObserver = observer;
  return was;
}

void OutlSetSegImageReader(int kind, SegImageReader reader) {
  // Null for kind 0 brings back ReadPlain; null for 1 or 2 switches that kind off. Other kinds are
  // ignored.
  if (kind >= 0 && kind < 3) readers[kind] = kind == 0 && !reader ? ReadPlain : reader;
}

BYTE* OutlSegSelector(WORD desc) {
  BYTE* d = InUse(desc);
  if (!d) return nullptr;
  if (BYTE* base = outl::LockedBase(outl::Current(), desc)) return base;
  // A handle without a cached base is locked once and cached, so repeated calls do not pile up
  // locks.
  if (HGLOBAL h = tarn::get16(d + segHandle)) {
    BYTE* base = static_cast<BYTE*>(GlobalLock(h));
    if (base) Attach(desc, h, base);
    return base;
  }
  return Load(desc);
}

BYTE* OutlSegFirstItemPtr(WORD desc) {
  BYTE* base = OutlSegSelector(desc);
  return base ? base + kPlainDataStart : nullptr;
}

HITEM OutlNewItemHeapSeg(WORD extra) {
  DWORD size = kPlainDataStart + extra;
  WORD desc = OutlAllocSegDescriptor(size);
  if (!desc) return 0;
  BYTE* base = UnitHeapCreate(OutlineFlags(), size, kItemMoveRoutine);
  if (base) {
    HGLOBAL h = W(base, hhHandle);
    BYTE* d = outl::Descriptor(desc);
    // The allocator may give more than was asked for, so the real size is recorded, held to
    // kMaxSegment.
    tarn::put32(d + segAlloc, std::min(GlobalSize(h), kMaxSegment));
    d[sdKind] = static_cast<BYTE>(d[sdKind] | skItemHeap);
    d[segFlags] &= static_cast<BYTE>(~sfStrings);
    Attach(desc, h, base);
    // The segment header must be the heap's first record, at its fixed unit, because its fields
    // are written at fixed offsets from the base. Any other place makes the segment useless, and
    // it is freed.
    if (UnitHeapAllocRecord(desc, kSegHeaderBytes, base) == kSegHeaderUnit) {
      std::memset(base + shDescriptor, 0, kSegHeaderBytes);
      PutW(base, shDescriptor, desc);
      PutW(base, shOwner, OutlCurrentIndex());
      PutW(base, ohFirstItem, kFirstItemUnit);
      PutW(base, ohItemLimit, kFirstItemUnit);
      return MAKEHITEM(desc, kPlainDataStart);
    }
    OutlHeapSegFree(desc);
  }
  if (BYTE* d = outl::Descriptor(desc)) d[segFlags] &= static_cast<BYTE>(~sfInUse);
  outl::NoteDescriptorFree(outl::Current(), desc);
  return 0;
}

WORD OutlAllocHeapSeg(DWORD bytes) {
  DWORD size = bytes + kPlainDataStart;
  if (size > kMaxSegment) return 0;
  WORD desc = OutlAllocSegDescriptor(size);
  if (!desc) return 0;
  HGLOBAL h = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  BYTE* base = h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
  BYTE* d = outl::Descriptor(desc);
  if (!base) {
    if (h) GlobalFree(h);
    d[segFlags] &= static_cast<BYTE>(~sfInUse);
    outl::NoteDescriptorFree(outl::Current(), desc);
    return 0;
  }
  // Asking for 128 bytes makes a segment of 168. First item and item limit both start at 40, so it
  // begins with no items.
  PutW(base, shDescriptor, desc);
  PutW(base, shOwner, OutlCurrentIndex());
  PutW(base, ohFirstItem, kPlainDataStart);
  PutW(base, ohItemLimit, kPlainDataStart);
  tarn::put32(d + segAlloc, std::min(GlobalSize(h), kMaxSegment));
  d[segFlags] &= static_cast<BYTE>(~sfStrings);
  Attach(desc, h, base);
  return desc;
}

// Unlike OutlSegRelease this also clears the file offset and the in-use bit: the descriptor can be
// given out again and the contents are gone.
void OutlHeapSegFree(WORD desc) {
  BYTE* d = InUse(desc);
  if (!d) return;
  if (HGLOBAL h = tarn::get16(d + segHandle)) {
    if (outl::LockedBase(outl::Current(), desc)) GlobalUnlock(h);
    GlobalFree(h);
  }
  d[segFlags] &= static_cast<BYTE>(~(sfInUse | sfStrings));
  outl::NoteDescriptorFree(outl::Current(), desc);
  tarn::put32(d + sdFileOffset, 0);
  tarn::put16(d + segHandle, 0);
  tarn::put16(d + segSegment, 0);
  outl::SetLockedBase(outl::Current(), desc, nullptr);
}

// In-use bit, size and file offset stay, since Load needs them to read the segment again. Changes
// that are not in the file are lost.
void OutlSegRelease(WORD desc) {
  BYTE* d = InUse(desc);
  if (!d) return;
  if (HGLOBAL h = tarn::get16(d + segHandle)) {
    if (outl::LockedBase(outl::Current(), desc)) GlobalUnlock(h);
    GlobalFree(h);
  }
  tarn::put16(d + segHandle, 0);
  tarn::put16(d + segSegment, 0);
  outl::SetLockedBase(outl::Current(), desc, nullptr);
}

DWORD OutlSegSize(WORD desc) {
  BYTE* d = outl::Descriptor(desc);
  return d ? tarn::get32(d + segAlloc) : 0;
}

void OutlSegSetSize(WORD desc, DWORD size) {
  if (BYTE* d = outl::Descriptor(desc)) tarn::put32(d + segAlloc, size);
}

void OutlSegRefreshSize(WORD desc) {
  // Makes the segment resident first, so that the descriptor has a handle to measure.
  if (!OutlSegSelector(desc)) return;
  BYTE* d = outl::Descriptor(desc);
  tarn::put32(d + segAlloc, std::min(GlobalSize(tarn::get16(d + segHandle)), kMaxSegment));
}

BOOL OutlSegSetChanged(HITEM item, BOOL on) {
  BYTE* d = outl::Descriptor(HITEM_SEG(item));
  if (!d) return FALSE;
  // Setting answers TRUE only on the step from unchanged to changed; clearing answers TRUE even
  // when the bit was already clear.
  BOOL was = (d[segFlags] & sfChanged) != 0;
  if (on) {
    d[segFlags] |= sfChanged;
    return !was;
  }
  d[segFlags] &= static_cast<BYTE>(~sfChanged);
  return TRUE;
}

void OutlSegSetBlobFlag(WORD desc, BOOL on) {
  if (BYTE* d = outl::Descriptor(desc)) d[sdKind] = static_cast<BYTE>(on ? d[sdKind] | skBlobStore : d[sdKind] & ~skBlobStore);
}

void OutlSegSetStringsFlag(WORD desc, BOOL on) {
  if (BYTE* d = outl::Descriptor(desc)) d[segFlags] = static_cast<BYTE>(on ? d[segFlags] | sfStrings : d[segFlags] & ~sfStrings);
}
