/*
 * Creates and destroys global segments that hold a local heap, and passes local heap calls on to
 * the segment named by a selector. The selector is all a caller keeps: the global handle is found
 * again from it, and near results are joined with it to form far addresses. The last two functions
 * work on the program's own heap instead.
 */
#include "model/mem_heap.h"

#include "model/kernel_api.h"

namespace {
// GlobalHandle returns the handle in the low word and the selector in the high word.
HGLOBAL HandleOf(WORD selector) { return LOWORD(GlobalHandle(selector)); }
}  // namespace

WORD MemHeapCreate(WORD reserve, WORD size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(reserve) + size);
  if (!h) return 0;
  // This lock is held until MemHeapDestroy releases it.
  if (!LocalInit(h, reserve, 0) || !GlobalLock(h)) {
    GlobalFree(h);
    return 0;
  }
  return FarSelectorOf(h);
}

int MemHeapDestroy(WORD selector) {
  HGLOBAL h = HandleOf(selector);
  GlobalUnlock(h);
  GlobalFree(h);
  return 1;
}

BYTE* MemHeapBase(WORD selector) {
  return static_cast<BYTE*>(FarResolve(MAKEFARADDR(selector, 0), 1));
}

FARADDR MemHeapAlloc(WORD selector, UINT flags, UINT size) {
  HLOCAL h = LocalAllocIn(selector, flags, size);
  return h ? MAKEFARADDR(selector, h) : 0;
}

// On failure the result is 0 and the block h remains allocated.
FARADDR MemHeapReAlloc(WORD selector, HLOCAL h, UINT size, UINT flags) {
  HLOCAL n = LocalReAllocIn(selector, h, size, flags);
  return n ? MAKEFARADDR(selector, n) : 0;
}

HLOCAL MemHeapFree(WORD selector, HLOCAL h) { return LocalFreeIn(selector, h); }
LPVOID MemHeapLock(WORD selector, HLOCAL h) { return LocalLockIn(selector, h); }
BOOL MemHeapUnlock(WORD selector, HLOCAL h) { return LocalUnlockIn(selector, h); }
UINT MemHeapSize(WORD selector, HLOCAL h) { return LocalSizeIn(selector, h); }

// For example, a word holding 0x0120 in segment S gives S:0x0120.
FARADDR MemMakeFar(const WORD* nearOffset) {
  FARADDR at = FarAddrFromPtr(nearOffset);
  return at ? MAKEFARADDR(SELECTOROF(at), *nearOffset) : 0;
}

HLOCAL MemLocalAlloc(UINT flags, UINT size) {
  tarn::LocalHeapScope own(0);
  return LocalAlloc(flags, size);
}

HLOCAL MemLocalReAlloc(HLOCAL h, UINT size, UINT flags) {
  tarn::LocalHeapScope own(0);
  return LocalReAlloc(h, size, flags);
}
