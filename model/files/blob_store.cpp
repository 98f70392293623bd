/*
 * Keeps reference-counted entries, each with a type, an optional name and optional data, in a
 * store segment of an outline. The store holds hash chains of entries and a list of data records;
 * a record stands for one more segment, which holds either a single large block or a heap shared
 * by small ones. An entry reaches its data through a record handle and a block handle. Calls that
 * take an outline index make that outline current through Scope, and addresses are looked up again
 * from handles after steps that allocate or free. BlobAcquire gives the handle that the other
 * calls need, and BlobRelease gives it back.
 */
#include "model/files/blob_store.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/error_box.h"
#include "model/files/handle_heap.h"
#include "model/files/kit.h"
#include "model/heap_layout.h"
#include "model/kernel_api.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/segments.h"
#include "platform/dcl/crc32.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"

using namespace blob;
using tarn::get16;
using tarn::get32;
using tarn::put16;
using tarn::put32;

namespace {

constexpr UINT kTaskModalExclamation = 0x2030;
// Shared by all outlines; while it is null, Report shows a message box itself.
ResourceErrorReporter reporter = nullptr;
// BlobGetData hands out this address for an entry without data, so that callers can tell "no data"
// from a failure, which is null. It has no handle in front of it, so BlobFreeCopy must recognise
// it and leave it alone.
char emptyData[1] = {0};

// Makes the outline of `index` current for the operation (0: the current
// one) and restores the previous one.
struct Scope {
  WORD saved;
  bool ok;
  // With index 0 and no current outline, ok is false. Callers test ok before they touch the store,
  // and the destructor restores the saved outline either way.
  explicit Scope(WORD index) : saved(OutlCurrentIndex()), ok(index ? OutlMakeCurrent(index) : saved != 0) {}
  ~Scope() { OutlRestoreCurrent(saved); }
};

WORD StoreDesc() {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return 0;
  WORD d = get16(hdr + ohdr::BlobStore);
  BYTE* s = d ? outl::Descriptor(d) : nullptr;
  // A store too small for its chain heads and control block is not one.
  return s && (s[heap::segFlags] & heap::sfInUse) && OutlSegSize(d) >= kControl + 16u ? d : 0;
}

BYTE* StoreBase() {
  WORD d = StoreDesc();
  return d ? OutlSegSelector(d) : nullptr;
}

// Answers the existing store or creates one. The header learns of the new segment only after its
// heap is set up, so a failed attempt leaves the outline without a store rather than with a
// half-made one.
WORD MakeStore() {
  if (WORD d = StoreDesc()) return d;
  WORD d = OutlAllocHeapSeg(kStoreBytes);
  if (!d) return 0;
  if (!OutlSegSelector(d)) {
    OutlHeapSegFree(d);
    return 0;
  }
  OutlSegSetBlobFlag(d, TRUE);
  hheap::Init(d, kControl);
  put16(OutlCurrentHeader() + ohdr::BlobStore, d);
  return d;
}

// An entry is a block of the store that holds the entry's words and its
// name up to a terminating zero; a data-segment record one that holds the
// record's words. A handle of a smaller block (damage) names neither.
BYTE* Entry(WORD h) {
  WORD d = StoreDesc();
  BYTE* p = d && h ? hheap::Ptr(d, h) : nullptr;
  DWORD n = p ? hheap::Size(d, h) : 0;
  // The size test comes first because n - eName is unsigned and would wrap for a smaller block.
  // The search for the zero stays inside the block, which lets callers treat the name as a C
  // string.
  return n > static_cast<DWORD>(eName) && std::memchr(p + eName, 0, n - eName) ? p : nullptr;
}

BYTE* Record(WORD r) {
  WORD d = StoreDesc();
  BYTE* p = d && r ? hheap::Ptr(d, r) : nullptr;
  return p && hheap::Size(d, r) >= kRecordBytes ? p : nullptr;
}

// Imploded data grows at most this much when exploded (a 518-byte match
// takes at least 22 bits), so a stored original size beyond it is damage.
constexpr DWORD kMostExpansion = 189;

// The data block of an entry with data, or null; also null when the
// block's header claims more bytes than the block holds.
BYTE* DataBlock(const BYTE* e) {
  if (!(get16(e + eFlags) & efData)) return nullptr;
  BYTE* r = Record(get16(e + eRecord));
  if (!r) return nullptr;
  WORD desc = get16(r + rDesc);
  BYTE* p = nullptr;
  DWORD room = 0;
  // A record of kind 1 owns its whole segment, so the block starts at the segment's data start and
  // the entry's block handle is not used. Otherwise that handle names a block in the shared heap.
  if (get16(r + rKind) == 1) {
    BYTE* base = OutlSegSelector(desc);
    DWORD size = OutlSegSize(desc);
    if (base && size >= heap::kPlainDataStart) {
      p = base + heap::kPlainDataStart;
      room = size - heap::kPlainDataStart;
    }
  } else {
    p = hheap::Ptr(desc, get16(e + eBlock));
    room = p ? hheap::Size(desc, get16(e + eBlock)) : 0;
  }
  // The room is compared with the header size first; only then may the stored size be read and the
  // subtraction be done without wrapping.
  if (!p || room < kDataHeader || get32(p + dStored) > room - kDataHeader) return nullptr;
  DWORD original = get32(p + dOriginal), stored = get32(p + dStored);
  WORD form = get16(p + dForm);
  // Form 0 is stored as it is, so both sizes must agree; form 1 is imploded. Dividing instead of
  // multiplying avoids overflow: an original size of 1000 gives 1000 / 189 = 5, so 5 stored bytes
  // are accepted and 4 are refused.
  if (form > 1 || (form == 0 && original != stored) || (form == 1 && original / kMostExpansion > stored))
    return nullptr;
  return p;
}

// The list is singly linked, so the predecessor has to be found by walking from the head. The
// caller must have checked that r names a record. The step limit ends the walk when damage has
// made the list a loop.
void UnlinkRecord(WORD r) {
  BYTE* base = StoreBase();
  WORD next = get16(Record(r) + rNext);
  WORD* link = nullptr;
  if (get16(base + sRecordList) == r) {
    put16(base + sRecordList, next);
    return;
  }
  (void)link;
  long steps = 0;
  for (WORD p = get16(base + sRecordList); p && ++steps <= 0x8000;) {
    BYTE* pr = Record(p);
    if (!pr) return;
    if (get16(pr + rNext) == r) {
      put16(pr + rNext, next);
      return;
    }
    p = get16(pr + rNext);
  }
}

// New and newly used records go to the head, which is where Place begins its search for room.
void PushRecord(WORD r) {
  BYTE* base = StoreBase();
  put16(Record(r) + rNext, get16(base + sRecordList));
  put16(StoreBase() + sRecordList, r);
}

// Frees a placed data block {record, block}.
void FreePlaced(WORD rec, WORD block) {
  BYTE* r = Record(rec);
  if (!r) return;
  WORD count = get16(r + rCount);
  WORD desc = get16(r + rDesc);
  WORD kind = get16(r + rKind);
  // The count is the number of blocks in the record's segment. With the last one the whole segment
  // and its record go, so that block needs no freeing of its own. Otherwise a hole is left, and
  // the cleared flag makes BlobPrepareSave compact the segment again.
  if (count <= 1) {
    UnlinkRecord(rec);
    hheap::Free(StoreDesc(), rec);
    OutlHeapSegFree(desc);
    return;
  }
  put16(r + rCount, static_cast<WORD>(count - 1));
  put16(r + rFlags, static_cast<WORD>(get16(r + rFlags) & ~rfCompacted));
  if (kind == 0) hheap::Free(desc, block);
}

void FreeData(WORD h) {
  BYTE* e = Entry(h);
  if (!e || !(get16(e + eFlags) & efData)) return;
  // The handles are read out and the entry is cleared before the block is freed, so the entry
  // never names freed memory.
  WORD rec = get16(e + eRecord), block = get16(e + eBlock);
  put16(e + eRecord, 0);
  put16(e + eBlock, 0);
  put16(e + eFlags, static_cast<WORD>(get16(e + eFlags) & ~efData));
  FreePlaced(rec, block);
}

// Places a data block of n bytes; its address through `out`.
bool Place(DWORD n, WORD* rec, WORD* block) {
  WORD store = StoreDesc();
  if (!store) return false;
  // A large block gets a segment to itself. Its block handle is 0, because the record alone is
  // enough to find it.
  if (n >= kOwnSegmentFrom) {
    WORD desc = OutlAllocHeapSeg(n);
    if (!desc) return false;
    WORD r = hheap::Alloc(StoreDesc(), kRecordBytes);
    if (!r) {
      OutlHeapSegFree(desc);
      return false;
    }
    BYTE* p = Record(r);
    put16(p + rKind, 1);
    put16(p + rDesc, desc);
    put16(p + rCount, 1);
    PushRecord(r);
    *rec = r;
    *block = 0;
    return true;
  }
  // A small block goes into the first shared segment whose heap can take it, and that record moves
  // to the head. The next handle is read beforehand, since relinking changes the record's link.
  long steps = 0;
  for (WORD r = get16(StoreBase() + sRecordList); r && ++steps <= 0x8000;) {
    BYTE* p = Record(r);
    if (!p) break;
    WORD next = get16(p + rNext);
    if (get16(p + rKind) == 0) {
      WORD desc = get16(p + rDesc);
      if (WORD b = hheap::Alloc(desc, n)) {
        UnlinkRecord(r);
        PushRecord(r);
        p = Record(r);
        put16(p + rCount, static_cast<WORD>(get16(p + rCount) + 1));
        put16(p + rFlags, static_cast<WORD>(get16(p + rFlags) & ~rfCompacted));
        *rec = r;
        *block = b;
        return true;
      }
    }
    r = next;
  }
  // No shared segment had room, so a new one is made. Its record is linked only once both the
  // block and the record exist, so a failure has just the segment to free. If b is 0, r becomes 0
  // too, and one test covers both.
  WORD desc = OutlAllocHeapSeg(kSharedBytes);
  if (!desc) return false;
  if (!OutlSegSelector(desc)) {
    OutlHeapSegFree(desc);
    return false;
  }
  hheap::Init(desc, static_cast<WORD>(heap::kPlainDataStart));
  WORD b = hheap::Alloc(desc, n);
  WORD r = b ? hheap::Alloc(StoreDesc(), kRecordBytes) : 0;
  if (!r) {
    OutlHeapSegFree(desc);
    return false;
  }
  BYTE* p = Record(r);
  put16(p + rKind, 0);
  put16(p + rDesc, desc);
  put16(p + rCount, 1);
  PushRecord(r);
  *rec = r;
  *block = b;
  return true;
}

BYTE* PlacedAddress(WORD rec, WORD block) {
  BYTE* r = Record(rec);
  if (!r) return nullptr;
  WORD desc = get16(r + rDesc);
  if (get16(r + rKind) == 1) {
    BYTE* base = OutlSegSelector(desc);
    return base ? base + heap::kPlainDataStart : nullptr;
  }
  return hheap::Ptr(desc, block);
}

// Places the block image (header and stored bytes), then lets the entry
// take it and frees what it had.
bool StoreBlock(WORD h, const BYTE* header, const BYTE* stored, DWORD storedSize) {
  // The new block is placed before the old one is freed, so a failure leaves the entry with its
  // former data. If both lie in one shared segment whose count was 1, Place raises it to 2 and
  // FreeData lowers it to 1, which keeps the segment alive.
  WORD rec = 0, block = 0;
  if (!Place(kDataHeader + storedSize, &rec, &block)) return false;
  BYTE* dst = PlacedAddress(rec, block);
  std::memcpy(dst, header, kDataHeader);
  MemHugeCopy(dst + kDataHeader, stored, storedSize);
  FreeData(h);
  // Place and FreeData both work on the store's heap, so the entry's address is taken only after
  // them.
  BYTE* e = Entry(h);
  put16(e + eRecord, rec);
  put16(e + eBlock, block);
  put16(e + eFlags, static_cast<WORD>(get16(e + eFlags) | efData));
  return true;
}

// The memory handle is kept in the first of four extra bytes, and the caller gets the address
// behind them. BlobFreeCopy steps back by the same 4 bytes to find it.
LPVOID HandOut(DWORD n, BYTE** data) {
  HGLOBAL g = MemGlobalAlloc(GMEM_MOVEABLE, n + 4);
  auto* p = g ? static_cast<BYTE*>(GlobalLock(g)) : nullptr;
  if (!p) {
    if (g) GlobalFree(g);
    return nullptr;
  }
  put16(p, g);
  put16(p + 2, 0);
  *data = p + 4;
  return p + 4;
}

void Report(UINT id, LPCSTR name) {
  char format[256] = {}, text[512] = {};
  LoadString(tarn::ProgramInstance(), id, format, sizeof format);
  // The fallback text holds no placeholder once the number is in it, so the second formatting
  // leaves it unchanged.
  if (!format[0]) FmtToBuffer(format, sizeof format, "Error ID %d!", id);
  FmtToBuffer(text, sizeof text, format, name);
  if (reporter) reporter(text);
  else ErrMessageBox(0, kErrResourceText, kTaskModalExclamation, text);
}

// Rotates the 16-bit sum left by one bit and adds the next character. For "AB" that is 65, then
// 130 + 66 = 196, and 196 % 29 = 22. Unnamed entries have a chain of their own.
WORD Hash(const char* name) {
  if (!*name) return kUnnamedHash;
  WORD h = 0;
  for (const char* p = name; *p; ++p) h = static_cast<WORD>(((h << 1) | (h >> 15)) + static_cast<BYTE>(*p));
  return static_cast<WORD>(h % 29);
}

}  // namespace

