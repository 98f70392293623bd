#include "model/files/exe_segment.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/files/exe_strip.h"
#include "model/files/seg_io.h"
#include "model/formats.h"
#include "model/heap_layout.h"
#include "model/heap_seg_access.h"
#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/item_record.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/property_fields.h"
#include "model/property_records.h"
#include "model/segments.h"
#include "model/type_info.h"
#include "model/unit_heap.h"
#include "platform/kernel/bytes.h"

using namespace irec;

namespace {

constexpr int kLastStandardFormat = 20;

bool CommentLike(WORD type) { return type == itype::Remark || type == itype::TextItem; }

BYTE* Rec(BYTE* base, WORD unit) { return base + static_cast<DWORD>(unit) * heap::kUnit; }

// Calls f(offset, size, kind) for each data record of attribute data, in
// the record layout of ItemDataCopyStripped; a broken tail ends the walk.
template <class F>
void ForEachDataRecord(const BYTE* data, WORD length, F f) {
  for (DWORD at = 0; at < length;) {
    BYTE kind = data[at];
    BYTE fixed = DataKindFixedSize(kind);
    DWORD size;
    if (fixed) size = 1u + fixed;
    else if (at + 3u <= length) size = 3u + tarn::get16(data + at + 1);
    else return;
    if (at + size > length) return;
    f(at, size, kind);
    at += size;
  }
}

// The shrunken copy of one item heap: a movable global block, locked while
// it is worked on. The heap operations may move it and keep its handle in
// the heap header.
class HeapCopy {
 public:
  ~HeapCopy() {
    if (!base) return;
    HGLOBAL h = heap::W(base, heap::hhHandle);
    GlobalUnlock(h);
    GlobalFree(h);
  }
  bool Make(const BYTE* live, DWORD size) {
    HGLOBAL h = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!h) return false;
    base = static_cast<BYTE*>(GlobalLock(h));
    if (!base) {
      GlobalFree(h);
      return false;
    }
    MemHugeCopy(base, live, size);
    heap::PutW(base, heap::hhHandle, h);
    tarn::put32(base + heap::hhMoveRoutine, heap::kNoMoveRoutine);
    return true;
  }
  // Room for bytes of data: a heap block (editable) or a stretch of the
  // record area; 0 when it cannot be had.
  WORD Alloc(WORD bytes, BOOL editable) {
    WORD unit = editable ? UnitHeapAlloc(0, bytes, base) : UnitHeapAllocRecord(0, bytes, base);
    return unit == heap::kEmptyBlock ? 0 : unit;
  }
  BYTE* Data(WORD unit) { return UnitHeapDataAddr(base, unit); }

  BYTE* base = nullptr;
};

// The picture rule of Format and InputMask items: a standard format
// number loses the text; another keeps it only in an editable image, and
// the number becomes that of the equal user format (-1: none).
bool FormatKeepsText(HITEM item, BOOL editable, WORD* number) {
  WORD len = 0;
  const BYTE* list = ItemFindAttr(item, DK_LIST, &len);
  SHORT n = list && len >= 2 ? static_cast<SHORT>(tarn::get16(list)) : 0;
  *number = static_cast<WORD>(n);
  if (n >= 0 && n <= kLastStandardFormat) return false;
  const char* text = reinterpret_cast<const char*>(ItemFindAttr(item, DK_TEXT, &len));
  std::string picture = text && len ? std::string(text, strnlen(text, len)) : std::string();
  int found = OutlFindFormatByName(picture.c_str());
  *number = static_cast<WORD>(found);
  return found == kFormatNone || editable;
}

// A block {word m, m bytes} that a property record names, from its length
// word on; null when the number names no such block of the segment.
const BYTE* FieldBlock(WORD desc, WORD block, WORD* m) {
  *m = 0;
  BYTE* live = OutlSegSelector(desc);
  DWORD segSize = OutlSegSize(desc);
  if (!live || static_cast<DWORD>(block) * heap::kUnit + 4 > segSize) return nullptr;
  if (block >= heap::W(live, heap::hhBlockStart) && heap::BlockFree(live, block)) return nullptr;
  WORD room = UnitHeapDataRoom(live, block);
  const BYTE* data = UnitHeapDataAddr(live, block);
  if (room < 2) return nullptr;
  WORD len = tarn::get16(data);
  if (len + 2u > room || static_cast<DWORD>(data - live) + 2 + len > segSize) return nullptr;
  *m = len;
  return data;
}

// The variable slots of a copied property record name the new blocks.
void RemapCopiedRecord(BYTE* data, WORD length, const std::vector<WORD>& pairs) {
  ForEachDataRecord(data, length, [&](DWORD at, DWORD size, BYTE kind) {
    if (kind != DK_WINATTR || size < 5) return;
    BYTE* record = data + at + 3;
    DWORD recordLen = size - 3;
    const PropRecordLayout* layout = PropertyRecordLayout(tarn::get16(record));
    if (!layout || recordLen < layout->size) return;
    for (const WORD* v = layout->variableFields; *v; ++v) {
      if (*v + 2u > recordLen) continue;
      WORD block = tarn::get16(record + *v);
      for (size_t i = 0; block && i + 1 < pairs.size(); i += 2)
        if (pairs[i] == block) {
          tarn::put16(record + *v, pairs[i + 1]);
          break;
        }
    }
  });
}

