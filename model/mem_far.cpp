// The far allocator. Blocks under 20000 bytes live in sub-heaps (reserve
// 16, first size 128) tried in most-recently-used order; larger blocks are
// global blocks of their own. Each block is preceded by the header word
// 0xB400 + sub-heap number (0 for a block of its own). Callers keep words,
// dwords and pointers in their blocks, so the data is 8-aligned: a block
// carries up to 8 bytes in front of the data, the byte before the header
// word telling how many.
#include <algorithm>
#include <cstring>

#include "model/mem_heap.h"
#include "model/memory.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr WORD kHeaderPattern = 0xB400;
constexpr int kMaxSubHeaps = 511;
constexpr WORD kReserve = 16;
constexpr WORD kFirstSize = 128;

struct SubHeap {
  SubHeap* next = nullptr;
  WORD count = 0;
  WORD number = 0;
  WORD segment = 0;
  WORD full = 0;
};

SubHeap* table[kMaxSubHeaps + 1];
SubHeap* mru = nullptr;

constexpr DWORD kFront = 8;  // room for the alignment, the offset byte and the header word

BYTE* Header(LPVOID p) { return static_cast<BYTE*>(p) - 2; }
WORD Number(LPVOID p) { return tarn::get16(Header(p)) & 0x1FF; }
// Distance from the start of the underlying block to the data.
DWORD Front(LPVOID p) { return static_cast<BYTE*>(p)[-3]; }
BYTE* BlockStart(LPVOID p) { return static_cast<BYTE*>(p) - Front(p); }

LPVOID Finish(BYTE* block, WORD number) {
  uintptr_t at = reinterpret_cast<uintptr_t>(block) + 4;
  at = (at + 7) & ~uintptr_t{7};
  BYTE* data = reinterpret_cast<BYTE*>(at);
  data[-3] = static_cast<BYTE>(data - block);
  tarn::put16(data - 2, static_cast<WORD>(kHeaderPattern + number));
  return data;
}

LPVOID AllocOwnBlock(DWORD size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + kFront);
  if (!h) return nullptr;
  auto* b = static_cast<BYTE*>(GlobalLock(h));
  if (!b) {
    GlobalFree(h);
    return nullptr;
  }
  return Finish(b, 0);
}

HGLOBAL OwnBlockHandle(LPVOID p) {
  FARADDR at = FarAddrFromPtr(BlockStart(p));
  return at ? LOWORD(GlobalHandle(SELECTOROF(at))) : 0;
}

BYTE* AllocIn(SubHeap* s, DWORD size) {
  HLOCAL h = LocalAllocIn(s->segment, LMEM_FIXED | LMEM_ZEROINIT, static_cast<UINT>(size + kFront));
  return h ? static_cast<BYTE*>(LocalLockIn(s->segment, h)) : nullptr;
}

void MoveToFront(SubHeap* s) {
  if (mru == s) return;
  for (SubHeap** link = &mru; *link; link = &(*link)->next)
    if (*link == s) {
      *link = s->next;
      break;
    }
  s->next = mru;
  mru = s;
}

LPVOID AllocFromSubHeaps(DWORD size) {
  for (SubHeap* s = mru; s; s = s->next) {
    if (s->full) continue;
    if (BYTE* b = AllocIn(s, size)) {
      MoveToFront(s);
      ++s->count;
      return Finish(b, s->number);
    }
    s->full = 1;
  }
  int n = 1;
  while (n <= kMaxSubHeaps && table[n]) ++n;
  if (n > kMaxSubHeaps) return nullptr;
  auto* s = new SubHeap;
  s->segment = MemHeapCreate(kReserve, kFirstSize);
  BYTE* b = s->segment ? AllocIn(s, size) : nullptr;
  if (!b) {
    if (s->segment) MemHeapDestroy(s->segment);
    delete s;
    return nullptr;
  }
  s->number = static_cast<WORD>(n);
  s->count = 1;
  s->next = mru;
  mru = s;
  table[n] = s;
  return Finish(b, s->number);
}

void FreeInSubHeap(LPVOID p) {
  SubHeap* s = table[Number(p)];
  if (!s) return;
  BYTE* base = MemHeapBase(s->segment);
  HLOCAL h = LocalHandleIn(s->segment, static_cast<UINT>(BlockStart(p) - base));
  LocalFreeIn(s->segment, h);
  s->full = 0;
  if (s->count) --s->count;
  if (s->count == 0 && s != mru) {
    table[s->number] = nullptr;
    for (SubHeap** link = &mru; *link; link = &(*link)->next)
      if (*link == s) {
        *link = s->next;
        break;
      }
    MemHeapDestroy(s->segment);
    delete s;
  }
}

}  // namespace

WORD MemFarHeader(LPVOID p) { return p ? tarn::get16(Header(p)) : 0; }

LPVOID MemAllocFar(DWORD size) {
  if (size == 0) return nullptr;
  if (size < kMemFarLimit)
    if (LPVOID p = AllocFromSubHeaps(size)) return p;
  return AllocOwnBlock(size);
}

void MemFarFree(LPVOID p) {
  if (!p) return;
  if (Number(p) == 0) {
    HGLOBAL h = OwnBlockHandle(p);
    GlobalUnlock(h);
    GlobalFree(h);
    return;
  }
  FreeInSubHeap(p);
}

DWORD MemFarSize(LPVOID p) {
  if (!p) return 0;
  DWORD size;
  if (WORD n = Number(p)) {
    SubHeap* s = table[n];
    if (!s) return 0;
    BYTE* base = MemHeapBase(s->segment);
    size = LocalSizeIn(s->segment, LocalHandleIn(s->segment, static_cast<UINT>(BlockStart(p) - base)));
  } else {
    size = GlobalSize(OwnBlockHandle(p));
  }
  return size > Front(p) ? size - Front(p) : 0;
}

LPVOID MemFarReAlloc(LPVOID p, DWORD size) {
  if (!p) return MemAllocFar(size);
  if (size == 0) {
    MemFarFree(p);
    return nullptr;
  }
  WORD n = Number(p);
  if (n && size < kMemFarLimit) {
    if (SubHeap* s = table[n]) {
      BYTE* base = MemHeapBase(s->segment);
      HLOCAL h = LocalHandleIn(s->segment, static_cast<UINT>(BlockStart(p) - base));
      if (LocalReAllocIn(s->segment, h, static_cast<UINT>(size + Front(p)), LMEM_ZEROINIT) == h) return p;
    }
  } else if (!n && size >= kMemFarLimit) {
    HGLOBAL h = OwnBlockHandle(p);
    DWORD front = Front(p);
    GlobalUnlock(h);
    if (GlobalReAlloc(h, size + front, GMEM_MOVEABLE | GMEM_ZEROINIT)) return static_cast<BYTE*>(GlobalLock(h)) + front;
    GlobalLock(h);
  }
  LPVOID fresh = MemAllocFar(size);
  if (!fresh) return nullptr;
  std::memcpy(fresh, p, std::min(MemFarSize(p), size));
  MemFarFree(p);
  return fresh;
}
