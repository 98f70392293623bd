#include "shell/app/start_file.h"
#include "shell/app/tool_windows.h"
#include "shell/app/frame_state.h"
#include "shell/frame/view_set.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "data/data_access.h"
#include "model/app_record.h"
#include "engine/engine.h"
#include "model/run_state.h"
#include "model/edit_state.h"
#include "model/error_box.h"
#include "model/files/exe_writer.h"
#include "model/change_notify.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/kernel/file.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/kernel/system.h"
#include "platform/oleobj/oleobj.h"
#include "platform/user/user.h"
#include "shell/app/file_open.h"
#include "shell/app/neighbours.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"
#include "shell/prefs/prefs.h"
#include "windows/windows.h"

namespace {

constexpr UINT kCannotOpen = 1006;
constexpr UINT kCannotRead = 1007;
constexpr UINT kNotCompiled = 1008;
constexpr UINT kRunOnlyTitle = 2042;
constexpr UINT kRunOnlyCancel = 2044;
constexpr UINT kRuntimeLabel = 21044;
constexpr int kRunFilterKind = 1;

BOOL (*g_compile)(WORD*) = CmpCompileApplication;

void Wipe(char* p, size_t n) {
  volatile char* v = p;
  for (size_t i = 0; i < n; ++i) v[i] = 0;
}

// The next word of the command line, read by the tokenizer the switches
// and the argument vector use (a quoted name may hold blanks); the text
// is advanced past it and the blanks behind it.
std::string NextWord(const char*& text) {
  std::vector<char> buf(std::strlen(text) + 1);
  text += MaiNextToken(text, buf.data(), buf.size());
  return buf.data();
}

void ShowFrame(int showCommand) {
  if (!IsWindowVisible(hwndOutlineFrame))
    ShowWindow(hwndOutlineFrame, OedRecordedFrameShow(hwndOutlineFrame, showCommand));
  OedFitMainView();
  MaiNeighbours().refreshViews();
  MaiNeighbours().updateFrameNow();
  UpdateWindow(hwndOutlineFrame);
}

// The current application's path, from the outline's open-file record.
std::string CurrentPath() {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return "";
  const char* path = reinterpret_cast<const char*>(hdr + ohdr::OpenFileRecord + 8);
  return std::string(path, strnlen(path, 128));
}

// The edited application came from the start file, not from the template
// that stands in for a file that did not open.
bool StartFileIsOpen() {
  BYTE* hdr = OutlHeaderOf(OutlApplicationIndex());
  return hdr && !(hdr[ohdr::Flags2] & ohdr::fUntitled);
}

// A build from the command line says on stderr why it failed: nobody may
// be there to read a box.
void SayNotBuilt(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "%s: %s not written: %s.\n", maiProductName[0] ? maiProductName : "tarnwick", path.c_str(),
               why.c_str());
}

// Compiles and writes the image to `path` through a temporary file that
// replaces the path only once it is whole: a failed build leaves no new
// file and an old one untouched.
BOOL BuildImage(const std::string& path, BOOL withStub) {
  BOOL changed = FALSE;
  std::string why;
  if (MaiBuildImage(path.c_str(), withStub, &changed, &why)) return TRUE;
  SayNotBuilt(path, why);
  return FALSE;
}

// The path with the extension of its file name replaced; the name is cut
// at its first '.', a folder's dots are kept.
std::string WithExtension(std::string path, const char* extension) {
  size_t name = path.find_last_of("/\\");
  name = name == std::string::npos ? 0 : name + 1;
  size_t dot = path.find('.', name);
  if (dot != std::string::npos) path.resize(dot);
  return path + extension;
}

}  // namespace

BOOL MaiBuildImage(const char* path, BOOL withStub, BOOL* changed, std::string* why) {
  return MaiBuildImageAs(path, withStub, withStub ? FALSE : TRUE, nullptr, changed, why);
}

