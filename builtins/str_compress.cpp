/*
 * Turns the string in a slot into its compressed form and back. Both built-ins copy the slot's
 * bytes out, convert the copy, and only then put a new string in the slot, so a failure on the way
 * leaves the old one there. LibStrPack and LibStrUnpack work on plain bytes and need no handle.
 */
#include "builtins/str_compress.h"

#include <cstring>

#include "builtins/receive.h"
#include "platform/dcl/dcl_memory.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr UINT kDictionary = 4096;

void Header(std::string* out, BYTE flag, DWORD length, DWORD data) {
  // The zero fill also supplies byte 2, which LibStrUnpack requires to be zero.
  out->assign(kStrPackHeader, '\0');
  auto* h = reinterpret_cast<BYTE*>(out->data());
  h[0] = '>';
  h[1] = '<';
  h[3] = flag;
  tarn::put16(h + 4, kStrPackMark);
  tarn::put32(h + 6, length);
  tarn::put32(h + 10, data);
}

// The slot's string as bytes; false for a handle of no length.
bool Read(HSTRING h, std::string* out) {
  DWORD n = 0;
  LPSTR p = HstrLock(h, &n);
  bool ok = p && n;
  if (ok) out->assign(p, n);
  HstrUnlock(h);
  return ok;
}

BOOL Replace(HSTRING* slot, HSTRING old, const std::string& bytes) {
  HSTRING h = HstrCreate(static_cast<DWORD>(bytes.size()));
  if (!h) return FALSE;
  // The reference is taken before the fill, so that the release on failure has one to drop.
  HstrAddRef(h);
  if (!HstrAssign(h, bytes.data(), static_cast<DWORD>(bytes.size()))) {
    HstrRelease(h);
    return FALSE;
  }
  // The old string goes only once its successor is complete.
  HstrRelease(old);
  LibSlotPut(slot, h);
  return TRUE;
}

}  // namespace

bool LibStrPack(const char* bytes, size_t n, std::string* out) {
  if (n == 0 || n > kStrPackMaxLength) return false;
  std::string data(n, '\0');
  size_t produced = 0;
  UINT r = DclImplodeMemory(bytes, n, data.data(), n, kDictionary, &produced);
  BYTE flag = 1;
  if (r == CMP_ABORT || (r == CMP_NO_ERROR && produced >= n)) {
    // Output that would not be shorter than the bytes: keep the bytes.
    flag = 0;
    data.assign(bytes, n);
  } else if (r != CMP_NO_ERROR) {
    return false;
  } else {
    data.resize(produced);
  }
  Header(out, flag, static_cast<DWORD>(n), static_cast<DWORD>(data.size()));
  out->append(data);
  return true;
}

bool LibStrUnpack(const char* bytes, size_t n, std::string* out) {
  if (n < kStrPackHeader) return false;
  auto* h = reinterpret_cast<const BYTE*>(bytes);
  if (h[0] != '>' || h[1] != '<' || h[2] != 0 || tarn::get16(h + 4) != kStrPackMark) return false;
  DWORD length = tarn::get32(h + 6), data = tarn::get32(h + 10);
  if (length == 0 || length > kStrPackMaxLength || data > kStrPackMaxLength) return false;
  // The data must lie inside the string.
  if (data > n - kStrPackHeader) return false;
  const char* from = bytes + kStrPackHeader;
  if (h[3] == 0) {
    // Stored data may be longer than the recorded length, never shorter: length 5 with 8 data
    // bytes gives the first 5.
    if (length > data) return false;
    out->assign(from, length);
    return true;
  }
  if (h[3] != 1) return false;
  // Explodes into a local string of the recorded length, so that a failed or short result leaves
  // *out unchanged.
  std::string bytesOut(length, '\0');
  size_t produced = 0;
  if (DclExplodeMemory(from, data, bytesOut.data(), length, &produced) != CMP_NO_ERROR || produced != length)
    return false;
  *out = std::move(bytesOut);
  return true;
}

BOOL TevStrCompress(HSTRING* slot) {
  if (!slot) return FALSE;
  HSTRING h = LibSlotGet(slot);
  std::string bytes, packed;
  if (!Read(h, &bytes) || !LibStrPack(bytes.data(), bytes.size(), &packed)) return FALSE;
  return Replace(slot, h, packed);
}

BOOL TevStrUncompress(HSTRING* slot) {
  if (!slot) return FALSE;
  HSTRING h = LibSlotGet(slot);
  std::string bytes, unpacked;
  if (!Read(h, &bytes) || !LibStrUnpack(bytes.data(), bytes.size(), &unpacked)) return FALSE;
  return Replace(slot, h, unpacked);
}