// Makes spellings of one name equal: "ab/c" becomes "AB\C". Longer names are cut at kMaxName, so
// out needs kMaxName + 1 bytes; a null name counts as empty. The hash is taken from the result, so
// equal names meet in the same chain.
WORD BlobNormaliseName(LPCSTR name, char* out) {
  size_t n = 0;
  if (name)
    for (; name[n] && n < kMaxName; ++n) {
      char c = static_cast<char>(tarn::AnsiUpperChar(static_cast<BYTE>(name[n])));
      out[n] = c == '/' ? '\\' : c;
    }
  out[n] = 0;
  return Hash(out);
}

WORD BlobAcquire(WORD index, LPCSTR name, WORD type) {
  Scope s(index);
  if (!s.ok) return 0;
  char norm[kMaxName + 1];
  WORD hash = BlobNormaliseName(name, norm);
  WORD store = MakeStore();
  if (!store) return 0;
  // A named entry is shared: the same name and type answer the existing handle with one more
  // reference. An unnamed one is new on each call.
  if (norm[0]) {
    long steps = 0;
    for (WORD h = get16(StoreBase() + sChains + 2 * hash); h && ++steps <= 0x8000;) {
      BYTE* e = Entry(h);
      if (!e) break;
      if (get16(e + eType) == type && std::strcmp(reinterpret_cast<char*>(e + eName), norm) == 0) {
        put16(e + eRefs, static_cast<WORD>(get16(e + eRefs) + 1));
        return h;
      }
      h = get16(e + eNext);
    }
  }
  size_t len = std::strlen(norm);
  WORD h = hheap::Alloc(store, static_cast<DWORD>(len + 21));
  if (!h) return 0;
  BYTE* e = Entry(h);
  // The new entry takes over the old chain head before it becomes the head itself, so the rest of
  // the chain stays reachable.
  put16(e + eNext, get16(StoreBase() + sChains + 2 * hash));
  put16(e + eType, type);
  put16(e + eRefs, 1);
  put16(e + eHash, hash);
  std::memcpy(e + eName, norm, len + 1);
  put16(StoreBase() + sChains + 2 * hash, h);
  return h;
}

