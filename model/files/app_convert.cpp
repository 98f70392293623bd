/*
 * Brings a file of an older version up to date when it is opened. AppFileOpen judges the version,
 * reopens a current file at once and passes an older one to ConvertOne, which runs the external
 * converter, reads its text output into a temporary outline, saves that as binary and swaps it
 * over the original. The developer's agreement and the nesting counts live in EditState, so
 * converting needs an open scope from AppFileEnterConversionScope. errShownFlag carries back
 * whether a failure has already been shown.
 */
#include "model/files/app_convert.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "model/edit_state.h"
#include "model/error_box.h"
#include "model/files/app_header.h"
#include "model/files/app_info.h"
#include "model/files/app_save.h"
#include "model/files/outline_file.h"
#include "model/files/safe_replace.h"
#include "model/files/text_form.h"
#include "model/kernel_api.h"
#include "model/outline.h"
#include "platform/kernel/exec.h"

namespace {

constexpr UINT kExclamation = 0x0030;
constexpr UINT kOkCancel = 0x0001;
constexpr int kIdOk = 1;

std::string converterFolder;
int (*runConverter)(const std::vector<std::string>&) = nullptr;
WORD conversionsRunning = 0;

std::string ProgramFolder() {
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return ".";
  // readlink does not terminate the text it stores, hence the one byte kept free in the buffer.
  self[n] = 0;
  return AppFileFolderOf(self);
}

int Run(const std::vector<std::string>& argv) {
  if (runConverter) return runConverter(argv);
  int code = 0;
  // The converter's exit code is dropped; its verdict is read from the list file by
  // ConverterAgreed.
  return tarn::RunProgram(argv, code);
}

// The converter's answer: a first line that begins with "0" and nothing
// after it.
bool ConverterAgreed(const std::string& listFile) {
  std::ifstream in(listFile, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (all.empty() || all[0] != '0') return false;
  size_t eol = all.find('\n');
  if (eol == std::string::npos) return true;
  // "0" or "0\r\n" passes and "0\nx" fails. A list the converter left untouched fails too, because
  // its second line still holds the output path.
  std::string rest = all.substr(eol + 1);
  return rest.find_first_not_of("\r\n") == std::string::npos;
}

// Removes the temporary files on every way out of ConvertOne; an empty name is skipped.
struct Temps {
  std::string output, list;
  ~Temps() {
    if (!output.empty()) ::unlink(output.c_str());
    if (!list.empty()) ::unlink(list.c_str());
  }
};

// Converts one file into a current binary file under a temporary name and
// renames that over the original. errShownFlag tells a shown failure.
bool ConvertOne(HWND owner, const std::string& path, WORD version) {
  char exe[16];
  // Version 301 gives TQCVT301.EXE. Even a five-digit version fits, with 14 characters and the
  // terminator.
  std::snprintf(exe, sizeof exe, "TQCVT%03u.EXE", version);
  std::string converter = AppFileConverterFolder() + "/" + exe;
  if (::access(converter.c_str(), X_OK) != 0) {
    ErrMessageBox(owner, kErrNoConverter, kExclamation, exe);
    return false;
  }
  // Checked before the developer is asked, so that nobody agrees to a conversion whose result
  // could not be stored.
  if (::access(path.c_str(), W_OK) != 0) {
    ErrMessageBox(owner, kErrNoWriteAccess, kErrStopStyle, path.c_str());
    return false;
  }
  Temps t;
  // The temporary files lie in the original's own folder, since a rename works only within one
  // file system.
  std::string folder = AppFileFolderOf(path);
  if (!AppFileReserveTempName(folder, "~TQ", &t.output) || !AppFileReserveTempName(folder, "~TQ", &t.list)) {
    ErrMessageBox(owner, kErrNoTempName, kErrStopStyle, path.c_str());
    return false;
  }
  {
    // The inner block closes the list before the converter starts, which overwrites this same file
    // with its answer.
    std::ofstream list(t.list, std::ios::binary | std::ios::trunc);
    list << path << '\n' << t.output << '\n';
    if (!list.flush()) {
      ErrMessageBox(owner, kErrNoWriteAccess, kErrStopStyle, t.list.c_str());
      return false;
    }
  }
  // One agreement covers the further files of the same outermost scope, and the AutoConvert
  // setting makes the question unnecessary.
  bool agreed = EditState && (EditState->conversionAgreed || EditState->autoConvert);
  if (!agreed) {
    if (ErrMessageBox(owner, kErrAskConversion, kOkCancel | kExclamation, path.c_str()) != kIdOk) {
      // The question itself set the flag though no failure was shown; cleared, it lets AppFileOpen
      // report the version.
      errShownFlag = 0;
      return false;
    }
    if (EditState) EditState->conversionAgreed = 1;
  }
  if (Run({converter, "@" + t.list}) != 0) {
    ErrMessageBox(owner, kErrNoConverter, kExclamation, exe);
    return false;
  }
  if (!ConverterAgreed(t.list)) {
    errShownFlag = 0;
    return false;
  }
  AppFileRecord out;
  out.hFile = OpenFile(t.output.c_str(), &out.of, OF_READ);
  if (out.hFile == HFILE_ERROR) return false;
  ++conversionsRunning;
  LONG index = AppFileReadTextOnce(owner, &out);
  --conversionsRunning;
  // The reader may have closed the file and set the handle to HFILE_ERROR.
  if (out.hFile != HFILE_ERROR) _lclose(out.hFile);
  if (index <= 0) {
    // Counts the failure as shown, so that AppFileOpen adds no second box.
    errShownFlag = 1;
    return false;
  }
  WORD saved = OutlCurrentIndex();
  OutlMakeCurrent(static_cast<WORD>(index));
  HFILE w = _lopen(t.output.c_str(), OF_WRITE);
  // Writing zero bytes cuts the file off at the current position, here its start, so no rest of
  // the longer text can remain behind the binary data.
  bool ok = w != HFILE_ERROR && (_lwrite(w, "", 0), AppFileSaveRunOnly(w));
  OutlFree(OutlHeaderHandle(static_cast<WORD>(index)));
  OutlRestoreCurrent(saved);
  if (!ok) return false;
  // The original is replaced in one step, never deleted first: when that
  // step fails the original is still whole and the developer is told.
  if (!AppFileReplace(t.output, path)) {
    ErrMessageBox(owner, kErrCannotReplace, kErrStopStyle, path.c_str());
    errShownFlag = 1;
    return false;
  }
  t.output.clear();  // renamed into place
  return true;
}

}  // namespace

void AppFileSetConverterFolder(const std::string& folder) { converterFolder = folder; }
const std::string& AppFileConverterFolder() {
  if (converterFolder.empty()) converterFolder = ProgramFolder();
  return converterFolder;
}
void AppFileSetConverterRunner(int (*runner)(const std::vector<std::string>&)) { runConverter = runner; }

void AppFileEnterConversionScope(HWND owner) {
  if (!EditState) return;
  // Going from 0 to 1 forgets the last agreement; going from 1 to 2 keeps it for the inner scope.
  if (EditState->openNesting++ == 0) EditState->conversionAgreed = 0;
  EditState->conversionOwner = owner;
}

void AppFileLeaveConversionScope() {
  // A surplus call does nothing, as the unsigned count would otherwise wrap to 65535.
  if (EditState && EditState->openNesting) --EditState->openNesting;
}

int AppFileOpen(HWND owner, AppFileRecord* r, const BYTE* header, BOOL showMessages) {
  owner = ErrOwnerWindow(owner);
  std::string path = r->of.szPathName;
  AppFileInfo info{};
  if (header) {
    BOOL magic, notBinary, current, runOnly;
    info.version = AppFileParseHeader(header, &magic, &notBinary, &current, &runOnly);
    info.recognised = info.binary = magic;
    info.current = current;
    info.runOnly = runOnly;
  } else {
    AppFileGetInfo(path.c_str(), &info);
  }
  // Closed before any conversion, because the file is about to be replaced; each successful return
  // has opened it again.
  if (r->hFile != HFILE_ERROR) _lclose(r->hFile);
  r->hFile = HFILE_ERROR;
  bool convertible = (header || (info.recognised && info.binary));
  if (convertible && info.current) {
    // OutlEnsureFile works on a copy, so on failure the caller's record keeps its closed handle.
    BYTE rec[sizeof(AppFileRecord)];
    std::memcpy(rec, r, sizeof rec);
    if (!OutlEnsureFile(rec, OF_READ)) return 0;
    std::memcpy(r, rec, sizeof rec);
    return 1;
  }
  bool inScope = EditState && EditState->openNesting > 0;
  // Version 423 is refused like any newer one, since converters only lead up to 422. A given
  // header with the wrong magic also ends here, through recognised.
  if (!convertible || !inScope || info.version >= appfile::kVersion || info.runOnly || !info.recognised) {
    if (showMessages) ErrBox(owner, kErrIncorrectVersion);
    return 0;
  }
  WORD saved = OutlCurrentIndex();
  if (EditState) {
    ++EditState->conversionNesting;
    EditState->conversionOwner = owner;
  }
  // Cleared so that the test after ConvertOne can tell whether a box has already named the cause.
  errShownFlag = 0;
  bool ok = ConvertOne(owner, path, info.version);
  if (!ok && !errShownFlag && showMessages) ErrBox(owner, kErrIncorrectVersion);
  OutlRestoreCurrent(saved);
  if (EditState) {
    --EditState->conversionNesting;
    EditState->conversionOwner = 0;
  }
  if (!ok) return 0;
  BYTE rec[sizeof(AppFileRecord)];
  std::memcpy(rec, r, sizeof rec);
  if (!OutlEnsureFile(rec, OF_READ)) {
    ErrBox(owner, kErrCannotReadFile);
    return 0;
  }
  std::memcpy(r, rec, sizeof rec);
  return 1;
}
