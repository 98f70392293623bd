/*
 * Sets and reads the font of the engine's own windows, and fills the application's arrays with
 * font names and sizes. Both listings take the same path: check the array's type, get a global
 * memory block that starts with a word count, size the array from that count, then copy the
 * entries over and free the block. The array has to be sized before the entries are stored, so the
 * block is locked twice.
 */
#include "builtins/font_builtins.h"

#include <cstring>

#include "builtins/dyn_arrays.h"
#include "builtins/string_buffers.h"
#include "engine/arrays.h"
#include "platform/kernel/global_memory.h"
#include "platform/numlib/number.h"
#include "windows/font_lists.h"
#include "windows/fonts.h"
#include "windows/window_identity.h"

namespace {

// The range is tested before the cast, since 65537 would otherwise shrink to 1 and name another
// array.
bool IsArrayOf(LONG array, BYTE type) {
  return array > 0 && array <= 0xFFFF && ArrGetType(static_cast<WORD>(array)) == type;
}

// Low byte first: the bytes 0x34 0x12 give 0x1234. Reading bytewise needs no alignment.
WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// Calls fill(entry) for each entry of a list block (a word count, then
// entries of the given size); answers the count.
template <class F>
LONG EachEntry(HGLOBAL list, size_t entryBytes, F fill) {
  // Takes ownership of the list: it is freed here even when the lock fails, so callers must not
  // touch it afterwards.
  if (!list) return 0;
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(list));
  LONG count = p ? ReadWord(p) : 0;
  // Entries start after the two count bytes. With 2-byte entries, entry 3 lies at offset 2 + 3 * 2
  // = 8.
  for (LONG i = 0; i < count; ++i) fill(i, p + 2 + static_cast<size_t>(i) * entryBytes);
  if (p) GlobalUnlock(list);
  GlobalFree(list);
  return count;
}

// Five entries give the bounds 0 to 4; none gives the empty bound, because count - 1 would be -1.
void Reset(LONG array, LONG count) {
  ArrSetBounds(static_cast<WORD>(array), 0, count > 0 ? count - 1 : kArrEmpty);
}

}  // namespace

BOOL TevFontSet(HWND window, LPCSTR face, LONG size, LONG enhancement) {
  if (!window || !IsWindow(window) || !WndIsOwnWindow(window)) return FALSE;
  return FrmSetObjectFont(window, face ? face : "", static_cast<WORD>(size), static_cast<WORD>(enhancement), TRUE,
                          !WndIsFormChildOrColumn(window));
}

BOOL TevFontGet(HWND window, HSTRING* face, LONG* size, LONG* enhancement) {
  if (!window || !IsWindow(window) || !WndIsOwnWindow(window)) return FALSE;
  WndFontSpec font{};
  FrmGetWindowFontSpec(window, &font);
  // Forces an end within the buffer, so strlen cannot run past a face name that fills it.
  font.face[sizeof font.face - 1] = '\0';
  // Each output is optional. The face goes first, so if it cannot be stored, size and enhancement
  // stay unwritten.
  if (face && !LibStrSetText(face, font.face, static_cast<DWORD>(std::strlen(font.face)))) return FALSE;
  if (size) *size = font.size;
  if (enhancement) *enhancement = font.enh;
  return TRUE;
}

LONG TevFontGetNames(LONG flags, LONG array) {
  if (!IsArrayOf(array, ARR_STRING)) return 0;
  HGLOBAL list = FrmEnumFontNames(static_cast<WORD>(flags));
  // This lock only reads the count; it is released before EachEntry locks the block again and
  // frees it.
  const BYTE* p = list ? static_cast<const BYTE*>(GlobalLock(list)) : nullptr;
  LONG count = p ? ReadWord(p) : 0;
  if (p) GlobalUnlock(list);
  Reset(array, count);
  return EachEntry(list, WND_FACE_BYTES, [array](LONG i, const BYTE* e) {
    const char* name = reinterpret_cast<const char*>(e);
    // The length is bounded because a name that fills its whole entry has no closing zero.
    LibArrayPutText(array, i, name, static_cast<DWORD>(strnlen(name, WND_FACE_BYTES)));
  });
}

LONG TevFontGetSizes(LONG flags, LPCSTR face, LONG array) {
  if (!IsArrayOf(array, ARR_NUMBER)) return 0;
  HGLOBAL list = FrmEnumFontSizes(static_cast<WORD>(flags), face ? face : "");
  const BYTE* p = list ? static_cast<const BYTE*>(GlobalLock(list)) : nullptr;
  LONG count = p ? ReadWord(p) : 0;
  if (p) GlobalUnlock(list);
  Reset(array, count);
  return EachEntry(list, WND_SIZE_ENTRY_BYTES, [array](LONG i, const BYTE* e) {
    NUMBER n;
    NumFromLong(&n, ReadWord(e));
    ArrPutElement(NUMBER_SIZE, n.b, i, static_cast<WORD>(array));
  });
}
