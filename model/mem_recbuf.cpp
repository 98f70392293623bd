// The keyed record buffer: capacity (dword), write offset (dword), then the
// records {size word = data length + 9, key dword, value word, data, one
// spare byte}, ended by a zero word.
#include <cstring>

#include "model/memory.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr DWORD kFirstRecord = 8;
// Size word 2, key 4, value 2 and the spare byte 1 make 9.
constexpr DWORD kRecordOverhead = 9;
constexpr DWORD kMaxBuffer = 65535;

HGLOBAL HandleOf(LPBYTE buf) {
  FARADDR at = FarAddrFromPtr(buf);
  return at ? LOWORD(GlobalHandle(SELECTOROF(at))) : 0;
}

DWORD Capacity(LPBYTE buf) { return tarn::get32(buf); }
DWORD WriteOffset(LPBYTE buf) { return tarn::get32(buf + 4); }

}  // namespace

LPBYTE MemRecBufCreate(LONG initialSize) {
  DWORD size = initialSize <= 0 ? 100 : static_cast<DWORD>(initialSize);
  // The minimum of 10 bytes holds the two header dwords and the closing zero word.
  size = size < kFirstRecord + 2 ? kFirstRecord + 2 : size;
  HGLOBAL h = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!h) return nullptr;
  auto* buf = static_cast<LPBYTE>(GlobalLock(h));
  // The real block size is stored, which may be more than was asked for.
  tarn::put32(buf, GlobalSize(h));
  MemRecBufReset(buf);
  return buf;
}

BOOL MemRecBufAppend(LPBYTE& buf, DWORD key, WORD value, LPCVOID data, WORD n) {
  // Empty data adds no record, yet counts as success.
  if (n == 0) return TRUE;
  DWORD used = WriteOffset(buf);
  // With used 8 and n 5, need is 23. The record ends at 22 and the closing word takes bytes 22 and
  // 23, so a capacity of 24 is just enough and 23 makes the buffer grow.
  DWORD need = used + n + kRecordOverhead + 1;
  if (need >= Capacity(buf)) {
    // Leaves room for ten more records of this size, so that a run of appends does not reallocate
    // each time.
    DWORD grown = need + 10 * (n + kRecordOverhead);
    if (grown > kMaxBuffer) return FALSE;
    HGLOBAL h = HandleOf(buf);
    GlobalUnlock(h);
    HGLOBAL nh = MemGlobalReAlloc(h, grown, GMEM_MOVEABLE | GMEM_ZEROINIT);
    // Growing may move the block, so the caller's pointer is updated through the reference. On
    // failure the old block is locked again and its records stay usable.
    buf = static_cast<LPBYTE>(GlobalLock(nh ? nh : h));
    if (!nh) return FALSE;
    tarn::put32(buf, GlobalSize(nh));
  }
  BYTE* rec = buf + used;
  tarn::put16(rec, static_cast<WORD>(n + kRecordOverhead));
  tarn::put32(rec + 2, key);
  tarn::put16(rec + 6, value);
  std::memcpy(rec + 8, data, n);
  used += n + kRecordOverhead;
  tarn::put32(buf + 4, used);
  tarn::put16(buf + used, 0);
  return TRUE;
}

// The first record with the key wins. Passing sorted requires keys appended in ascending order, as
// the search then stops at the first larger key. The returned pointer lies inside the buffer and
// may go stale when an append grows it.
LPBYTE MemRecBufFind(LPBYTE buf, DWORD key, WORD* value, BOOL sorted) {
  DWORD end = WriteOffset(buf);
  for (DWORD at = kFirstRecord; at + 8 <= end;) {
    WORD size = tarn::get16(buf + at);
    // Stops at the closing zero word; a zero size would also keep the loop in place.
    if (size < kRecordOverhead) break;
    DWORD k = tarn::get32(buf + at + 2);
    if (k == key) {
      if (value) *value = tarn::get16(buf + at + 6);
      return buf + at + 8;
    }
    if (sorted && k > key) break;
    at += size;
  }
  return nullptr;
}

// Only the write offset and the closing word are reset; the capacity stays, so the block is
// reused.
void MemRecBufReset(LPBYTE buf) {
  tarn::put32(buf + 4, kFirstRecord);
  tarn::put16(buf + kFirstRecord, 0);
}

void MemRecBufFree(LPBYTE buf) {
  if (!buf) return;
  HGLOBAL h = HandleOf(buf);
  GlobalUnlock(h);
  GlobalFree(h);
}
