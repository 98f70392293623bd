// Least form of the outline built-ins' probe, load and unload that the
// browser reads libraries with, until those built-ins exist: the same
// library file reader that include libraries merge from.
#include "editors/include_libs.h"
#include "editors/lib_browser.h"
#include "model/files/app_info.h"
#include "model/outline.h"

BOOL BrowseOutlineUsable(LPCSTR path) {
  AppFileInfo info{};
  return AppFileGetInfo(path, &info) && info.recognised && info.current && !info.runOnly;
}

WORD BrowseOutlineLoad(LPCSTR path) { return IncReadLibraryFile(path); }

void BrowseOutlineUnload(WORD outline) {
  WORD current = OutlCurrentIndex();
  if (HGLOBAL header = OutlHeaderHandle(outline)) OutlFree(header);
  OutlRestoreCurrent(current);
}
