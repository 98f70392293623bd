// Sub-heaps: moveable global segments that hold a local heap behind a
// reserved area that belongs to the owner. The segment stays locked for
// its life, so native pointers into it stay valid.
#pragma once

#include "platform/kernel/wintypes.h"

// Selector of a new sub-heap of reserve + size bytes, or 0.
WORD MemHeapCreate(WORD reserve, WORD size);
int MemHeapDestroy(WORD selector);
BYTE* MemHeapBase(WORD selector);
// Far pointers (selector : local handle), 0 on failure.
FARADDR MemHeapAlloc(WORD selector, UINT flags, UINT size);
FARADDR MemHeapReAlloc(WORD selector, HLOCAL h, UINT size, UINT flags);
HLOCAL MemHeapFree(WORD selector, HLOCAL h);
LPVOID MemHeapLock(WORD selector, HLOCAL h);
BOOL MemHeapUnlock(WORD selector, HLOCAL h);
UINT MemHeapSize(WORD selector, HLOCAL h);
// Far pointer from a pointer to a near offset: the pointer's selector with
// the stored offset.
FARADDR MemMakeFar(const WORD* nearOffset);
// The local heap of the program's own data segment.
HLOCAL MemLocalAlloc(UINT flags, UINT size);
HLOCAL MemLocalReAlloc(HLOCAL h, UINT size, UINT flags);
