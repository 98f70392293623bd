/*
 * Manages the file behind an outline: opening it for segments read on demand, replacing it on
 * save, and opening an application from a path. The header holds a handle word followed by an
 * OFSTRUCT; HFILE_ERROR together with a path means that the file is closed but can be reopened. A
 * save loads every segment, writes a temporary file, swaps it in and leaves the header in just
 * that state, so that OutlEnsureFile can open the new file later.
 */
#include "model/files/outline_file.h"

#include <cstring>
#include <string>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "model/error_box.h"
#include "model/files/app_load.h"
#include "model/files/app_save.h"
#include "model/files/safe_replace.h"
#include "model/files/text_form.h"
#include "model/heap_layout.h"
#include "model/kernel_api.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/segments.h"

namespace {

bool Exists(const char* path) { return ::access(path, F_OK) == 0; }

// Fills `of` with the full native path without opening anything.
bool Qualify(LPCSTR path, OFSTRUCT* of) {
  std::memset(of, 0, sizeof *of);
  OpenFile(path, of, OF_PARSE);
  return of->szPathName[0] != 0;
}

// A symbolic link stays: the file it names is replaced.
std::string LinkTarget(const char* path) {
  struct stat st;
  char real[PATH_MAX];
  // lstat looks at the link itself, where stat would follow it. For a link whose target is missing
  // realpath fails, and the path is answered unchanged.
  if (::lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path, real)) return real;
  return path;
}

}  // namespace

BOOL OutlEnsureFile(BYTE* record, UINT mode) {
  // The word is read signed, so a stored 0xFFFF becomes -1, which is HFILE_ERROR.
  HFILE h = static_cast<HFILE>(tarn::gets16(record));
  if (h != HFILE_ERROR) return TRUE;
  OFSTRUCT of;
  std::memcpy(&of, record + 2, sizeof of);
  if (of.szPathName[0]) {
    h = OpenFile(of.szPathName, &of, static_cast<UINT>(mode | OF_REOPEN));
  } else {
    char name[144];
    if (GetTempFileName(0, "TQP", 0, name)) {
      h = OpenFile(name, &of, static_cast<UINT>(mode | OF_CREATE));
      if (h != HFILE_ERROR) {
        // No stored image starts at offset 0.
        static const BYTE zeros[16] = {};
        if (_lwrite(h, zeros, sizeof zeros) != sizeof zeros) {
          _lclose(h);
          ::unlink(of.szPathName);
          std::memset(record + 2, 0, sizeof of);
          ErrBox(0, kErrCannotWriteFile);
          return FALSE;
        }
      }
    }
  }
  if (h == HFILE_ERROR) {
    std::string shown = of.szPathName;
    // With the stored path cleared, the next call creates a temporary file instead of trying this
    // path again.
    std::memset(record + 2, 0, sizeof of);
    ErrMessageBox(0, kErrCannotCreateFile, kErrStopStyle, shown.c_str());
    return FALSE;
  }
  tarn::put16(record, static_cast<WORD>(h));
  std::memcpy(record + 2, &of, sizeof of);
  return TRUE;
}

BOOL OutlLoadAllSegments() {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return FALSE;
  WORD end = tarn::get16(hdr + ohdr::DescriptorEnd);
  // The header is fetched anew at each step, so no pointer to it is kept across a segment load.
  for (WORD d = ohdr::FirstDescriptor; d + heap::kDescriptorBytes <= end; d += heap::kDescriptorBytes)
    if ((OutlCurrentHeader()[d + heap::segFlags] & heap::sfInUse) && !OutlSegSelector(d)) return FALSE;
  return TRUE;
}

BOOL OutlSaveToFile(WORD index, LPCSTR path, BOOL binary, BOOL indented) {
  WORD saved = OutlCurrentIndex();
  if (!OutlMakeCurrent(index) || !index) return FALSE;
  BOOL ok = FALSE;
  OFSTRUCT of;
  std::string tmp;
  std::string target;
  if (Qualify(path, &of)) target = LinkTarget(of.szPathName);
  // The temporary file lies in the target's own folder, so that the rename stays inside one file
  // system.
  if (!target.empty() && (!Exists(target.c_str()) || ::access(target.c_str(), W_OK) == 0) &&
      AppFileReserveTempName(AppFileFolderOf(target), "~TQT", &tmp)) {
    // Every segment comes into memory first: once the new file replaces
    // the old one, nothing may be read from the old file.
    HFILE f = OutlLoadAllSegments() ? _lopen(tmp.c_str(), OF_WRITE) : HFILE_ERROR;
    if (f != HFILE_ERROR) ok = binary ? AppFileSaveForBuiltin(f) : AppFileWriteText(f, indented);
    ok = ok && AppFileReplace(tmp, target);
    if (ok) {
      BYTE* hdr = OutlCurrentHeader();
      OutlCloseFile(hdr + ohdr::FileHandle);
      OFSTRUCT done;
      std::memset(&done, 0, sizeof done);
      // OF_PARSE fills in the path without opening the file. It is the path as given, so for a
      // symbolic link the link is recorded and not its target.
      OpenFile(of.szPathName, &done, OF_PARSE);
      std::memcpy(hdr + ohdr::OpenFileRecord, &done, sizeof done);
      tarn::put16(hdr + ohdr::FileHandle, static_cast<WORD>(HFILE_ERROR));
    } else {
      ::unlink(tmp.c_str());
    }
  }
  OutlRestoreCurrent(saved);
  return ok;
}

LONG AppFileOpenPath(HWND owner, LPCSTR path, BOOL runOnlyAllowed, BOOL editableRequired) {
  AppFileRecord rec;
  rec.hFile = OpenFile(path, &rec.of, OF_READ | OF_SHARE_DENY_NONE);
  if (rec.hFile == HFILE_ERROR) {
    ErrBox(owner, kErrCannotReadFile);
    return 0;
  }
  LONG r = AppFileLoad(owner, &rec, runOnlyAllowed, editableRequired);
  if (r != kAppFileNotBinary) return r;
  // The attempt to load a binary may have moved the file position, so the text is read from byte
  // 0.
  _llseek(rec.hFile, 0, FILE_BEGIN);
  return AppFileReadTextOnce(owner, &rec);
}

void DiskFlush() { ::sync(); }