void BlobAddRef(WORD index, WORD h) {
  Scope s(index);
  if (BYTE* e = s.ok ? Entry(h) : nullptr) put16(e + eRefs, static_cast<WORD>(get16(e + eRefs) + 1));
}

void BlobRelease(WORD index, WORD h) {
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  if (!e) return;
  WORD refs = get16(e + eRefs);
  if (refs > 1) {
    put16(e + eRefs, static_cast<WORD>(refs - 1));
    return;
  }
  // The data go before the entry, which holds the only handles to them.
  FreeData(h);
  e = Entry(h);
  // The limit keeps a damaged hash from indexing beyond the chain heads.
  WORD hash = std::min<WORD>(get16(e + eHash), kUnnamedHash);
  WORD next = get16(e + eNext);
  BYTE* base = StoreBase();
  if (get16(base + sChains + 2 * hash) == h) {
    put16(base + sChains + 2 * hash, next);
  } else {
    long steps = 0;
    for (WORD p = get16(base + sChains + 2 * hash); p && ++steps <= 0x8000;) {
      BYTE* pe = Entry(p);
      if (!pe) break;
      if (get16(pe + eNext) == h) {
        put16(pe + eNext, next);
        break;
      }
      p = get16(pe + eNext);
    }
  }
  hheap::Free(StoreDesc(), h);
}

