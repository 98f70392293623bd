/*
 * Makes string handles and swaps them into a receive slot, which holds one reference to its
 * string. NewHandle returns a buffer that already carries that reference, while LibStrFromText and
 * LibStrFromOwnBytes return handles without one, so LibStrSetText adds it. When no new handle can
 * be made, the slot is left at 0.
 */
#include "builtins/string_buffers.h"

#include "builtins/receive.h"

#include <cstring>
#include <string>

namespace {

// A new handle with one reference, n bytes long; 0 on failure.
HSTRING NewHandle(DWORD n) {
  // At least one byte is asked for; HstrSetLength then sets the real length, which may be 0.
  HSTRING h = HstrCreate(n ? n : 1);
  if (!h) return 0;
  HstrAddRef(h);
  if (!HstrSetLength(h, n)) {
    HstrRelease(h);
    return 0;
  }
  return h;
}

}  // namespace

BOOL LibStrAllocBuffer(HSTRING* slot, DWORD n, BOOL keep) {
  // With keep set the old handle is not released, so its reference outlives its place in the slot.
  if (!keep)
    if (HSTRING old = LibSlotGet(slot)) HstrRelease(old);
  HSTRING h = NewHandle(n);
  if (!h) {
    LibSlotPut(slot, 0);  // the empty string
    return FALSE;
  }
  LibSlotPut(slot, h);
  return TRUE;
}

BOOL LibStrNewBuffer(HSTRING* slot, LONG n) {
  return LibStrAllocBuffer(slot, n < 0 ? 0 : static_cast<DWORD>(n), FALSE);
}

HSTRING LibStrFromText(LPCSTR text, DWORD n) {
  if (!text) text = "";
  if (n == 0) n = static_cast<DWORD>(std::strlen(text));
  // The text may lie in the string heap, which making the handle can move.
  std::string copy(text, n);
  return LibStrFromOwnBytes(copy.c_str(), n);
}

HSTRING LibStrFromOwnBytes(LPCSTR bytes, DWORD n) { return HstrCreateText(bytes, n, kHstrUnknownText); }

BOOL LibStrSetText(HSTRING* slot, LPCSTR text, DWORD n) {
  // Made before the old string is released, since text may point into it.
  HSTRING h = LibStrFromText(text, n);
  if (HSTRING old = LibSlotGet(slot)) HstrRelease(old);
  LibSlotPut(slot, 0);
  if (!h) return FALSE;
  HstrAddRef(h);
  LibSlotPut(slot, h);
  return TRUE;
}

BOOL TevStrSetBufferLength(HSTRING* slot, LONG n) {
  HSTRING old = LibSlotGet(slot);
  DWORD length = 0;
  LPSTR bytes = old ? HstrLock(old, &length) : nullptr;
  DWORD want = n < 0 ? 0 : static_cast<DWORD>(n);
  HSTRING copy = NewHandle(want);
  if (copy && bytes) {
    // Growing from 4 to 10 copies 4 bytes; shrinking from 10 to 4 copies the first 4.
    DWORD keep = length < want ? length : want;
    DWORD got = 0;
    LPSTR dst = HstrLock(copy, &got);
    if (dst) std::memcpy(dst, bytes, keep);
    HstrUnlock(copy);
  }
  if (old) HstrUnlock(old);
  if (old) HstrRelease(old);
  LibSlotPut(slot, copy);
  return copy ? TRUE : FALSE;
}

LONG TevStrGetBufferLength(HSTRING string) {
  if (!string) return 0;
  // Read before the release, which may free the string.
  LONG n = static_cast<LONG>(HstrGetLength(string));
  HstrRelease(string);
  return n;
}

SHORT LibPassThrough(SHORT value) { return value; }
BOOL LibStrAddRef(HSTRING string) {
  if (!string) return FALSE;
  HstrAddRef(string);
  return TRUE;
}
BOOL LibStrRelease(HSTRING string) {
  if (!string) return FALSE;
  HstrRelease(string);
  return TRUE;
}
