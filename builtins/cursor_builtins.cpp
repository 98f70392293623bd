#include "builtins/cursor_builtins.h"

#include "builtins/services.h"
#include "platform/kernel/module.h"
#include "windows/cursors.h"
#include "windows/pic_bitmap.h"

namespace {

bool Usable(HWND window, LONG kind) {
  return window && IsWindow(window) && LibIsItemWindow(window) && kind >= CURSOR_Window && kind <= CURSOR_DisableDrop;
}

}  // namespace

BOOL TevCursorSetFile(HWND window, LPCSTR file, LONG kind) {
  if (!Usable(window, kind) || !file || !*file) return FALSE;
  BOOL isIcon = FALSE;
  int w = 0, h = 0;
  HCURSOR cursor = PicLoadCursorFile(tarn::ProgramInstance(), file, &isIcon, &w, &h);
  if (!cursor) return FALSE;
  if (FrmSetDesignCursor(window, cursor, static_cast<WORD>(kind), isIcon, TRUE)) return TRUE;
  FrmDestroyCursor(cursor, isIcon);
  return FALSE;
}

BOOL TevCursorClear(HWND window, LONG kind) {
  if (!Usable(window, kind)) return FALSE;
  return FrmSetDesignCursor(window, 0, static_cast<WORD>(kind), FALSE, FALSE);
}