BOOL BlobSetData(WORD index, WORD h, LPCVOID data, DWORD n, BOOL pack) {
  Scope s(index);
  if (!s.ok || !Entry(h)) return FALSE;
  // No bytes means no data: the old block is freed and the entry stays.
  if (n == 0) {
    FreeData(h);
    return TRUE;
  }
  std::vector<BYTE> packed;
  const BYTE* stored = static_cast<const BYTE*>(data);
  DWORD storedSize = n;
  WORD form = 0;
  if (pack) {
    // The buffer leaves room for data that grow when imploded: 1000 bytes get 1000 + 100 + 2048 =
    // 3148.
    packed.resize(n + n / 10 + 2048);
    DWORD m = KitImplodeMemory(packed.data(), static_cast<DWORD>(packed.size()), data, n);
    // The imploded form is kept only when it is smaller. A result of 0, or one as long as the
    // input, leaves the data stored as they are with form 0.
    if (m && m < n) {
      stored = packed.data();
      storedSize = m;
      form = 1;
    }
  }
  // The file stamp and check sum start as 0; LoadFromFile fills them in afterwards.
  BYTE header[kDataHeader] = {};
  put32(header + dOriginal, n);
  put32(header + dStored, storedSize);
  put16(header + dForm, form);
  return StoreBlock(h, header, stored, storedSize);
}

