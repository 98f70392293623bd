#include "model/outline.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/app_record.h"
#include "model/window_routines.h"
#include "model/error_box.h"
#include "model/item_record.h"
#include "model/memory.h"
#include "model/outline_state.h"
#include "model/segments.h"
#include "model/type_info.h"

using namespace ohdr;
using outl::current;

WORD outlTaskInstance = 1;

namespace {

HGLOBAL tableHandle = 0;
BYTE* table = nullptr;
std::unique_ptr<outl::Outline> outlines[kMaxOutlines];

// Turns a table offset into an array position, with -1 for an offset before, between or behind the
// entries. Offset 4 gives 0, 12 gives 1 and 796 gives 99; 6 is refused as no multiple of 8 from
// the start, and 804 as entry 100.
int EntryNumber(WORD index) {
  if (index < kFirstEntry || (index - kFirstEntry) % kEntryBytes) return -1;
  int k = (index - kFirstEntry) / kEntryBytes;
  return k < kMaxOutlines ? k : -1;
}

// Made by the first OutlCreate and kept locked, so table stays usable as a plain pointer. The zero
// fill matters: a clear flag bit is what marks an entry as free.
bool MakeTable() {
  if (table) return true;
  tableHandle = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, kTableBytes);
  if (!tableHandle) return false;
  table = static_cast<BYTE*>(GlobalLock(tableHandle));
  tarn::put16(table + 0, kTableBytes);
  tarn::put16(table + 2, kTableBytes);
  return true;
}

// The index is read before reset(), which destroys the object that o points to; after this call o
// must not be used. The zeroed entry can be claimed again by OutlCreate.
void ReleaseEntry(outl::Outline* o) {
  int k = EntryNumber(o->index);
  std::memset(table + o->index, 0, kEntryBytes);
  if (k >= 0) outlines[k].reset();
}

}  // namespace

namespace outl {

Outline* current = nullptr;

void SetCurrent(Outline* o) { current = o; }

Outline* ByIndex(WORD index) {
  int k = EntryNumber(index);
  return k >= 0 ? outlines[k].get() : nullptr;
}

BYTE* Descriptor(WORD desc) { return Descriptor(current, desc); }

void SetLockedBase(Outline* o, WORD desc, BYTE* base) {
  if (!o || desc < FirstDescriptor) return;
  size_t slot = static_cast<size_t>(Slot(desc));
  if (slot >= o->segBase.size()) o->segBase.resize(slot + 1, nullptr);
  o->segBase[slot] = base;
}

}  // namespace outl

BYTE* OutlTable() { return table; }

WORD OutlCurrentIndex() { return current ? current->index : 0; }
BYTE* OutlCurrentHeader() { return current ? current->header : nullptr; }
HGLOBAL OutlCurrentHeaderHandle() { return current ? current->hHeader : 0; }

BOOL OutlIsOpen(WORD index) { return outl::ByIndex(index) != nullptr; }

BOOL OutlMakeCurrent(WORD index) {
  if (index == 0) {
    current = nullptr;
    return TRUE;
  }
  outl::Outline* o = outl::ByIndex(index);
  if (!o) return FALSE;
  current = o;
  return TRUE;
}

void OutlRestoreCurrent(WORD index) {
  if (!OutlMakeCurrent(index)) current = nullptr;
}

HGLOBAL OutlHeaderHandle(WORD index) {
  outl::Outline* o = outl::ByIndex(index);
  return o ? o->hHeader : 0;
}

BYTE* OutlHeaderOf(WORD index) {
  outl::Outline* o = outl::ByIndex(index);
  return o ? o->header : nullptr;
}

WORD OutlIndexOfHeader(HGLOBAL header) {
  if (!header) return 0;
  for (auto& o : outlines)
    if (o && o->hHeader == header) return o->index;
  return 0;
}

WORD OutlApplicationIndex() {
  if (!RunAppRecord) return 0;
  // The record keeps the header handle rather than the index, so it is translated back here and
  // gives 0 when no open outline has that header.
  return OutlIndexOfHeader(static_cast<HGLOBAL>(tarn::get32(RunAppRecord + arAppOutline)));
}