// Gives the copy's record c at unit the item's data laid out anew: whole
// for an item whose property record refers to blocks (those copied too),
// otherwise as the item's type asks.
bool CopyItemData(HeapCopy& copy, WORD desc, WORD unit, BOOL editable) {
  HITEM item = MAKEHITEM(desc, unit);
  WORD w = ItemAttrBlockSize(item);
  const BYTE* data = ItemAttrBlockData(item);
  auto setData = [&](WORD block, WORD len) {
    BYTE* c = Rec(copy.base, unit);
    PutWord(c, Attr, block);
    PutWord(c, AttrLength, len);
  };
  if (!w || !data) {
    setData(0, 0);
    return true;
  }
  BYTE list[4 * (kPropMaxVariableSlots + 1)] = {};
  WORD n = ItemListFieldBlocks(item, list, 1, 0xFFFE);
  if (n) {
    WORD block = copy.Alloc(w, editable);
    if (!block) return false;
    std::memcpy(copy.Data(block), ItemAttrBlockData(item), w);
    std::vector<WORD> pairs;
    for (WORD i = 0; i < n; ++i) {
      WORD old = tarn::get16(list + 4 * i);
      WORD m = 0;
      WORD fresh = 0;
      if (FieldBlock(desc, old, &m)) {  // a reference that names no block is dropped
        fresh = copy.Alloc(static_cast<WORD>(m + 2), editable);
        if (!fresh) return false;
        std::memcpy(copy.Data(fresh), FieldBlock(desc, old, &m), m + 2u);
      }
      pairs.push_back(old);
      pairs.push_back(fresh);
    }
    RemapCopiedRecord(copy.Data(block), w, pairs);
    setData(block, w);
    return true;
  }
  WORD type = ItemGetType(item);
  std::vector<BYTE> kept(ItemAttrBlockData(item), ItemAttrBlockData(item) + w);
  WORD len = w;
  bool isFormat = type == itype::Format || type == itype::InputMask;
  WORD number = 0;
  bool strip = ItemTypeStrippedInImage(type) || (isFormat && !FormatKeepsText(item, editable, &number));
  if (strip) {
    std::vector<BYTE> out(w);
    len = static_cast<WORD>(w - ItemDataCopyStripped(out.data(), kept.data(), w));
    kept.swap(out);
  }
  if (isFormat) ItemDataPatchList(kept.data(), len, number);
  if (!len) {
    setData(0, 0);
    return true;
  }
  WORD block = copy.Alloc(len, editable);
  if (!block) return false;
  std::memcpy(copy.Data(block), kept.data(), len);
  setData(block, len);
  return true;
}

// Builds the shrunken copy of the item heap whose last live record is at
// unit last; false when memory runs out.
bool Shrink(HeapCopy& copy, WORD desc, WORD last, BOOL editable) {
  const BYTE* live = OutlSegSelector(desc);
  if (!live || !copy.Make(live, OutlSegSize(desc))) return false;
  // Only the headers and the item records up to the last live one stay.
  UnitHeapReset(copy.base);
  heap::PutW(copy.base, heap::ohItemLimit, static_cast<WORD>(last + 1));
  if (!HeapSegReserve(copy.base, 0, last, kBytes, 0)) return false;
  UnitHeapReset(copy.base);
  const WORD recordEnd = heap::W(copy.base, heap::hhRecordPtr);
  heap::PutW(copy.base, heap::ohFreeItem, 0);
  WORD lastFree = 0, kept = 0;
  for (WORD u = heap::kFirstItemUnit; u && u < heap::W(copy.base, heap::ohItemLimit);
       u = UnitHeapNextRecord(copy.base, u, kBytes)) {
    live = OutlSegSelector(desc);
    if (!live) return false;
    const BYTE* r = Rec(const_cast<BYTE*>(live), u);
    BYTE* c = Rec(copy.base, u);
    if (r[Flags1] & f1Free) {
      // Free records stay chained, so that one taken later is a record.
      std::memset(c, 0, kBytes);
      c[Flags1] = f1Free;
      if (lastFree) PutWord(Rec(copy.base, lastFree), Prev, u);
      else heap::PutW(copy.base, heap::ohFreeItem, u);
      lastFree = u;
      continue;
    }
    ++kept;
    WORD type = Word(r, Type);
    if (CommentLike(type)) {
      ImgUnlinkAsRemark(copy.base, u);
      continue;
    }
    if (r[Flags1] & f1Link) {
      HITEM target = tarn::get32(r + Attr);
      if (SegIsSingleEmptyItem(HITEM_SEG(target))) {
        // The item itself takes the link node's place.
        c = Rec(copy.base, u);
        PutWord(c, Type, ItemGetType(target));
        c[Flags1] &= static_cast<BYTE>(~f1Link);
        tarn::put32(c + Attr, 0);
      } else if (CommentLike(ItemGetType(target))) {
        ImgUnlinkAsRemark(copy.base, u);
      }
      continue;
    }
    if (type == itype::UserConstants || type == itype::SystemConstants) {
      // The constants are compiled into the code: nothing behind them is
      // kept.
      PutWord(c, FirstChild, 0);
      PutWord(c, SubtreeLines, 0);
      PutWord(c, Attr, 0);
      PutWord(c, AttrLength, 0);
      heap::PutW(copy.base, heap::ohItemCount, kept);
      heap::PutW(copy.base, heap::ohItemLimit, static_cast<WORD>(u + 1));
      // Data already packed behind the records keep the record area.
      if (heap::W(copy.base, heap::hhRecordPtr) == recordEnd)
        heap::PutW(copy.base, heap::hhRecordPtr, static_cast<WORD>(u + (kBytes + 3) / heap::kUnit));
      break;
    }
    if (r[Flags1] & f1Short) continue;  // inline data stay as they are
    if (!CopyItemData(copy, desc, u, editable)) return false;
  }
  if (editable) {
    UnitHeapTrim(0, copy.base);
  } else {
    UnitHeapReset(copy.base);  // the image ends right behind the record area
  }
  return true;
}

}  // namespace

