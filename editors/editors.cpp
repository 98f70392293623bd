#include "editors/editors.h"

#include <cstring>
#include <string>

#include "model/error_box.h"
#include "model/memory.h"
#include "model/kernel_api.h"
#include "platform/kernel/file.h"

HITEM classEditorClass = 0;
HITEM classEditorSample = 0;
HITEM classEditorSampleShown = 0;
HWND classEditorPreview = 0;
HWND classEditorSampleWindow = 0;
BOOL includeMerging = FALSE;

namespace {
std::string& searchPath() {
  static std::string path;
  return path;
}
constexpr UINT kErrPathTooLong = 2708;
constexpr UINT kErrPathBlank = 2711;
constexpr int kMaxPathSemicolons = 20;
}  // namespace

BOOL IncCheckSearchPath(HWND owner, LPCSTR text) {
  int semicolons = 0;
  bool blank = false;
  for (const char* p = text ? text : ""; *p; ++p) {
    semicolons += *p == ';';
    blank |= *p == ' ';
  }
  if (semicolons >= kMaxPathSemicolons) {
    ErrMessageBox(owner, kErrPathTooLong, MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (blank) {
    ErrMessageBox(owner, kErrPathBlank, MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

void IncSetSearchPath(LPCSTR text) { searchPath() = text ? text : ""; }
LPCSTR IncSearchPath() { return searchPath().c_str(); }
BOOL IncFindFileOnPath(LPCSTR, LPVOID) { return FALSE; }
void IncCloseIncludedWindows(HITEM) {}
void IncMergeIncludedItems(HITEM) {}
void IncRefreshAll(BOOL) {}
void IncRefreshItem(HITEM, BOOL, BOOL) {}
void IncCheckFilesChanged(BOOL, BOOL) {}
void IncShowItemInfo(HITEM) {}
void IncEditLibraryOfItem(HITEM) {}
void IncMergeAll() {}
WORD IncLibraryOfItem(HITEM) { return 0; }

namespace {

// Least form until the include libraries exist: a file include names a
// file that opens in the current folder or along the include path; with
// no include database to reach, database values are taken as they are.
BOOL OpenIncludeFileLeast(LPCSTR name) {
  if (!name || !*name) return FALSE;
  OFSTRUCT of;
  if (OpenFile(name, &of, OF_EXIST) != HFILE_ERROR) return TRUE;
  std::string path = searchPath();
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find(';', at);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(at, end - at);
    if (!dir.empty()) {
      if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
      if (OpenFile((dir + name).c_str(), &of, OF_EXIST) != HFILE_ERROR) return TRUE;
    }
    at = end + 1;
  }
  return FALSE;
}
BOOL ConnectIncludeDatabaseLeast(HITEM, LPCSTR) { return TRUE; }
BOOL FetchDatabaseIncludeLeast(HITEM, LPCSTR) { return TRUE; }

const IncLineStoreHooks kLeastHooks = {OpenIncludeFileLeast, ConnectIncludeDatabaseLeast, FetchDatabaseIncludeLeast};
IncLineStoreHooks lineStoreHooks = kLeastHooks;

}  // namespace

const IncLineStoreHooks& IncGetLineStoreHooks() { return lineStoreHooks; }
void IncSetLineStoreHooks(const IncLineStoreHooks* hooks) { lineStoreHooks = hooks ? *hooks : kLeastHooks; }
