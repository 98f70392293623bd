/*
 * Runs implode and explode from memory to memory. Both pull input and push output through the
 * callbacks ReadMem and WriteMem, which keep their place in a shared MemIo, and both use the one
 * static work buffer, so calls must not overlap.
 */
#include "model/files/kit.h"

#include <algorithm>
#include <cstring>

#include "model/memory.h"
#include "platform/dcl/dcl.h"

namespace {

BYTE* work = nullptr;

struct MemIo {
  const BYTE* src;
  DWORD srcLeft;
  BYTE* dst;
  DWORD room;
  DWORD produced;
};

UINT ReadMem(char* buf, UINT* size, void* param) {
  auto* io = static_cast<MemIo*>(param);
  UINT n = static_cast<UINT>(std::min<DWORD>(*size, io->srcLeft));
  std::memcpy(buf, io->src, n);
  io->src += n;
  io->srcLeft -= n;
  // Once srcLeft is used up this is 0, which tells the library that the input has ended.
  return n;
}

UINT WriteMem(char* buf, UINT* size, void* param) {
  auto* io = static_cast<MemIo*>(param);
  UINT n = static_cast<UINT>(std::min<DWORD>(*size, io->room - io->produced));
  std::memcpy(io->dst + io->produced, buf, n);
  io->produced += n;
  return n;
}

}  // namespace

BOOL KitWorkBufferEnsure() {
  if (work) return TRUE;
  HGLOBAL h = MemGlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(DCL_WORK_BUFFER_SIZE));
  if (!h) return FALSE;
  // The block stays locked for good, so the pointer remains valid. If the lock fails, work stays
  // null and the next call tries again.
  work = static_cast<BYTE*>(GlobalLock(h));
  if (!work) GlobalFree(h);
  return work != nullptr;
}

BYTE* KitWorkBuffer() { return KitWorkBufferEnsure() ? work : nullptr; }

DWORD KitImplodeMemory(void* dst, DWORD room, const void* src, DWORD n) {
  if (!room || !n || !KitWorkBufferEnsure()) return 0;
  MemIo io{static_cast<const BYTE*>(src), n, static_cast<BYTE*>(dst), room, 0};
  UINT type = CMP_BINARY, dict = 4096;
  if (implode(ReadMem, WriteMem, reinterpret_cast<char*>(work), &io, &type, &dict) != CMP_NO_ERROR) return 0;
  return io.produced;
}

DWORD KitExplodeMemory(void* dst, DWORD room, const void* src, DWORD n) {
  if (!room || !n || !KitWorkBufferEnsure()) return 0;
  MemIo io{static_cast<const BYTE*>(src), n, static_cast<BYTE*>(dst), room, 0};
  if (explode(ReadMem, WriteMem, reinterpret_cast<char*>(work), &io) != CMP_NO_ERROR) return 0;
  return io.produced;
}