BOOL MaiBuildImageAs(const char* path, BOOL withStub, BOOL editable, LPCSTR iconPath, BOOL* changed,
                     std::string* why) {
  WORD work = 0;
  if (!g_compile(&work)) {
    LPCSTR failure = CmpLastFailure();
    if (why) *why = failure && *failure ? failure : "the application could not be compiled";
    return FALSE;
  }
  if (AppExeWriteToPath(path, editable, withStub, iconPath, changed)) return TRUE;
  if (why) *why = "the file could not be written";
  return FALSE;
}

void MaiSetBuildCompiler(BOOL (*compile)(WORD*)) { g_compile = compile ? compile : CmpCompileApplication; }

BOOL MaiOpenStartFile(LPSTR cmdLine, int showCommand) {
  if (MaiRunOnlyFlag) return MaiOpenRunOnly(cmdLine, showCommand);
  MaiSplash(FALSE);
  const char* rest = cmdLine;
  std::string token = NextWord(rest);
  OutlStateNest(TRUE);
  BOOL loaded = !token.empty() && OedFileOpen(token.c_str(), FALSE, FALSE) == 1;
  OutlStateNest(FALSE);
  if (loaded && MaiSwitches.build && !StartFileIsOpen()) loaded = FALSE;
  if (!loaded && MaiSwitches.build) {
    // Building the template in its place would write an image of nothing.
    std::fprintf(stderr, "%s: nothing built: %s.\n", maiProductName[0] ? maiProductName : "tarnwick",
                 token.empty() ? "-B needs the application file to build"
                               : ("\"" + token + "\" could not be opened as an application").c_str());
    maiExitStatus = 1;
    return FALSE;
  }
  if (!loaded && !OedNewApplication(FALSE)) return FALSE;
  if (!MaiSwitches.build) {
    ShowFrame(showCommand);
    // The frame is shown only now: it and the design windows come forward.
    OedBringForward(TRUE);
    if (MaiSwitches.libraryEditor && MaiSwitches.gotoName) {
      const char* name = static_cast<const char*>(LocalLock(MaiSwitches.gotoName));
      MaiNeighbours().goToNamedItem(name, MaiSwitches.gotoType);
      LocalUnlock(MaiSwitches.gotoName);
    }
    return TRUE;
  }
  // -B: build an executable and end.
  std::string exe = NextWord(rest);
  if (exe.empty()) exe = WithExtension(token, maiExeExtension);
  maiExitStatus = BuildImage(exe, TRUE) ? 0 : 1;
  return FALSE;
}