// Takes a block in the layout BlobGetImage gives, header first, and stores it without packing it
// anew. The stored size in the header must account for exactly the bytes that follow.
BOOL BlobSetImage(WORD index, WORD h, LPCVOID image, DWORD n) {
  Scope s(index);
  if (!s.ok || !Entry(h) || n < kDataHeader) return FALSE;
  auto* p = static_cast<const BYTE*>(image);
  if (get32(p + dStored) != n - kDataHeader || get16(p + dForm) > 1) return FALSE;
  if (n == kDataHeader) return TRUE;
  return StoreBlock(h, p, p + kDataHeader, n - kDataHeader);
}

LPVOID BlobGetData(WORD index, WORD h, DWORD* size) {
  *size = 0;
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  if (!e) return nullptr;
  BYTE* b = DataBlock(e);
  if (!b) return emptyData;
  DWORD original = get32(b + dOriginal), stored = get32(b + dStored);
  BYTE* out = nullptr;
  LPVOID copy = HandOut(original, &out);
  if (!copy) return nullptr;
  // HandOut has allocated memory, so the block's address is looked up again.
  b = DataBlock(Entry(h));
  if (get16(b + dForm) == 1) {
    // Exploding must give exactly the original size; otherwise the copy is freed and the caller
    // gets null with size 0.
    if (original && KitExplodeMemory(out, original, b + kDataHeader, stored) != original) {
      BlobFreeCopy(copy);
      return nullptr;
    }
  } else {
    if (stored != original) {
      BlobFreeCopy(copy);
      return nullptr;
    }
    MemHugeCopy(out, b + kDataHeader, original);
  }
  *size = original;
  return copy;
}

