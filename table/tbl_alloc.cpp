// The table's allocators: global blocks through hook slots 17 and 18 (or
// the kernel), and small blocks in the table's private heap. Every failure
// tells the owner (1796).
#include <cstring>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/local_heap.h"
#include "table/tbl_internal.h"

// Hands out the memory the table code works with and tells the owner of each failed allocation or
// resize. Global blocks need no instance: without one, or without a hook, the kernel serves them.
// Local blocks come from the instance's heap and yield 0 without it. Each local allocation, resize
// or free forgets the cached instances, so a TblInstance pointer taken earlier must be fetched
// again.
HGLOBAL TblGlobalAlloc(HWND table, UINT flags, DWORD size) {
  TblInstance* inst = TblGetInstance(table);
  auto hook = inst ? inst->hook<TblGlobalAllocHook>(TBL_HookGlobalAlloc) : nullptr;
  HGLOBAL h = hook ? hook(flags, size) : GlobalAlloc(flags, size);
  if (!h) TblNotifyOwner(table, TBN_NoMemory, -1);
  return h;
}

BOOL TblGlobalReAlloc(HWND table, HGLOBAL handle, DWORD size, UINT flags, HGLOBAL* out) {
  TblInstance* inst = TblGetInstance(table);
  auto hook = inst ? inst->hook<TblGlobalReAllocHook>(TBL_HookGlobalReAlloc) : nullptr;
  HGLOBAL h = hook ? hook(handle, size, flags) : GlobalReAlloc(handle, size, flags);
  // On failure *out is not written, so the caller still has its old handle.
  if (!h) {
    TblNotifyOwner(table, TBN_NoMemory, -1);
    return FALSE;
  }
  *out = h;
  return TRUE;
}

HLOCAL TblLocalAlloc(HWND table, UINT flags, UINT size) {
  TblInstance* inst = TblGetInstance(table);
  HLOCAL h = inst && inst->heap ? LocalAllocIn(inst->heap, flags, size) : 0;
  // Growing the heap may move the instance with it.
  TblForgetInstances();
  if (!h) TblNotifyOwner(table, TBN_NoMemory, -1);
  return h;
}

HLOCAL TblLocalReAlloc(HWND table, HLOCAL block, UINT size) {
  TblInstance* inst = TblGetInstance(table);
  // The block may move, so the caller must store the returned handle in place of its own.
  HLOCAL h = inst && inst->heap ? LocalReAllocIn(inst->heap, block, size, LMEM_MOVEABLE | LMEM_ZEROINIT) : 0;
  TblForgetInstances();
  if (!h) TblNotifyOwner(table, TBN_NoMemory, -1);
  return h;
}

void TblLocalFree(HWND table, HLOCAL block) {
  TblInstance* inst = TblGetInstance(table);
  if (inst && inst->heap && block) LocalFreeIn(inst->heap, block);
  TblForgetInstances();
}

void* TblLocalPtr(HWND table, HLOCAL block) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst || !block) return nullptr;
  // Fixed blocks: locking gives the data without counting.
  return LocalLockIn(inst->heap, block);
}

// A null text is stored as an empty string; "ab" takes 3 bytes with its closing zero.
HLOCAL TblLocalString(HWND table, LPCSTR text) {
  if (!text) text = "";
  UINT n = static_cast<UINT>(std::strlen(text)) + 1;
  HLOCAL h = TblLocalAlloc(table, LMEM_FIXED, n);
  if (h) std::memcpy(TblLocalPtr(table, h), text, n);
  return h;
}

// The pointer leads into the private heap, so it must not be kept across a local allocation,
// resize or free.
WORD* TblColumnOrder(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  return inst ? static_cast<WORD*>(TblLocalPtr(table, inst->columnOrder)) : nullptr;
}
