/*
 * Gives number/picture lookups for format pictures over two sources: the items of the Formats
 * section, and a pool of zero-terminated strings packed into one movable global block. Section
 * items are numbered downwards from -2 in outline order, and pool entries go on below them from a
 * base fixed when the pool starts. The pool's state lives in EditState, so a pool must be started
 * before anything can be added, and its numbers mean nothing once it is ended or restarted.
 * Searches still cover the section when no pool is active.
 */
#include "model/formats.h"

#include <cstring>

#include "model/edit_state.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/kernel_api.h"
#include "model/memory.h"
#include "model/type_info.h"

namespace {

HITEM FormatsSection() { return ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Formats); }

// The value text of a format item; null when it has none.
const char* PictureOf(HITEM item, WORD* len) {
  // *len is set only when the result is not null; a record that starts with a zero gives a
  // non-null text of length 0.
  WORD n = 0;
  const char* text = reinterpret_cast<const char*>(ItemFindAttr(item, DK_TEXT, &n));
  if (!text || !n) return nullptr;
  // A record without its zero is read up to its length only.
  WORD l = 0;
  while (l < n && text[l]) ++l;
  *len = l;
  return text;
}

int CountUserFormats() {
  int n = 0;
  for (HITEM c = ItemFirstRealChild(FormatsSection()); c; c = ItemNextRealSibling(c)) ++n;
  return n;
}

// Resolved anew on each call, because growing the pool may move its block. Null doubles as the
// sign that no pool is active.
BYTE* PoolBytes() {
  EditStateRecord* s = EditState;
  if (!s || !s->formatPoolHandle || !s->formatPoolBase) return nullptr;
  return static_cast<BYTE*>(FarResolve(s->formatPoolBase, s->formatPoolCapacity));
}

// A text that does not fit with its zero is refused, not cut: size 4 takes at most 3 characters,
// and a longer text leaves an empty buffer and FALSE.
BOOL CopyOut(const char* text, WORD len, LPSTR buffer, WORD size) {
  if (!buffer || !size) return FALSE;
  buffer[0] = 0;
  if (len >= size) return FALSE;
  std::memcpy(buffer, text, len);
  buffer[len] = 0;
  return TRUE;
}

}  // namespace

BOOL OutlFormatPoolActive() { return PoolBytes() != nullptr; }

int OutlFindFormatByName(LPCSTR picture) {
  if (!picture) return kFormatNone;
  size_t want = std::strlen(picture);
  int k = 0;
  for (HITEM c = ItemFirstRealChild(FormatsSection()); c; c = ItemNextRealSibling(c), ++k) {
    WORD len = 0;
    const char* text = PictureOf(c, &len);
    // Items without text still advance k, so that numbers match positions in the section: a match
    // on the third item gives -(2 + 2) = -4.
    if (text && len && len == want && std::memcmp(text, picture, len) == 0) return -(k + 2);
  }
  BYTE* pool = PoolBytes();
  if (!pool || !want) return kFormatNone;
  EditStateRecord* s = EditState;
  DWORD at = 0;
  // formatPoolCount is the index of the last entry, -1 when the pool is empty, hence the <=.
  for (int i = 0; i <= s->formatPoolCount && at < s->formatPoolUsed; ++i) {
    const char* text = reinterpret_cast<const char*>(pool + at);
    size_t len = std::strlen(text);
    if (len == want && std::memcmp(text, picture, len) == 0) return static_cast<SHORT>(s->formatPoolBaseNumber) - i;
    at += static_cast<DWORD>(len) + 1;
  }
  return kFormatNone;
}

BOOL OutlFindFormatByIndex(int number, LPSTR buffer, WORD size) {
  if (buffer && size) buffer[0] = 0;
  if (number >= kFormatNone) return FALSE;
  BYTE* pool = PoolBytes();
  // The base is kept in a WORD and needs the cast to become negative again. Numbers above it
  // belong to the section.
  if (pool && number <= static_cast<SHORT>(EditState->formatPoolBaseNumber)) {
    EditStateRecord* s = EditState;
    int position = static_cast<SHORT>(s->formatPoolBaseNumber) - number;
    if (position > s->formatPoolCount) return FALSE;
    DWORD at = 0;
    for (int i = 0; i < position; ++i) at += static_cast<DWORD>(std::strlen(reinterpret_cast<char*>(pool + at))) + 1;
    const char* text = reinterpret_cast<const char*>(pool + at);
    return CopyOut(text, static_cast<WORD>(std::strlen(text)), buffer, size);
  }
  int k = -number - 2;
  HITEM c = ItemFirstRealChild(FormatsSection());
  while (c && k--) c = ItemNextRealSibling(c);
  if (!c) return FALSE;
  WORD len = 0;
  const char* text = PictureOf(c, &len);
  // An existing item without text is found as an empty picture, unlike a number that has no item.
  if (!text) return CopyOut("", 0, buffer, size);
  return CopyOut(text, len, buffer, size);
}