// Answers header and stored bytes, still imploded if they were. Unlike BlobGetData it answers null
// for an entry without data.
LPVOID BlobGetImage(WORD index, WORD h, DWORD* size) {
  *size = 0;
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  BYTE* b = e ? DataBlock(e) : nullptr;
  if (!b) return nullptr;
  DWORD n = get32(b + dStored) + kDataHeader;
  BYTE* out = nullptr;
  LPVOID copy = HandOut(n, &out);
  if (!copy) return nullptr;
  MemHugeCopy(out, DataBlock(Entry(h)), n);
  *size = n;
  return copy;
}

void BlobFreeCopy(LPVOID copy) {
  if (!copy || copy == emptyData) return;
  HGLOBAL g = get16(static_cast<BYTE*>(copy) - 4);
  GlobalUnlock(g);
  GlobalFree(g);
}

// Answers the size of the data before imploding, not a handle; 0 when there are none.
DWORD BlobGetDataHandle(WORD index, WORD h) {
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  BYTE* b = e ? DataBlock(e) : nullptr;
  return b ? get32(b + dOriginal) : 0;
}

// The value lives in the entry, not in the data block, so it outlasts a change of the data.
BOOL BlobSetLong(WORD index, WORD h, DWORD value) {
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  if (!e) return FALSE;
  put32(e + eUser, value);
  return TRUE;
}

DWORD BlobGetLong(WORD index, WORD h) {
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  return e ? get32(e + eUser) : 0;
}

BOOL BlobSetFlag(WORD index, WORD h, BOOL on) {
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  if (!e) return FALSE;
  WORD f = get16(e + eFlags);
  // The user bit shares its word with efData; changing any other bit could cut the entry off from
  // its data.
  put16(e + eFlags, static_cast<WORD>(on ? f | efUser : f & ~efUser));
  return TRUE;
}

BOOL BlobGetUserFlag(WORD index, WORD h) {
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  return e && (get16(e + eFlags) & efUser);
}

BOOL BlobGetType(WORD index, WORD h, WORD* type) {
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  if (!e) return FALSE;
  *type = get16(e + eType);
  return TRUE;
}

BOOL BlobGetInfo(WORD index, WORD h, WORD* type, DWORD* user, BOOL* named) {
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  if (!e) return FALSE;
  *type = get16(e + eType);
  *user = get32(e + eUser);
  *named = e[eName] != 0;
  return TRUE;
}

WORD BlobGetRefs(WORD index, WORD h) {
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  return e ? get16(e + eRefs) : 0;
}

void BlobEnum(WORD index, BlobEnumProc proc) {
  Scope s(index);
  if (!s.ok || !StoreBase()) return;
  WORD at = OutlCurrentIndex();
  for (int c = 0; c < kChains; ++c) {
    // The handles of a chain are collected before proc is called, so proc may release entries
    // without breaking the walk; those that are gone are skipped. A FALSE from proc ends the whole
    // enumeration.
    std::vector<WORD> chain;
    for (WORD h = get16(StoreBase() + sChains + 2 * c); h && chain.size() < 0x8000;) {
      BYTE* e = Entry(h);
      if (!e) break;
      chain.push_back(h);
      h = get16(e + eNext);
    }
    for (WORD h : chain) {
      WORD type = 0;
      if (BYTE* e = Entry(h)) type = get16(e + eType);
      else continue;
      if (!proc(at, h, type)) return;
    }
  }
}

