#include "engine/argument_strings.h"

#include <cstring>
#include <vector>

#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"

namespace {

struct Buffer {
  const BYTE* slot;
  HGLOBAL mem;  // 0 for a lent string
  char* text;
  DWORD room;
  HSTRING lent;
};
std::vector<Buffer> buffers;
bool forBuiltin = false;

void Free(Buffer& b) {
  if (!b.mem) {
    HstrUnlock(b.lent);
    HstrRelease(b.lent);
    return;
  }
  GlobalUnlock(b.mem);
  GlobalFree(b.mem);
}

}  // namespace

FARADDR RunStringBufferMake(const BYTE* slot, HSTRING h, DWORD room) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, room + kStringGuardBytes);
  if (!mem) return 0;
  FARADDR at = GlobalLockFar(mem);
  char* text = static_cast<char*>(FarResolve(at, room + kStringGuardBytes));
  if (!text) {
    GlobalFree(mem);
    return 0;
  }
  DWORD len = 0;
  if (LPSTR p = HstrLock(h, &len)) {
    std::memcpy(text, p, len < room ? len : room);
    HstrUnlock(h);
  }
  buffers.push_back({slot, mem, text, room, 0});
  return at;
}

FARADDR RunStringBufferLend(const BYTE* slot, HSTRING h) {
  DWORD len = 0;
  LPSTR p = h ? HstrLock(h, &len) : nullptr;
  if (!p) return 0;
  FARADDR at = FarAddrFromPtr(p);
  // The bytes of a short string lie inside its segment, which may move
  // when the callee makes strings of its own.
  if (!at || FarBlockOffset(at) != 0 || len == 0) {
    HstrUnlock(h);
    return 0;
  }
  // A reference of its own: a receive string of the same call may give up
  // the one the argument had.
  HstrAddRef(h);
  buffers.push_back({slot, 0, p, len, h});
  return at;
}

bool RunArgumentsForBuiltin() { return forBuiltin; }
RunArgumentsFor::RunArgumentsFor(bool builtin) : saved_(forBuiltin) { forBuiltin = builtin; }
RunArgumentsFor::~RunArgumentsFor() { forBuiltin = saved_; }

char* RunStringBufferFind(const BYTE* slot, DWORD* room, bool* overrun) {
  for (auto it = buffers.rbegin(); it != buffers.rend(); ++it) {
    if (it->slot != slot || !it->mem) continue;
    if (room) *room = it->room;
    if (overrun) *overrun = it->text[it->room + kStringGuardBytes - 1] != 0;
    return it->text;
  }
  return nullptr;
}

void RunStringBufferFree(const BYTE* slot) {
  for (auto it = buffers.rbegin(); it != buffers.rend(); ++it) {
    if (it->slot != slot) continue;
    Free(*it);
    buffers.erase(std::next(it).base());
    return;
  }
}

size_t RunStringBufferMark() { return buffers.size(); }

void RunStringBufferFreeTo(size_t mark) {
  while (buffers.size() > mark) {
    Free(buffers.back());
    buffers.pop_back();
  }
}