BOOL MaiOpenRunOnly(LPSTR cmdLine, int) {
  const char* rest = cmdLine;
  std::string name = NextWord(rest);
  AppFileRecord file;
  if (!name.empty()) {
    if (!MaiSwitches.quiet) Yield();
    file.hFile = OpenFile(name.c_str(), &file.of, OF_READ | OF_SHARE_DENY_WRITE);
    if (file.hFile == HFILE_ERROR) {
      ErrMessageBox(0, kCannotOpen, MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
  } else if (!MaiRunOnlyOpenDialog(&file)) {
    return FALSE;
  }
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  LONG r = AppFileLoad(hwndOutlineFrame, &file, TRUE, FALSE);
  if (r <= 0) {
    if (file.hFile != HFILE_ERROR && r == kAppFileNotBinary) _lclose(file.hFile);
    ErrMessageBox(0, kCannotRead, MB_OK | MB_ICONEXCLAMATION);
    SetCursor(old);
    return FALSE;
  }
  WORD index = static_cast<WORD>(r);
  BYTE* hdr = OutlHeaderOf(index);
  if (!hdr || !(hdr[ohdr::Flags] & ohdr::fStringsAttached)) {
    ErrMessageBox(0, kNotCompiled, MB_OK | MB_ICONEXCLAMATION);
    SetCursor(old);
    return FALSE;
  }
  OutlSetApplicationOutline(index);
  SetCursor(old);
  return TRUE;
}

BOOL MaiRunOnlyOpenDialog(AppFileRecord* file) {
  char label[32] = "", pattern[kFileFilterSize] = "", title[64] = "", cancel[16] = "";
  LoadString(maiInstance, kRuntimeLabel, label, sizeof label);
  EdcBuildFileFilter(kRunFilterKind, pattern);
  LoadString(maiInstance, kRunOnlyTitle, title, sizeof title);
  LoadString(maiInstance, kRunOnlyCancel, cancel, sizeof cancel);
  std::string filter = std::string(label) + pattern + ")";
  filter.push_back('\0');
  filter += pattern;
  char path[260] = "";
  if (!MaiNeighbours().openFileDialog(0, title, filter.c_str(), cancel, path, sizeof path)) return FALSE;
  file->hFile = OpenFile(path, &file->of, OF_READ | OF_SHARE_DENY_WRITE);
  return file->hFile != HFILE_ERROR;
}

BOOL MaiOpenDbLibrary(LPSTR cmdLine, int showCommand) {
  if (std::strlen(cmdLine) > kMaiDbTextMax) return FALSE;
  MaiDbLibraryFields fields;
  BOOL split = MaiSplitDbFields(cmdLine, &fields);
  // The password never stays on the command line, nor in the words the
  // running application would see.
  Wipe(cmdLine, std::strlen(cmdLine));
  for (int i = 0; strArgArray && i < nArgCount; ++i) Wipe(strArgArray[i], std::strlen(strArgArray[i]));
  if (!split) return FALSE;
  if (!fields.password[0]) {
    // The safer place: the environment, read once and cleared.
    if (const char* p = std::getenv(kMaiDbPasswordVariable)) {
      if (std::strlen(p) >= sizeof fields.password) {
        MaiWipeDbFields(&fields);
        return FALSE;
      }
      lstrcpyn(fields.password, p, sizeof fields.password);
      Wipe(const_cast<char*>(p), std::strlen(p));
      unsetenv(kMaiDbPasswordVariable);
    }
  }
  // Kept for the save: every field but the password.
  wsprintf(maiDbLibraryText, "%s/%s/%s/%s/", fields.table, fields.name, fields.database, fields.user);
  lstrcpyn(maiDbPassword, fields.password, sizeof maiDbPassword);
  // The library's copy goes to a folder of this user's own, never to a
  // fixed name in the current folder where another program could read or
  // replace it.
  std::string base = std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  std::string folder = base + "/tarn-dblib-XXXXXX";
  BOOL ok = mkdtemp(folder.data()) != nullptr;
  if (ok) {
    lstrcpyn(maiDbLibraryFile, (folder + "/library.app").c_str(), sizeof maiDbLibraryFile);
    ok = DbLoadAppFromDb(fields.table, fields.name, fields.database, fields.user, fields.password, maiDbLibraryFile);
  }
  MaiWipeDbFields(&fields);
  if (!ok) return FALSE;
  if (OedFileOpen(maiDbLibraryFile, FALSE, FALSE) != 1) return FALSE;
  if (!MaiRunOnlyFlag) ShowFrame(showCommand);
  return TRUE;
}

void MaiRunAtStart() {
  if (MaiRunOnlyFlag) {
    WndApplyWindowDefaults(0);
    std::string path = CurrentPath();
    KOOMRENAMECLIENT(maiOleClient, path.c_str());
  }
  WORD work = 0;
  RunApplication(&work);
  // Execute-only, nothing else is shown: a run that did not start ends
  // the program with a failing status rather than leaving it invisible.
  if (MaiRunOnlyFlag && !RunState.running) {
    std::fprintf(stderr, "%s: the application could not be run\n", maiProductName[0] ? maiProductName : "tarnwick");
    PostQuitMessage(1);
  }
}

BOOL MaiMakeRunFile() {
  std::string path = CurrentPath();
  if (path.empty()) {
    std::fprintf(stderr, "%s: no run file written: -M needs an application file that opens.\n",
                 maiProductName[0] ? maiProductName : "tarnwick");
    maiExitStatus = 1;
    return FALSE;
  }
  BOOL ok = BuildImage(WithExtension(path, MaiSwitches.compiled ? ".APP" : ".RUN"), FALSE);
  maiExitStatus = ok ? 0 : 1;
  return ok;
}