WORD BlobCopyToOutline(WORD target, WORD source, WORD h) {
  Scope s(source);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  if (!e) return 0;
  WORD srcIndex = OutlCurrentIndex();
  std::string name = reinterpret_cast<char*>(e + eName);
  WORD type = get16(e + eType);
  DWORD user = get32(e + eUser);
  std::vector<BYTE> image;
  // The image is copied out before BlobAcquire allocates in the target, which may be the same
  // outline.
  if (BYTE* b = DataBlock(e)) image.assign(b, b + kDataHeader + get32(b + dStored));
  WORD t = BlobAcquire(target, name.c_str(), type);
  // A named entry takes only its name and type along; its data can be read from its file. An
  // unnamed one goes on to receive the image and the user value.
  if (!t || !name.empty() || image.empty()) return t;
  if (BlobGetRefs(target, t) == 1) {
    if (!BlobSetImage(target, t, image.data(), static_cast<DWORD>(image.size()))) {
      BlobRelease(target, t);
      return 0;
    }
    BlobSetLong(target, t, user);
  }
  OutlMakeCurrent(srcIndex);
  return t;
}

namespace {

// The named entry's file read into it (unchanged files are not stored
// again); failures are reported only when asked.
BOOL LoadFromFile(WORD index, WORD h, bool report) {
  Scope s(index);
  BYTE* e = s.ok ? Entry(h) : nullptr;
  if (!e || !e[eName]) return FALSE;
  std::string name = reinterpret_cast<char*>(e + eName);
  auto say = [report](UINT id, LPCSTR what) {
    if (report) Report(id, what);
  };
  OFSTRUCT of;
  HFILE f = OpenFile(name.c_str(), &of, OF_READ | OF_SHARE_DENY_NONE);
  if (f == HFILE_ERROR) {
    say(kErrOpenResource, name.c_str());
    return FALSE;
  }
  WORD date = 0, time = 0;
  LONG size = _llseek(f, 0, FILE_END);
  bool ok = size >= 0 && _llseek(f, 0, FILE_BEGIN) == 0 && tarn::GetFileDosDateTime(f, date, time);
  std::vector<BYTE> bytes;
  if (ok) {
    try {
      bytes.resize(static_cast<size_t>(size));
    } catch (...) {
      _lclose(f);
      say(kErrNoResourceMemory, name.c_str());
      return FALSE;
    }
    ok = MemHugeRead(f, bytes.data(), static_cast<DWORD>(size)) == size;
  }
  _lclose(f);
  if (!ok) {
    say(kErrReadResource, name.c_str());
    return FALSE;
  }
  // The date fills the high word and the time the low one: date 0x1234 and time 0x5678 give
  // 0x12345678.
  DWORD stamp = static_cast<DWORD>(date) << 16 | time;
  DWORD crc = Crc32(bytes.data(), bytes.size());
  // Size, stamp and check sum must all match for the stored data to stay. The check sum is why the
  // file is read in full even when it has not changed.
  if (BYTE* b = DataBlock(Entry(h)))
    if (get32(b + dOriginal) == static_cast<DWORD>(size) && get32(b + dTime) == stamp && get32(b + dCrc) == crc)
      return TRUE;
  if (!size) {
    FreeData(h);
    return TRUE;
  }
  // Index 0 means the current outline, which Scope has already set. BlobSetData writes a header
  // with an empty stamp, so stamp and check sum must be put in after it.
  if (!BlobSetData(0, h, bytes.data(), static_cast<DWORD>(size), TRUE)) {
    say(kErrNoResourceMemory, name.c_str());
    return FALSE;
  }
  BYTE* b = DataBlock(Entry(h));
  put32(b + dTime, stamp);
  put32(b + dCrc, crc);
  return TRUE;
}

}  // namespace

BOOL BlobRefreshFromFile(WORD index, WORD h) { return LoadFromFile(index, h, true); }

BOOL BlobLoadObjectFile(WORD index, WORD h) { return LoadFromFile(index, h, false); }

void BlobPrepareSave(WORD index) {
  Scope s(index);
  WORD store = s.ok ? StoreDesc() : 0;
  if (!store || !StoreBase()) return;
  // Handles are 2-byte slots of one segment: a longer list loops (damage).
  long steps = 0;
  for (WORD r = get16(StoreBase() + sRecordList); r && ++steps <= 0x8000;) {
    BYTE* p = Record(r);
    if (!p) break;
    // Place and FreePlaced clear the flag, so a segment untouched since its last compaction is
    // skipped. The store has no such flag and is compacted on each call.
    if (get16(p + rKind) == 0 && !(get16(p + rFlags) & rfCompacted)) {
      WORD desc = get16(p + rDesc);
      hheap::Compact(desc);
      p = Record(r);
      put16(p + rFlags, static_cast<WORD>(get16(p + rFlags) | rfCompacted));
    }
    r = get16(Record(r) + rNext);
  }
  hheap::Compact(store);
}

