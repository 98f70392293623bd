#include "model/string_handles.h"

#include <cstring>

#include "model/run_state.h"
#include "model/heap_layout.h"
#include "model/kernel_api.h"
#include "model/mem_heap.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/segments.h"

using namespace hstr;

namespace {

constexpr WORD kReserve = 40;
constexpr WORD kInitialSize = 168;
constexpr DWORD kSlack = 10;
constexpr int kAttempts = 32;

WORD segs[kHstrSegments];  // sub-heap selectors (entries 0..11: the detached ones)
WORD emptyRefs = 0;
WORD counter = 0;
BOOL lastCreateFailed = FALSE;
char emptyText[1] = {0};

bool Attached() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr && (hdr[ohdr::Flags] & ohdr::fStringsAttached);
}

int SegNo(HSTRING h) { return static_cast<int>(h >> 16); }
HLOCAL Local(HSTRING h) { return static_cast<HLOCAL>(h & 0xFFFF); }
bool Valid(HSTRING h) { return h && !(h & 1) && SegNo(h) < kHstrSegments && Local(h); }

void MakeSegments(int from, int to) {
  for (int i = from; i < to; ++i) {
    if (segs[i]) MemHeapDestroy(segs[i]);
    segs[i] = MemHeapCreate(kReserve, kInitialSize);
  }
}

void EnsureDetached() {
  for (int i = 0; i < kHstrAppSegments; ++i)
    if (!segs[i]) segs[i] = MemHeapCreate(kReserve, kInitialSize);
}

// The string's block header, locked (null when it cannot be had).
BYTE* LockBlock(HSTRING h, UINT* seg) {
  if (!Valid(h)) return nullptr;
  *seg = HstrSegment(SegNo(h));
  if (!*seg) return nullptr;
  auto* b = static_cast<BYTE*>(LocalLockIn(*seg, Local(h)));
  if (b && LocalSizeIn(*seg, Local(h)) < kHeaderBytes) {
    LocalUnlockIn(*seg, Local(h));
    return nullptr;
  }
  return b;
}

struct Block {
  UINT seg = 0;
  HLOCAL local = 0;
  BYTE* p = nullptr;
  explicit Block(HSTRING h) : local(Local(h)), p(LockBlock(h, &seg)) {}
  ~Block() {
    if (p) LocalUnlockIn(seg, local);
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
};

void FreeApart(BYTE* b) {
  if (WORD sel = tarn::get16(b + Apart)) {
    GlobalFree(LOWORD(GlobalHandle(sel)));
    tarn::put16(b + Apart, 0);
  }
}

DWORD BlockBytes(UINT seg, HLOCAL local, const BYTE* b) {
  WORD sel = tarn::get16(b + Apart);
  return sel ? GlobalSize(LOWORD(GlobalHandle(sel))) + kHeaderBytes : LocalSizeIn(seg, local);
}

// Resizes the block to s bytes; the bytes move between the segment and a
// global block as the size demands. false leaves everything as it was.
bool Resize(UINT seg, HLOCAL local, DWORD s, DWORD cur) {
  auto* b = static_cast<BYTE*>(LocalLockIn(seg, local));
  WORD sel = tarn::get16(b + Apart);
  LocalUnlockIn(seg, local);
  if (s < kHstrApartFrom) {
    HLOCAL n = LocalReAllocIn(seg, local, static_cast<UINT>(s), LMEM_MOVEABLE | LMEM_ZEROINIT);
    if (n) {
      if (sel) {
        auto* nb = static_cast<BYTE*>(LocalLockIn(seg, local));
        HGLOBAL g = LOWORD(GlobalHandle(sel));
        std::memcpy(nb + kHeaderBytes, GlobalLock(g), s - kHeaderBytes);
        GlobalUnlock(g);
        FreeApart(nb);
        LocalUnlockIn(seg, local);
      }
      return true;
    }
  }
  if (!Attached()) return false;
  if (sel) {
    HGLOBAL g = LOWORD(GlobalHandle(sel));
    if (!MemGlobalReAlloc(g, s - kHeaderBytes, GMEM_MOVEABLE | GMEM_ZEROINIT)) return false;
  } else {
    HGLOBAL g = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, s - kHeaderBytes);
    if (!g) return false;
    auto* from = static_cast<BYTE*>(LocalLockIn(seg, local));
    std::memcpy(GlobalLock(g), from + kHeaderBytes, std::min(cur, s) - kHeaderBytes);
    GlobalUnlock(g);
    tarn::put16(from + Apart, static_cast<WORD>(FarSelectorOf(g)));
    LocalUnlockIn(seg, local);
    LocalReAllocIn(seg, local, kHeaderBytes, LMEM_MOVEABLE);
  }
  return true;
}

}  // namespace

