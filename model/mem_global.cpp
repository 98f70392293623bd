#include <algorithm>
#include <cstring>

#include "model/error_box.h"
#include "model/low_memory.h"
#include "model/memory.h"

namespace {

// After the allocation failed twice: the low-memory dialog decides. True
// means try again; false means the allocation fails.
bool AskToRetry() {
  int answer = MemLowMemoryDialog();
  if (answer == 1) return true;
  if (answer == -1) ErrBox(0, 2115);
  MemAbandonAfterLowMemory();
  return false;
}

}  // namespace

HGLOBAL MemGlobalAlloc(UINT flags, DWORD size) {
  for (;;) {
    HGLOBAL h = GlobalAlloc(flags, size);
    // A zero-size request that yields no handle is no memory shortage, so it skips the compaction
    // and the dialog.
    if (h || size == 0) return h;
    GlobalCompact(0xFFFFFFFF);
    h = GlobalAlloc(flags, size);
    if (h) return h;
    if (!AskToRetry()) return 0;
  }
}

HGLOBAL MemGlobalAllocFrom(UINT flags, DWORD size, const void* from, DWORD n) {
  for (;;) {
    HGLOBAL h = GlobalAllocFrom(flags, size, from, n);
    if (h || size == 0) return h;
    GlobalCompact(0xFFFFFFFF);
    h = GlobalAllocFrom(flags, size, from, n);
    if (h) return h;
    if (!AskToRetry()) return 0;
  }
}

HGLOBAL MemGlobalReAlloc(HGLOBAL old, DWORD size, UINT flags) {
  for (;;) {
    HGLOBAL h = GlobalReAlloc(old, size, flags);
    if (h || size == 0) return h;
    GlobalCompact(0xFFFFFFFF);
    // The old block is freed only after its contents are copied, so when 0 is returned the old
    // handle is still valid.
    HGLOBAL fresh = GlobalAlloc(flags, size);
    if (fresh) {
      auto* dst = static_cast<BYTE*>(GlobalLock(fresh));
      auto* src = static_cast<BYTE*>(GlobalLock(old));
      if (dst && src) std::memcpy(dst, src, std::min(size, GlobalSize(old)));
      GlobalUnlock(old);
      GlobalUnlock(fresh);
      GlobalFree(old);
      return fresh;
    }
    if (!AskToRetry()) return 0;
  }
}
