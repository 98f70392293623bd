// Reading a library as an outline of its own, and the services the shell
// installs for the include libraries.
#include <cstdio>
#include <cstring>

#include "data/lib_store.h"
#include "editors/include_internal.h"
#include "editors/include_libs.h"
#include "editors/include_services.h"
#include "model/error_box.h"
#include "platform/kernel/msgbox.h"
#include "model/files/app_convert.h"
#include "model/files/app_info.h"
#include "model/files/app_load.h"
#include "model/files/subtree_ops.h"
#include "model/files/text_form.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "platform/kernel/file.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"

namespace {

constexpr UINT kCannotLoad = 2705;
constexpr UINT kCannotLocate = 2707;
constexpr UINT kCannotLoadFromDb = 2712;
constexpr UINT kRefreshing = 5052;

// Starts with each callback null, which is why the callers of IncServices test a pointer before
// they call it.
IncShellServices services{};

// Reads the open file as an application: the binary form, else the text
// form; the outline index or 0.
WORD ReadOutline(AppFileRecord* file) {
  // Reading can change the current outline, so the caller's one is noted here and put back whether
  // or not the read succeeds.
  WORD saved = OutlCurrentIndex();
  LONG r = AppFileRead(0, file, FALSE, TRUE);
  if (r == kAppFileNotBinary) {
    // The binary attempt has already moved the file position, so the text reader needs a rewind to
    // see the file from its start. Other binary errors skip this retry and end as 0.
    _llseek(file->hFile, 0, 0);
    r = AppFileReadTextOnce(0, file);
  }
  OutlRestoreCurrent(saved);
  return r > 0 ? static_cast<WORD>(r) : 0;
}

// A binary library of an older version is converted in place first (the
// developer agrees once per conversion scope, or -A agrees for him).
bool ConvertIfOlder(AppFileRecord* file) {
  AppFileInfo info{};
  // Text files, unrecognised files and binaries that are already current need no conversion. A
  // failed query also answers true, which leaves it to the read that follows to fail.
  if (!AppFileGetInfo(file->of.szPathName, &info) || !info.recognised || !info.binary || info.current) return true;
  AppFileEnterConversionScope(0);
  bool converted = AppFileOpen(0, file, nullptr, TRUE) == 1;
  AppFileLeaveConversionScope();
  return converted;
}

bool OpenAndRead(const std::string& path, inc::Library* out) {
  AppFileRecord file;
  file.hFile = OpenFile(path.c_str(), &file.of, OF_READ | OF_SHARE_DENY_NONE);
  if (file.hFile == HFILE_ERROR) return false;
  if (!ConvertIfOlder(&file)) {
    // The conversion works on the same record and may leave it without a handle, so the handle is
    // tested before it is closed.
    if (file.hFile != HFILE_ERROR) _lclose(file.hFile);
    return false;
  }
  // Taken after a possible conversion, because converting in place rewrites the file and the stamp
  // has to describe the file that is read.
  tarn::GetFileDosDateTime(file.hFile, out->date, out->time);
  out->outline = ReadOutline(&file);
  if (!out->outline && file.hFile != HFILE_ERROR) _lclose(file.hFile);
  return out->outline != 0;
}

}  // namespace

WORD IncReadLibraryFile(LPCSTR path) {
  inc::Library lib;
  return path && OpenAndRead(path, &lib) ? lib.outline : 0;
}

// Copies the whole struct, so the shell need not keep its own alive. Null puts all callbacks back
// to null.
void IncSetShellServices(const IncShellServices* s) { services = s ? *s : IncShellServices{}; }
const IncShellServices& IncServices() { return services; }

namespace inc {

// With text, the resource string serves as a wsprintf format. Without text it is copied literally
// and percent signs in it mean nothing.
void Status(UINT id, LPCSTR text) {
  if (!services.statusText) return;
  char format[128] = "", line[400] = "";
  LoadString(0, id, format, sizeof format);
  if (text) wsprintf(line, format, text);
  else lstrcpyn(line, format, sizeof line);
  services.statusText(line);
}

// The shell's callback is handed the current outline's index, so the outline that owns the item
// must be current here.
void Deleted(HITEM item) {
  if (services.deleteItem) services.deleteItem(OutlCurrentIndex(), item);
  else ItemDelete(item);
}

// On success the caller owns the outline and any temporary file, and gives both back through
// CloseLibrary. On failure the user has been told and the temporary file is gone. Either way the
// application is the current outline again on return.
bool LoadLibrary(HITEM library, Library* out) {
  *out = Library{};
  std::string text = Text(library);
  Status(kRefreshing, text.c_str());
  WORD app = OutlCurrentIndex();
  bool loaded = false;
  if (ItemGetType(library) == itype::DBInclude) {
    out->fromDatabase = true;
    char temp[kIncFileNameMax] = "";
    loaded = IncGetDbConnect(library, nullptr) && GetTempFileName(0, "TQT", 0, temp) != 0;
    if (loaded) {
      // Recorded before the database load, because GetTempFileName has already created the file
      // and a failed load must still find it to delete it.
      out->tempFile = temp;
      const IncDbConnect& c = IncConnectBlock();
      loaded = DbLoadAppFromDb(c.table, c.name, c.database, c.user, c.password, temp) && OpenAndRead(temp, out);
    }
    if (!loaded) {
      if (!out->tempFile.empty()) std::remove(out->tempFile.c_str());
      out->tempFile.clear();
      ErrMessageBox(0, kCannotLoadFromDb, MB_OK | MB_ICONEXCLAMATION);
    }
  } else {
    char path[kIncFileNameMax] = "";
    // A name with a directory part passes this lookup untested, so if no such file exists the
    // message is kCannotLoad with the path, not kCannotLocate.
    if (!IncFindFileOnPath(text.c_str(), path)) {
      ErrMessageBox(0, kCannotLocate, MB_OK | MB_ICONEXCLAMATION, text.c_str());
    } else if (!(loaded = OpenAndRead(path, out))) {
      ErrMessageBox(0, kCannotLoad, MB_OK | MB_ICONEXCLAMATION, static_cast<LPCSTR>(path));
    }
  }
  if (loaded) {
    OutlMakeCurrent(out->outline);
    OutlUnmarkAll();
  }
  OutlRestoreCurrent(app);
  return loaded;
}

// Frees the outline before deleting the temporary file it was read from. The final reset leaves no
// outline and no file name, so a second call does nothing.
void CloseLibrary(Library* lib) {
  if (lib->outline) {
    WORD app = OutlCurrentIndex();
    OutlFree(OutlHeaderHandle(lib->outline));
    OutlRestoreCurrent(app);
  }
  if (!lib->tempFile.empty()) std::remove(lib->tempFile.c_str());
  *lib = Library{};
}

}  // namespace inc