// Checks the current outline's store from the bottom up: the store's heap, then the records and
// their segments, then the entries that rely on both. No store at all is sound. The reason is
// written only on failure.
BOOL BlobStoreCheck(std::string* why) {
  BYTE* hdr = OutlCurrentHeader();
  WORD d = hdr ? get16(hdr + ohdr::BlobStore) : 0;
  if (!d) return TRUE;
  auto fail = [&](const std::string& what) {
    *why = "the blob store " + what;
    return FALSE;
  };
  auto plainSegment = [](WORD desc) {
    BYTE* s = outl::Descriptor(desc);
    return s && (s[heap::segFlags] & heap::sfInUse) && !(s[heap::sdKind] & heap::skItemHeap);
  };
  if (!StoreDesc() || !plainSegment(d)) return fail("is no store");
  const char* what = nullptr;
  if (!hheap::Check(d, &what)) return fail(what);
  // The sets end the walks without a step limit, since a handle met twice is an error. The store's
  // own segment is entered at the start, so no record can claim it.
  std::set<WORD> records, segments{d};
  for (WORD r = get16(StoreBase() + sRecordList); r;) {
    BYTE* p = Record(r);
    if (!p) return fail("names a data record that is none");
    if (!records.insert(r).second) return fail("has a loop in its data records");
    WORD desc = get16(p + rDesc), kind = get16(p + rKind);
    if (!plainSegment(desc) || !segments.insert(desc).second) return fail("has a data record without a segment of its own");
    if (kind == 0) {
      if (!hheap::Check(desc, &what)) return fail(std::string("data segment ") + what);
    } else if (kind != 1 || OutlSegSize(desc) < heap::kPlainDataStart + kDataHeader) {
      return fail("has a data record of an unknown kind");
    }
    r = get16(Record(r) + rNext);
  }
  std::set<WORD> entries;
  for (WORD c = 0; c < kChains; ++c) {
    for (WORD h = get16(StoreBase() + sChains + 2 * c); h;) {
      BYTE* e = Entry(h);
      if (!e) return fail("names an entry that is none");
      if (!entries.insert(h).second) return fail("has a loop in its entries");
      // BlobRelease unlinks through the hash kept in the entry; with a wrong one the freed entry
      // would stay linked in this chain.
      if (get16(e + eHash) != c) return fail("has an entry in another entry's chain");
      if (get16(e + eFlags) & efData) {
        // The record must be one met in the list above, because only those have had their segments
        // checked.
        if (!records.count(get16(e + eRecord)) || !DataBlock(e)) return fail("has an entry whose data are lost");
      }
      h = get16(Entry(h) + eNext);
    }
  }
  return TRUE;
}

// Answers the previous reporter so that the caller can put it back; null returns to the message
// box.
ResourceErrorReporter ItemSetResourceErrorReporter(ResourceErrorReporter r) {
  ResourceErrorReporter old = reporter;
  reporter = r;
  return old;
}

BOOL ItemPicturesSavePrep(WORD index) {
  Scope s(index);
  if (!s.ok || !StoreBase()) return TRUE;
  long steps = 0;
  // Stops before the unnamed chain, whose entries have no file to be read from again. The named
  // entries keep their handles, references and user values and lose only their data.
  for (int c = 0; c < kUnnamedHash; ++c)
    for (WORD h = get16(StoreBase() + sChains + 2 * c); h && ++steps <= 0x8000;) {
      BYTE* e = Entry(h);
      if (!e) break;
      WORD next = get16(e + eNext);
      FreeData(h);
      h = next;
    }
  return TRUE;
}