UINT HstrSegment(int i) {
  if (i < 0 || i >= kHstrSegments) return 0;
  if (i < kHstrAppSegments && Attached()) {
    WORD desc = tarn::get16(OutlCurrentHeader() + ohdr::StringSegments + 2 * i);
    if (!desc || !OutlSegSelector(desc)) return 0;
    return tarn::get16(OutlCurrentHeader() + desc + heap::segHandle);
  }
  return segs[i];
}

BOOL HstrIsConstant(HSTRING h) { return Attached() && (h == 0 || SegNo(h) < kHstrAppSegments); }

HSTRING HstrCreate(DWORD n) {
  if (n == 0) n = 10;
  DWORD s = n + kHeaderBytes;
  bool attached = Attached();
  int lo = attached ? kHstrAppSegments : 0;
  int count = attached ? kHstrSegments - kHstrAppSegments : kHstrAppSegments;
  if (!attached) EnsureDetached();
  lastCreateFailed = FALSE;
  for (int attempt = 0; attempt < kAttempts && s <= 0xFFFFFFF0u; ++attempt) {
    int i = lo + counter % count;
    ++counter;
    UINT seg = HstrSegment(i);
    if (!seg) continue;
    HLOCAL local = 0;
    if (s < kHstrApartFrom) {
      local = LocalAllocIn(seg, LMEM_MOVEABLE | LMEM_ZEROINIT, static_cast<UINT>(s));
      if (!local) continue;
    } else {
      if (!attached) continue;
      HGLOBAL g = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, s - kHeaderBytes);
      if (!g) continue;
      local = LocalAllocIn(seg, LMEM_MOVEABLE | LMEM_ZEROINIT, kHeaderBytes);
      if (!local) {
        GlobalFree(g);
        continue;
      }
      auto* b = static_cast<BYTE*>(LocalLockIn(seg, local));
      tarn::put16(b + Apart, static_cast<WORD>(FarSelectorOf(g)));
      LocalUnlockIn(seg, local);
    }
    auto* b = static_cast<BYTE*>(LocalLockIn(seg, local));
    tarn::put32(b + Length, n);
    tarn::put16(b + RefCount, 0);
    LocalUnlockIn(seg, local);
    return (static_cast<DWORD>(i) << 16) | local;
  }
  lastCreateFailed = TRUE;
  return 0;
}

BOOL HstrCreateFailed() { return lastCreateFailed; }

void HstrAddRef(HSTRING h) {
  if (h == 0) {
    if (!Attached()) ++emptyRefs;
    return;
  }
  if (HstrIsConstant(h)) return;
  Block b(h);
  if (b.p) tarn::put16(b.p + RefCount, static_cast<WORD>(tarn::get16(b.p + RefCount) + 1));
}

HSTRING HstrRelease(HSTRING h) {
  if (h == 0) {
    if (!Attached() && emptyRefs) --emptyRefs;
    return 0;
  }
  if (HstrIsConstant(h)) return h;
  UINT seg = 0;
  BYTE* p = LockBlock(h, &seg);
  if (!p) return 0;
  WORD refs = tarn::get16(p + RefCount);
  if (refs > 1) {
    tarn::put16(p + RefCount, static_cast<WORD>(refs - 1));
    LocalUnlockIn(seg, Local(h));
    return h;
  }
  FreeApart(p);
  LocalUnlockIn(seg, Local(h));
  LocalFreeIn(seg, Local(h));
  return 0;
}