void OutlSetApplicationOutline(WORD index) {
  if (RunAppRecord) tarn::put32(RunAppRecord + arAppOutline, OutlHeaderHandle(index));
}

WORD OutlCreate(WORD headerSize, BOOL withRoot, BOOL shared) {
  if (!MakeTable()) return 0;
  WORD size = std::max(headerSize, kMinHeaderSize);
  UINT flags = GMEM_MOVEABLE | GMEM_ZEROINIT | (shared ? GMEM_SHARE : 0);
  HGLOBAL h = MemGlobalAlloc(flags, size);
  if (!h) return 0;
  int k = 0;
  while (k < kMaxOutlines && (table[kFirstEntry + kEntryBytes * k + teFlags] & 1)) ++k;
  if (k == kMaxOutlines) {
    GlobalFree(h);
    return 0;
  }
  outl::Outline* previous = current;
  auto o = std::make_unique<outl::Outline>();
  o->index = static_cast<WORD>(kFirstEntry + kEntryBytes * k);
  o->hHeader = h;
  o->header = static_cast<BYTE*>(GlobalLock(h));
  // The heap may round the block up. The real size is used, capped at 0xFFFF because the header
  // keeps it in one word.
  DWORD actual = std::min<DWORD>(GlobalSize(h), 0xFFFF);
  std::memset(o->header, 0, actual);
  BYTE* hdr = o->header;
  tarn::put16(hdr + HeaderSize, static_cast<WORD>(actual));
  tarn::put16(hdr + DescriptorEnd, FirstDescriptor);
  if (shared) tarn::put16(hdr + Flags2, fShared);
  tarn::put16(hdr + OwnerInstance, outlTaskInstance);
  tarn::put16(hdr + OutlineIndex, o->index);
  // Marks the header as having no file, so that OutlCloseFile does not close handle 0.
  tarn::put16(hdr + FileHandle, static_cast<WORD>(HFILE_ERROR));

  BYTE* entry = table + o->index;
  std::memset(entry, 0, kEntryBytes);
  tarn::put32(entry + teHeader, h);
  entry[teFlags] = 1;
  tarn::put16(entry + teOwner, outlTaskInstance);
  outlines[k] = std::move(o);
  current = outlines[k].get();

  if (withRoot) {
    HITEM seg = OutlNewItemHeapSeg(0);
    HITEM root = seg ? ItemAllocRecord(seg) : 0;
    if (!root) {
      WORD index = current->index;
      // OutlFree clears current when it frees the new outline, so the caller's outline is put back
      // by hand.
      OutlFree(OutlHeaderHandle(index));
      current = previous;
      return 0;
    }
    ItemPtr(root)[irec::Flags1] |= irec::f1Protected;
    // The header is fetched again since adding the segment may have grown and moved it, which
    // would leave hdr stale.
    tarn::put32(OutlCurrentHeader() + hItemTop, root);
  }
  return current->index;
}

void OutlCloseFile(BYTE* field) {
  // The word is read with its sign, so a stored 0xFFFF compares equal to HFILE_ERROR; writing that
  // value back keeps a second call from closing the file twice.
  HFILE f = static_cast<HFILE>(tarn::gets16(field));
  if (f != HFILE_ERROR) _lclose(f);
  tarn::put16(field, static_cast<WORD>(HFILE_ERROR));
}

namespace {
OutlFreedHook freedHook = nullptr;
}  // namespace

void OutlSetFreedHook(OutlFreedHook hook) { freedHook = hook; }