BOOL ImgUnlinkAsRemark(BYTE* copy, WORD unit) {
  const WORD limit = heap::W(copy, heap::ohItemLimit);
  auto inCopy = [&](WORD u) { return u >= heap::kFirstItemUnit && u < limit; };
  BYTE* rec = Rec(copy, unit);
  WORD parent = Word(rec, Parent), prev = Word(rec, Prev), next = Word(rec, Next);
  if (inCopy(prev)) PutWord(Rec(copy, prev), Next, next);
  else if (inCopy(parent) && Word(Rec(copy, parent), FirstChild) == unit) PutWord(Rec(copy, parent), FirstChild, next);
  if (inCopy(next)) PutWord(Rec(copy, next), Prev, prev);
  std::memset(rec, 0, kBytes);
  PutWord(rec, Type, itype::Remark);
  return TRUE;
}

BOOL SegIsSingleEmptyItem(WORD desc) {
  BYTE* d = outl::Descriptor(desc);
  if (!d || !(d[heap::segFlags] & heap::sfInUse) || !(d[heap::sdKind] & heap::skItemHeap)) return FALSE;
  BYTE* base = OutlSegSelector(desc);
  if (!base || heap::W(base, heap::ohItemCount) != 1) return FALSE;
  HITEM first = MAKEHITEM(desc, heap::kFirstItemUnit);
  BYTE* r = ItemPtr(first);
  if (!r || (r[Flags1] & (f1Free | f1Link))) return FALSE;
  return ItemAttrBlockSize(first) == 0;
}

void ItemDataPatchList(BYTE* data, WORD length, WORD value) {
  if (!data) return;
  ForEachDataRecord(data, length, [&](DWORD at, DWORD size, BYTE kind) {
    if (kind == DK_LIST && size >= 3) tarn::put16(data + at + 1, value);
  });
}

DWORD AppExeWriteSegment(HFILE f, WORD desc, int* kind, BOOL editable, BOOL* skipped) {
  *kind = 2;
  *skipped = FALSE;
  BYTE* base = OutlSegSelector(desc);
  BYTE* hdr = OutlCurrentHeader();
  if (!base || !hdr) return 0;
  DWORD size = OutlSegSize(desc);
  DWORD written = 0;
  bool itemHeap = (outl::Descriptor(desc)[heap::sdKind] & heap::skItemHeap) != 0;
  if (!itemHeap || (hdr[ohdr::Flags] & ohdr::fLoadedRunOnly))
    return SegWriteImploded(f, base, size, kind, &written) == size ? size : 0;

  // A segment of nothing but link nodes, Remarks and TextItems is left out.
  WORD last = 0;
  bool trivial = true;
  // Records lie below the record pointer, whatever a damaged limit says.
  const WORD limit = std::min(heap::W(base, heap::ohItemLimit), heap::W(base, heap::hhRecordPtr));
  for (WORD u = heap::kFirstItemUnit; u && u < limit; u = UnitHeapNextRecord(base, u, kBytes)) {
    const BYTE* r = Rec(base, u);
    if (r[Flags1] & f1Free) continue;
    last = u;
    WORD type = Word(r, Type);
    if ((type != 0 && !CommentLike(type)) || (r[Flags1] & f1Protected)) trivial = false;
  }
  if (trivial) {
    *skipped = TRUE;
    return 0;
  }
  outl::Descriptor(desc)[heap::segFlags] |= heap::sfChanged;
  HeapCopy copy;
  if (!Shrink(copy, desc, last, editable)) return 0;
  DWORD used = UnitHeapUsedSize(copy.base);
  if (!used) return 0;
  return SegWriteImploded(f, copy.base, used, kind, &written) == used ? used : 0;
}