LONG HSGetRef(HSTRING h) {
  if (HstrIsConstant(h)) return -1;
  if (h == 0) return emptyRefs;
  Block b(h);
  return b.p ? tarn::get16(b.p + RefCount) : 0;
}

DWORD HstrGetLength(HSTRING h) {
  if (h == 0) return 1;
  Block b(h);
  return b.p ? tarn::get32(b.p + Length) : 0;
}

LPSTR HstrLock(HSTRING h, DWORD* length) {
  *length = h == 0 ? 1 : 0;
  if (h == 0 || !Valid(h)) return emptyText;
  UINT seg = 0;
  BYTE* p = LockBlock(h, &seg);
  if (!p) return nullptr;
  *length = tarn::get32(p + Length);
  LPSTR bytes = reinterpret_cast<LPSTR>(p + kHeaderBytes);
  if (WORD sel = tarn::get16(p + Apart)) bytes = static_cast<LPSTR>(GlobalLock(LOWORD(GlobalHandle(sel))));
  if (HstrIsConstant(h) && RunState.running) {
    if (WORD sel = tarn::get16(p + Apart)) GlobalUnlock(LOWORD(GlobalHandle(sel)));
    LocalUnlockIn(seg, Local(h));
  }
  return bytes;
}

void HstrUnlock(HSTRING h) {
  if (h == 0 || !Valid(h)) return;
  if (HstrIsConstant(h) && RunState.running) return;
  UINT seg = HstrSegment(SegNo(h));
  if (!seg) return;
  auto* p = static_cast<BYTE*>(LocalLockIn(seg, Local(h)));
  if (!p) return;
  if (WORD sel = tarn::get16(p + Apart)) GlobalUnlock(LOWORD(GlobalHandle(sel)));
  LocalUnlockIn(seg, Local(h));  // the lock just taken
  LocalUnlockIn(seg, Local(h));  // the caller's
}

BOOL HstrSetLength(HSTRING h, DWORD n) {
  if (!Valid(h) || HstrIsConstant(h) || n > 0xFFFFFFF0u - kHeaderBytes) return FALSE;
  UINT seg = 0;
  BYTE* p = LockBlock(h, &seg);
  if (!p) return FALSE;
  DWORD need = n + kHeaderBytes, cur = BlockBytes(seg, Local(h), p);
  LocalUnlockIn(seg, Local(h));
  if (need > cur || need + kSlack < cur) {
    if (!Resize(seg, Local(h), need, cur)) return FALSE;
  }
  p = static_cast<BYTE*>(LocalLockIn(seg, Local(h)));
  tarn::put32(p + Length, n);
  LocalUnlockIn(seg, Local(h));
  return TRUE;
}

BOOL HstrAppendText(HSTRING h, LPCVOID tail, DWORD n) {
  if (!Valid(h) || HstrIsConstant(h)) return FALSE;
  UINT seg = 0;
  BYTE* p = LockBlock(h, &seg);
  if (!p) return FALSE;
  DWORD length = tarn::get32(p + Length);  // the terminator counted
  DWORD cur = BlockBytes(seg, Local(h), p);
  LocalUnlockIn(seg, Local(h));
  if (length == 0 || n > 0xFFFFFFF0u - kHeaderBytes - length) return FALSE;
  DWORD total = length + n, need = total + kHeaderBytes;
  if (need > cur) {
    // Half as much again: a run of appends moves the bytes a few times,
    // not at every append.
    DWORD room = need <= 0xFFFFFFF0u - need / 2 ? need + need / 2 : need;
    if (!Resize(seg, Local(h), room, cur) && !Resize(seg, Local(h), need, cur)) return FALSE;
  }
  p = static_cast<BYTE*>(LocalLockIn(seg, Local(h)));
  if (!p) return FALSE;
  BYTE* text = p + kHeaderBytes;
  HGLOBAL apart = 0;
  if (WORD sel = tarn::get16(p + Apart)) text = static_cast<BYTE*>(GlobalLock(apart = LOWORD(GlobalHandle(sel))));
  if (!text) {
    LocalUnlockIn(seg, Local(h));
    return FALSE;
  }
  tarn::put32(p + Length, total);
  std::memmove(text + length - 1, tail, n);
  text[total - 1] = 0;
  if (apart) GlobalUnlock(apart);
  LocalUnlockIn(seg, Local(h));
  return TRUE;
}