void OutlFree(HGLOBAL header) {
  WORD index = OutlIndexOfHeader(header);
  outl::Outline* o = outl::ByIndex(index);
  if (!o) return;
  if (freedHook) freedHook(o->hHeader);
  ItemWindows().freeLibraries(index);
  if (current == o) current = nullptr;
  if (OutlApplicationIndex() == index) tarn::put32(RunAppRecord + arAppOutline, 0);
  BYTE* hdr = o->header;
  WORD end = tarn::get16(hdr + DescriptorEnd);
  for (WORD d = FirstDescriptor; d + heap::kDescriptorBytes <= end; d += heap::kDescriptorBytes) {
    BYTE* desc = hdr + d;
    if (!(desc[heap::segFlags] & heap::sfInUse)) continue;
    HGLOBAL h = tarn::get16(desc + heap::segHandle);
    if (!h) continue;
    if (outl::LockedBase(o, d)) GlobalUnlock(h);
    GlobalFree(h);
  }
  OutlCloseFile(hdr + FileHandle);
  GlobalUnlock(o->hHeader);
  GlobalFree(o->hHeader);
  ReleaseEntry(o);
}

void OutlCloseAllFiles() {
  for (auto& o : outlines)
    if (o && tarn::get16(table + o->index + teOwner) == outlTaskInstance) OutlCloseFile(o->header + FileHandle);
}

void OutlFreeAll() {
  for (auto& o : outlines)
    if (o && tarn::get16(table + o->index + teOwner) == outlTaskInstance) OutlFree(o->hHeader);
}

namespace {

// Where a search for free descriptors starts: those below are in use.
DWORD FirstMaybeFree(const outl::Outline* o, DWORD end) {
  return std::clamp<DWORD>(o ? o->inUseBelow : 0, FirstDescriptor, std::max<DWORD>(end, FirstDescriptor));
}

// The free descriptors below the table's end, counted up to cap.
DWORD FreeBelowEnd(const BYTE* hdr, DWORD end, DWORD cap) {
  DWORD free = 0;
  for (DWORD d = FirstMaybeFree(outl::Current(), end); free < cap && d + heap::kDescriptorBytes <= end;
       d += heap::kDescriptorBytes)
    if (!(hdr[d + heap::segFlags] & heap::sfInUse)) ++free;
  return free;
}

}  // namespace

WORD OutlAllocSegDescriptor(DWORD size) {
  outl::Outline* o = current;
  if (!o) return 0;
  WORD end = tarn::get16(o->header + DescriptorEnd);
  DWORD d = FirstMaybeFree(o, end);
  while (d + heap::kDescriptorBytes <= end && (o->header[d + heap::segFlags] & heap::sfInUse))
    d += heap::kDescriptorBytes;
  WORD hsize = tarn::get16(o->header + HeaderSize);
  if (d + kDescriptorRoom > hsize) {
    DWORD grown = static_cast<DWORD>(hsize) + kGrowStep;
    HGLOBAL nh = 0;
    if (grown <= 0xFFFF) {
      GlobalUnlock(o->hHeader);
      try {
        nh = MemGlobalReAlloc(o->hHeader, grown, GMEM_MOVEABLE | GMEM_ZEROINIT);
      } catch (...) {
        o->header = static_cast<BYTE*>(GlobalLock(o->hHeader));
        throw;
      }
      o->hHeader = nh ? nh : o->hHeader;
      o->header = static_cast<BYTE*>(GlobalLock(o->hHeader));
    }
    // A header that cannot grow fails this one operation; the outline and
    // every other outline stay as they were. At 64 KB the outline holds
    // all the segments it can: the message says how many.
    if (!nh) {
      if (grown > 0xFFFF) ErrMessageBox(0, kErrSegmentLimit, kErrStopStyle, static_cast<UINT>(OutlSegDescriptorLimit()));
      else ErrBox(0, 2103);
      return 0;
    }
    DWORD actual = std::min<DWORD>(GlobalSize(nh), 0xFFFF);
    std::memset(o->header + hsize, 0, actual - hsize);
    tarn::put16(o->header + HeaderSize, static_cast<WORD>(actual));
    tarn::put32(table + o->index + teHeader, nh);
  }
  BYTE* hdr = o->header;
  if (d + heap::kDescriptorBytes > end) tarn::put16(hdr + DescriptorEnd, static_cast<WORD>(d + heap::kDescriptorBytes));
  std::memset(hdr + d, 0, heap::kDescriptorBytes);
  hdr[d + heap::segFlags] = heap::sfInUse;
  o->inUseBelow = static_cast<WORD>(d + heap::kDescriptorBytes);
  tarn::put32(hdr + d + heap::segAlloc, size);
  outl::SetLockedBase(o, static_cast<WORD>(d), nullptr);
  return static_cast<WORD>(d);
}

