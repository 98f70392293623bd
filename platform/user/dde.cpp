// The shared blocks of DDE conversations.
#include "platform/user/dde.h"

#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"

#include <cstring>

namespace tarn::user {

// Packs and unpacks the shared block of a DDE message: flags at byte 0, format at byte 2, value
// from byte 4. The value may have up to 65531 bytes, which keeps the whole block within 0xFFFF.
HGLOBAL dde_make_block(WORD flags, WORD format, const void* value, size_t size) {
  if (size > 0xFFFF - 4 || (size && !value)) return 0;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(4 + size));
  if (!h) return 0;
  BYTE* p = static_cast<BYTE*>(GlobalLock(h));
  put16(p, flags);
  put16(p + 2, format);
  if (size) memcpy(p + 4, value, size);
  GlobalUnlock(h);
  return h;
}

bool dde_read_block(HGLOBAL block, WORD& flags, WORD& format, std::string* value) {
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
  if (!p) return false;
  DWORD size = GlobalSize(block);
  // The block stores no length, so the value is what GlobalSize reports less the two words; below
  // 4 bytes the outputs stay untouched.
  bool ok = size >= 4;
  if (ok) {
    flags = get16(p);
    format = get16(p + 2);
    if (value) value->assign(reinterpret_cast<const char*>(p + 4), size - 4);
  }
  GlobalUnlock(block);
  return ok;
}

}  // namespace tarn::user