BOOL HstrAssign(HSTRING h, LPCVOID source, DWORD n) {
  if (!HstrSetLength(h, n)) return FALSE;
  DWORD len = 0;
  LPSTR dst = HstrLock(h, &len);
  if (!dst) return FALSE;
  MemHugeCopy(dst, source, n);
  HstrUnlock(h);
  return TRUE;
}

BOOL HstrWriteUnshared(HSTRING h, LPCVOID bytes, DWORD n) {
  if (!Valid(h) || HstrIsConstant(h) || n >= 0xFFFFFFF0u - kHeaderBytes) return FALSE;
  UINT seg = HstrSegment(SegNo(h));
  UINT cur = 0;
  // Most rows fit the block the last row left: one heap look-up does it
  // (nothing allocates before the bytes are written).
  BYTE* p = seg ? static_cast<BYTE*>(LocalPeekIn(seg, Local(h), &cur)) : nullptr;
  if (!p) return FALSE;
  bool own = cur >= kHeaderBytes && tarn::get16(p + RefCount) == 1;
  if (own && !tarn::get16(p + Apart)) {
    DWORD need = n + 1 + kHeaderBytes;
    if (need <= cur && need + kSlack >= cur) {
      std::memcpy(p + kHeaderBytes, bytes, n);
      p[kHeaderBytes + n] = 0;
      tarn::put32(p + Length, n + 1);
      return TRUE;
    }
  }
  if (!own || !HstrSetLength(h, n + 1)) return FALSE;
  DWORD length = 0;
  LPSTR dst = HstrLock(h, &length);
  if (!dst) return FALSE;
  MemHugeCopy(dst, bytes, n);
  dst[n] = 0;
  HstrUnlock(h);
  return TRUE;
}

void HstrInitSegments() { MakeSegments(kHstrAppSegments, kHstrSegments); }

void HstrFreeSegments() {
  if (BYTE* hdr = OutlCurrentHeader()) {
    for (int i = 0; i < kHstrAppSegments; ++i) {
      WORD desc = tarn::get16(OutlCurrentHeader() + ohdr::StringSegments + 2 * i);
      if (desc) OutlHeapSegFree(desc);
      tarn::put16(OutlCurrentHeader() + ohdr::StringSegments + 2 * i, 0);
    }
    (void)hdr;
  }
  MakeSegments(kHstrAppSegments, kHstrSegments);
  MakeSegments(0, kHstrAppSegments);
}

void HstrFlush() { MakeSegments(kHstrAppSegments, kHstrSegments); }

BOOL HstrAttachSegments() {
  if (!OutlCurrentHeader()) return FALSE;
  EnsureDetached();
  WORD made[kHstrAppSegments] = {};
  for (int i = 0; i < kHstrAppSegments; ++i) {
    HGLOBAL g = LOWORD(GlobalHandle(segs[i]));
    DWORD size = GlobalSize(g);
    WORD desc = size > heap::kPlainDataStart ? OutlAllocHeapSeg(size - heap::kPlainDataStart) : 0;
    BYTE* base = desc ? OutlSegSelector(desc) : nullptr;
    if (!base) {
      for (int k = 0; k < i; ++k) OutlHeapSegFree(made[k]);
      return FALSE;
    }
    std::memcpy(base, GlobalLock(g), size);
    GlobalUnlock(g);
    tarn::put16(base + heap::shDescriptor, desc);
    tarn::put16(base + heap::shOwner, OutlCurrentIndex());
    OutlSegSetStringsFlag(desc, TRUE);
    made[i] = desc;
  }
  BYTE* hdr = OutlCurrentHeader();
  for (int i = 0; i < kHstrAppSegments; ++i) tarn::put16(hdr + ohdr::StringSegments + 2 * i, made[i]);
  hdr[ohdr::Flags] |= ohdr::fStringsAttached;
  return TRUE;
}
