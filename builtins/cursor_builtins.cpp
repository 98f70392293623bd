/*
 * Gives an item window a cursor of one of three kinds, taken from a file, a String's bytes, a
 * template or the system. Each source is turned into a cursor handle and passed to Install, which
 * hands it to the frame layer along with who owns it. Image bytes travel through a global memory
 * block that InstallFromBlock frees.
 */
#include "builtins/cursor_builtins.h"

#include <string>

#include "builtins/picture_templates.h"
#include "model/grammar/item_type_codes.h"
#include "builtins/services.h"
#include "builtins/str_result.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "windows/cursors.h"
#include "windows/pic_bitmap.h"

namespace {

bool Usable(HWND window, LONG kind) {
  return window && IsWindow(window) && LibIsItemWindow(window) && kind >= CURSOR_Window && kind <= CURSOR_DisableDrop;
}

// Takes over an owned cursor even on failure: if the window refuses it, it is destroyed here, so
// callers have nothing to clean up. isIcon must match the handle, as it also goes to the destroy
// call.
BOOL Install(HWND window, HCURSOR cursor, LONG kind, BOOL isIcon, BOOL owned) {
  if (!cursor) return FALSE;
  if (FrmSetDesignCursor(window, cursor, static_cast<WORD>(kind), isIcon, owned)) return TRUE;
  if (owned) FrmDestroyCursor(cursor, isIcon);
  return FALSE;
}

// A cursor or icon file image of at least 2 bytes in a block of its own;
// the block is freed.
BOOL InstallFromBlock(HWND window, HGLOBAL block, DWORD size, LONG kind) {
  if (!block) return FALSE;
  BOOL isIcon = FALSE;
  int w = 0, h = 0;
  HCURSOR cursor = 0;
  // Smaller images skip the loader; cursor stays 0 and Install answers FALSE.
  if (size >= 2) {
    FARADDR image = GlobalLockFar(block);
    if (image) cursor = PicLoadIconCursorFromMemory(tarn::ProgramInstance(), image, &isIcon, &w, &h);
    GlobalUnlock(block);
  }
  GlobalFree(block);
  return Install(window, cursor, kind, isIcon, TRUE);
}

}  // namespace

BOOL TevCursorSetFile(HWND window, LPCSTR file, LONG kind) {
  if (!Usable(window, kind) || !file || !*file) return FALSE;
  BOOL isIcon = FALSE;
  int w = 0, h = 0;
  return Install(window, PicLoadCursorFile(tarn::ProgramInstance(), file, &isIcon, &w, &h), kind, isIcon, TRUE);
}

BOOL TevCursorSetString(HWND window, HSTRING string, LONG kind) {
  std::string bytes = LibStrBytes(string);
  // The bytes are copied and the reference released before the checks, so a refused call does not
  // leak the String.
  HstrRelease(string);
  if (!Usable(window, kind) || bytes.size() < 2) return FALSE;
  DWORD size = static_cast<DWORD>(bytes.size());
  return InstallFromBlock(window, LibBytesBlock(bytes.data(), size), size, kind);
}

BOOL TevCursorSet(HWND window, HITEM cursor, LONG kind) {
  if (!Usable(window, kind)) return FALSE;
  // System cursor ids fit in 16 bits, so a larger value must be an item, and one of the right
  // type.
  if (cursor > 0xFFFF) {
    if (!ItemPtr(cursor) || ItemGetType(cursor) != itype::ResCursor) return FALSE;
    DWORD size = 0;
    HGLOBAL block = LibTemplatePicture(cursor, nullptr, &size);
    return InstallFromBlock(window, block, size, kind);
  }
  // System cursors are shared: the window does not own them.
  HCURSOR system = cursor ? LoadCursor(0, MAKEINTRESOURCE(cursor)) : 0;
  return Install(window, system, kind, FALSE, FALSE);
}

BOOL TevCursorClear(HWND window, LONG kind) {
  if (!Usable(window, kind)) return FALSE;
  return FrmSetDesignCursor(window, 0, static_cast<WORD>(kind), FALSE, FALSE);
}