// Does not look for an equal picture first; a repeated one gets a second number, while the search
// by name returns the earlier.
int OutlFormatPoolAdd(LPCSTR picture) {
  if (!picture || !*picture || !PoolBytes()) return kFormatNone;
  EditStateRecord* s = EditState;
  // The numbers are 16-bit: the pool stops before they would wrap.
  int number = static_cast<SHORT>(s->formatPoolBaseNumber) - (s->formatPoolCount + 1);
  if (number < -32768) return kFormatNone;
  DWORD len = static_cast<DWORD>(std::strlen(picture));
  DWORD need = s->formatPoolUsed + len + 1;
  if (need > s->formatPoolCapacity) {
    // As many steps as the picture needs, not just one.
    DWORD capacity = (need + kFormatPoolStep - 1) / kFormatPoolStep * kFormatPoolStep;
    // The lock is given up so that the block can move. If growing fails, the old block is locked
    // again and its entries and numbers stay valid.
    GlobalUnlock(s->formatPoolHandle);
    HGLOBAL h = MemGlobalReAlloc(s->formatPoolHandle, capacity, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!h) {
      s->formatPoolBase = GlobalLockFar(s->formatPoolHandle);
      s->formatPoolNext = FarAdd(s->formatPoolBase, static_cast<LONG>(s->formatPoolUsed));
      return kFormatNone;
    }
    s->formatPoolHandle = h;
    s->formatPoolCapacity = capacity;
    s->formatPoolBase = GlobalLockFar(h);
    s->formatPoolNext = FarAdd(s->formatPoolBase, static_cast<LONG>(s->formatPoolUsed));
  }
  BYTE* pool = PoolBytes();
  if (!pool) return kFormatNone;
  std::memcpy(pool + s->formatPoolUsed, picture, len + 1);
  s->formatPoolUsed += len + 1;
  s->formatPoolNext = FarAdd(s->formatPoolBase, static_cast<LONG>(s->formatPoolUsed));
  ++s->formatPoolCount;
  return static_cast<SHORT>(s->formatPoolBaseNumber) - s->formatPoolCount;
}

BOOL OutlFormatPoolStart() {
  if (!EditState && !EditStateCreate()) return FALSE;
  EditStateRecord* s = EditState;
  if (s->formatPoolHandle) OutlFormatPoolEnd();
  HGLOBAL h = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kFormatPoolStep);
  if (!h) return FALSE;
  FARADDR base = GlobalLockFar(h);
  if (!base) {
    GlobalFree(h);
    return FALSE;
  }
  s->formatPoolHandle = h;
  s->formatPoolCapacity = kFormatPoolStep;
  s->formatPoolUsed = 0;
  s->formatPoolBase = base;
  s->formatPoolNext = base;
  s->formatPoolCount = -1;
  // With two section formats, -2 and -3, the base is -5: the first pool entry gets -5, the next
  // -6, and -4 stays unused.
  s->formatPoolBaseNumber = static_cast<WORD>(-CountUserFormats() - 3);
  return TRUE;
}

// Harmless without a pool; the fields are cleared before the block is freed, so EditState never
// refers to a freed block.
void OutlFormatPoolEnd() {
  EditStateRecord* s = EditState;
  if (!s) return;
  HGLOBAL h = s->formatPoolHandle;
  s->formatPoolUsed = 0;
  s->formatPoolCapacity = 0;
  s->formatPoolBase = 0;
  s->formatPoolNext = 0;
  s->formatPoolCount = -1;
  s->formatPoolBaseNumber = 0;
  s->formatPoolHandle = 0;
  if (h) {
    GlobalUnlock(h);
    GlobalFree(h);
  }
}
