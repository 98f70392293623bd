// Stand-in for the kernel's global memory until the kernel library serves
// it; compiled to nothing once the kernel's header is present.
#include "model/kernel_api.h"

#if !TARN_MODEL_KERNEL_MEMORY

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/kernel/handle_table.h"

namespace {

struct Block {
  std::unique_ptr<BYTE[]> data;
  DWORD size = 0;
  UINT flags = 0;
};

tarn::HandleTable<Block>& blocks() {
  static tarn::HandleTable<Block> table(4, 2);
  return table;
}

int failCount = 0;

bool failNext() {
  if (failCount > 0) {
    --failCount;
    return true;
  }
  return false;
}

}  // namespace

namespace tarn {
void StandinFailAllocations(int count) { failCount = count; }
}

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (failNext()) return 0;
  auto b = std::make_unique<Block>();
  b->data.reset(new BYTE[bytes ? bytes : 1]());
  b->size = bytes;
  b->flags = flags;
  return blocks().add(std::move(b));
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags) {
  Block* b = blocks().get(h);
  if (!b) return 0;
  if (flags & GMEM_MODIFY) {
    b->flags = flags & ~GMEM_MODIFY;
    return h;
  }
  if (failNext()) return 0;
  // A fresh copy every time, so that stale pointers show up in tests.
  std::unique_ptr<BYTE[]> data(new BYTE[bytes ? bytes : 1]());
  std::memcpy(data.get(), b->data.get(), std::min(bytes, b->size));
  b->data = std::move(data);
  b->size = bytes;
  return h;
}

HGLOBAL GlobalFree(HGLOBAL h) { return blocks().remove(h) ? 0 : h; }

LPVOID GlobalLock(HGLOBAL h) {
  Block* b = blocks().get(h);
  return b ? b->data.get() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL h) { return blocks().get(h) != nullptr ? FALSE : FALSE; }

DWORD GlobalSize(HGLOBAL h) {
  Block* b = blocks().get(h);
  return b ? b->size : 0;
}

DWORD GlobalCompact(DWORD) { return 0x100000; }

#endif

#if !TARN_MODEL_KERNEL_RESOURCES

#include <cstdio>
#include <map>
#include <string>

namespace {
std::map<UINT, std::string>& strings() {
  static std::map<UINT, std::string> table;
  return table;
}
}  // namespace

namespace tarn {
void StandinSetString(UINT id, LPCSTR text) { strings()[id] = text; }
}  // namespace tarn

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
  auto it = strings().find(id);
  if (it == strings().end() || size <= 0) return 0;
  int n = std::snprintf(buffer, size, "%s", it->second.c_str());
  return n < size ? n : size - 1;
}

#endif

