#include "windows/table_class.h"

int TblGetClassKind(HWND window) {
  // The window's own class: asked of every message some hooks see, so no
  // look-up of the class by its name.
  if (!IsWindow(window) || GetClassWord(window, GCW_CBCLSEXTRA) < 4) return 0;
  DWORD tag = static_cast<DWORD>(GetClassLong(window, 0));
  return tag == kTblTagTable ? 1 : tag == kTblTagColumn ? 2 : 0;
}