namespace {

// Descriptors in use, free ones below the table's end, and the end.
void CountDescriptors(const BYTE* hdr, DWORD* used, DWORD* free, DWORD* end) {
  *used = *free = 0;
  *end = tarn::get16(hdr + DescriptorEnd);
  for (DWORD d = FirstDescriptor; d + heap::kDescriptorBytes <= *end; d += heap::kDescriptorBytes)
    ++*((hdr[d + heap::segFlags] & heap::sfInUse) ? used : free);
}

// Descriptors that the header can still take behind the table's end: it
// grows by kGrowStep up to 64 KB, and a descriptor needs kDescriptorRoom.
DWORD RoomBehindTable(const BYTE* hdr, DWORD end) {
  // A 526-byte header can take 253 steps of 256, up to 65294 bytes, so the last descriptor may
  // start at 64856 at the latest. The + 1 counts the one that starts at end itself.
  DWORD hsize = tarn::get16(hdr + HeaderSize);
  DWORD most = hsize + kGrowStep * ((0xFFFF - hsize) / kGrowStep);
  if (most < kDescriptorRoom || most - kDescriptorRoom < end) return 0;
  return (most - kDescriptorRoom - end) / heap::kDescriptorBytes + 1;
}

}  // namespace

DWORD OutlSegDescriptorsLeft() {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return 0;
  DWORD end = tarn::get16(hdr + DescriptorEnd);
  return FreeBelowEnd(hdr, end, 0xFFFFFFFF) + RoomBehindTable(hdr, end);
}

DWORD OutlSegDescriptorsLeftUpTo(DWORD cap) {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return 0;
  DWORD end = tarn::get16(hdr + DescriptorEnd);
  DWORD left = RoomBehindTable(hdr, end);
  if (left < cap) left += FreeBelowEnd(hdr, end, cap - left);
  return std::min(left, cap);
}

DWORD OutlSegDescriptorLimit() {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return 0;
  DWORD used, free, end;
  CountDescriptors(hdr, &used, &free, &end);
  return used + free + RoomBehindTable(hdr, end);
}

BOOL OutlSetFlag02(BOOL on) {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return FALSE;
  BOOL was = (hdr[Flags] & fStringsAttached) != 0;
  if (on) hdr[Flags] |= fStringsAttached;
  else hdr[Flags] &= static_cast<BYTE>(~fStringsAttached);
  return was;
}

void OutlSetCountMode(BOOL ok) {
  // Zero starts a plain total; all ones reads as -1 in OutlCompileTotal and sends it to
  // WeightedCount instead.
  if (BYTE* hdr = OutlCurrentHeader()) tarn::put32(hdr + CompileTotal, ok ? 0 : 0xFFFFFFFFu);
}

DWORD OutlCompileTotal() {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return 0;
  LONG total = tarn::gets32(hdr + CompileTotal);
  if (total == -1) return tarn::get32(hdr + WeightedCount);
  // Totals under 500 count as none: 499 gives 0, 500 gives 500.
  return total >= 500 ? static_cast<DWORD>(total) : 0;
}

void ItemTypeMarkCompiled(HITEM item) {
  WORD type = ItemGetType(item);
  // The count rises only when GrammarMarkTypeCompiled answers true. Without a current outline that
  // call is still made, but nothing is counted.
  if (!type || !GrammarMarkTypeCompiled(type)) return;
  if (BYTE* hdr = OutlCurrentHeader()) tarn::put32(hdr + WeightedCount, tarn::get32(hdr + WeightedCount) + 1);
}
