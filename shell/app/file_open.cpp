#include "shell/app/file_open.h"

#include "shell/views/line_edit.h"
#include "windows/ole_objects.h"
#include "shell/app/options_bar.h"
#include "shell/frame/view_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "editors/include_libs.h"
#include "model/run_state.h"
#include "model/change_notify.h"
#include "model/display_lines.h"
#include "model/error_box.h"
#include "model/files/outline_file.h"
#include "model/files/text_form.h"
#include "model/files/text_writer.h"
#include "model/item_insert.h"
#include "model/type_info.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/files/text_reader.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/kernel/system.h"
#include "platform/user/user.h"
#include "compiler/compiler.h"
#include "shell/app/db_library_store.h"
#include "shell/app/frame_status.h"
#include "windows/windows.h"
#include "shell/app/file_dialogs.h"
#include "shell/frame/frame_services.h"
#include "shell/app/file_filters.h"
#include "designer/designer.h"
#include "shell/edc/edc.h"
#include "shell/prefs/pref_keys.h"
#include "shell/app/neighbours.h"
#include "shell/command_line.h"
#include "shell/views/view_state.h"
#include "shell/app/outline_frame.h"
#include "shell/app/tool_windows.h"
#include "shell/app/startup_state.h"
#include "shell/frame/outline_commands.h"
#include "platform/user/menus.h"

namespace {

constexpr UINT kPromptChanged = 2006;
constexpr UINT kNewAppMissing = 2724;
constexpr UINT kOpenTitle = 2043;
constexpr UINT kSaveAsTitle = 2062;
constexpr UINT kNoWriteAccess = 2035;
constexpr DWORD kOpenHelp = 515;
constexpr DWORD kSaveAsHelp = 3;
constexpr UINT kUpdatingClasses = 5053;

// The name is kept as the file system spells it, whichever form it came
// in (a relative name, the file dialogs' DOS form, a mix of the two).
void SetCurrentName(LPCSTR name, BOOL untitled) {
  std::string native;
  if (!untitled && name && *name && tarn::ResolvePath(name, native)) name = native.c_str();
  lstrcpyn(oedCurrentFileName, untitled || !name ? maiUntitledName : name, sizeof oedCurrentFileName);
  MaiNeighbours().setFrameTitle();
}

void MarkLoaded(WORD index, BOOL untitled) {
  OutlSetApplicationOutline(index);
  BYTE* hdr = OutlHeaderOf(index);
  if (!hdr) return;
  WORD flags = tarn::get16(hdr + ohdr::Flags2);
  flags = untitled ? (flags | ohdr::fUntitled) : (flags & ~ohdr::fUntitled);
  tarn::put16(hdr + ohdr::Flags2, flags);
}

// Opening a file or the template does not count as a change.
void ClearModified(WORD index) {
  if (BYTE* hdr = OutlHeaderOf(index)) hdr[ohdr::Flags] &= static_cast<BYTE>(~ohdr::fModified);
}

// New objects whose server has not reported yet die with the application.
void FreeApplicationOutline(WORD index) {
  // Its design windows show items that are about to go.
  OutlCall(index, [](WORD) {
    OedDestroyDesignWindows();
    OleCloseAppObjects();
  }, index);
  if (HGLOBAL h = OutlHeaderHandle(index)) OutlFree(h);
}

void FreeEditedApplication() {
  WORD index = OutlApplicationIndex();
  if (!index) return;
  FreeApplicationOutline(index);
  OutlSetApplicationOutline(0);
}

// An empty outline with its Application item: the last fallback.
WORD MakeEmptyApplication() {
  WORD index = OutlCreate(0, TRUE, FALSE);
  if (!index) FatalExit(33023);
  HITEM root = tarn::get32(OutlCurrentHeader() + ohdr::hItemTop);
  HITEM app = ItemInsert(root, 0, itype::Application, nullptr, TRUE, FALSE, FALSE);
  if (app) tarn::put32(OutlCurrentHeader() + ohdr::ApplicationItem, app);
  return index;
}

// A text form brings its items without their classes' values: those are
// resolved before the windows that show them are made.
void MakeTextDesignWindows(WORD index) {
  OedSetStatusTextId(kUpdatingClasses);
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  WndRefreshClassInfo(index, 0, 1);
  SetCursor(old);
  OedSetStatusText("");
  OedCreateDesignWindows();
}

}  // namespace

BOOL autoSaveOnRun = FALSE;
BOOL saveCompiled = FALSE;

int OedQuerySave(UINT promptId) {
  BYTE* hdr = OutlHeaderOf(OutlApplicationIndex());
  if (!hdr) return 1;
  // A line that is still being typed is part of what would be saved.
  if (!EdcEndLineEdit(FALSE)) return 0;
  if (hwndTabOrderBox && IsWindow(hwndTabOrderBox)) FedTabOrderQueryClose(hwndTabOrderBox);
  hdr = OutlHeaderOf(OutlApplicationIndex());
  if (!hdr || !(hdr[ohdr::Flags] & ohdr::fModified)) return 1;
  bool untitled = (tarn::get16(hdr + ohdr::Flags2) & ohdr::fUntitled) != 0;
  int answer = IDYES;
  if (!(autoSaveOnRun && !untitled && MaiNeighbours().prefGetInt(kPrefAutoSave)))
    answer = ErrMessageBox(hwndOutlineFrame, promptId, MB_YESNOCANCEL | MB_ICONQUESTION, oedCurrentFileName);
  if (answer == IDCANCEL) return 0;
  if (answer == IDYES) return OedSaveApplication(FALSE) ? 1 : 0;
  return 1;
}

BOOL OedSaveApplication(BOOL saveAs) {
  // A line still being typed is stored first, or nothing is saved.
  if (!EdcEndLineEdit(FALSE)) return FALSE;
  WORD index = OutlApplicationIndex();
  BYTE* hdr = OutlHeaderOf(index);
  if (!hdr) return FALSE;
  char path[260] = "";
  bool untitled = (tarn::get16(hdr + ohdr::Flags2) & ohdr::fUntitled) != 0;
  if (!untitled) {
    const char* p = reinterpret_cast<const char*>(hdr + ohdr::OpenFileRecord + 8);
    lstrcpyn(path, p, static_cast<int>(std::min<size_t>(sizeof path, strnlen(p, 128) + 1)));
  }
  size_t n = std::strlen(path);
  auto isText = [&] { return n > 4 && lstrcmpi(path + n - 4, ".apt") == 0; };
  BOOL indented = SaveTextIndented;
  // A file that was written compiled is saved compiled again.
  if (hdr[ohdr::Flags] & ohdr::fExeImage) saveCompiled = TRUE;
  if (saveAs || untitled || !path[0]) {
    char title[64] = "";
    LoadString(maiInstance, kSaveAsTitle, title, sizeof title);
    const std::string filters = MaiSaveFileFilters();
    MaiSaveFormat format = !isText()   ? (saveCompiled ? MaiSaveFormat::Compiled : MaiSaveFormat::Normal)
                           : indented ? MaiSaveFormat::IndentedText
                                      : MaiSaveFormat::Text;
    int filterIndex = static_cast<int>(format) + 1;
    OedSaveArgs args;
    args.path = path;
    args.pathSize = sizeof path;
    args.owner = hwndOutlineFrame;
    args.title = title;
    args.filters = filters.c_str();
    args.filterIndex = &filterIndex;
    args.helpContext = kSaveAsHelp;
    if (!OedGetSaveFileName(args)) return FALSE;
    n = std::strlen(path);
    // The name's extension decides binary or text; for a text name the
    // type chosen decides plain or indented, and later saves keep it.
    if (filterIndex == static_cast<int>(MaiSaveFormat::Text) + 1) indented = FALSE;
    if (filterIndex == static_cast<int>(MaiSaveFormat::IndentedText) + 1) indented = TRUE;
    if (filterIndex == static_cast<int>(MaiSaveFormat::Normal) + 1) saveCompiled = FALSE;
    if (filterIndex == static_cast<int>(MaiSaveFormat::Compiled) + 1) saveCompiled = TRUE;
  } else {
    // A file that may not be written, or that is marked read-only (no one
    // may write it), is left as it is.
    std::string native;
    struct stat st {};
    if (tarn::ResolvePath(path, native) && ::stat(native.c_str(), &st) == 0 &&
        (::access(native.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
      ErrMessageBox(hwndOutlineFrame, kNoWriteAccess, MB_OK | MB_ICONEXCLAMATION, static_cast<LPCSTR>(path));
      return FALSE;
    }
  }
  bool text = isText();
  // Open objects store their latest state in their items first (asked).
  OutlCall(index, [](WORD) { OleUpdateObjects(); }, index);
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  // Through a temporary file beside the target, renamed over it when whole.
  OedSaveViewLayout(text);
  // The compiled form holds the code of a fresh compile; the design
  // windows are made again from what the compile leaves.
  const bool compiled = !text && saveCompiled;
  if (compiled) {
    OedDestroyDesignWindows();
    WORD work = 0;
    if (!CmpCompileApplication(&work)) {
      OedCreateDesignWindows();
      SetCursor(old);
      return FALSE;
    }
  }
  BOOL saved = OutlSaveToFile(index, path, text ? FALSE : TRUE, text ? indented : FALSE);
  // A run that saves first makes its own windows.
  if (compiled && !autoSaveOnRun) OedCreateDesignWindows();
  if (saved && text) SaveTextIndented = indented;
  SetCursor(old);
  if (!saved) {
    ErrMessageBox(hwndOutlineFrame, kErrCannotCreateFile, MB_OK | MB_ICONEXCLAMATION, static_cast<LPCSTR>(path));
    return FALSE;
  }
  ClearModified(index);
  MarkLoaded(index, FALSE);
  SetCurrentName(path, FALSE);
  OedBringForward(TRUE);
  // Until a -D library is back in its row its changes live only in the
  // private copy that the program's end removes: it stays modified.
  if (OedIsDbLibraryFile(path) && !OedStoreInDatabase()) {
    if (BYTE* h = OutlHeaderOf(index)) h[ohdr::Flags] |= ohdr::fModified;
    return FALSE;
  }
  return TRUE;
}

BOOL OedLoadTemplateApplication() {
  HRSRC res = FindResource(maiInstance, "NEWAPP", RT_RCDATA);
  if (!res) return FALSE;
  HGLOBAL loaded = LoadResource(maiInstance, res);
  const char* text = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  WORD index = 0;
  if (text) {
    TextReadOptions options;
    options.owner = hwndOutlineFrame;
    index = TextFormRead(text, SizeofResource(maiInstance, res), options).outline;
  }
  if (loaded) FreeResource(loaded);
  if (!index) return FALSE;
  OutlResetDisplay(2);
  MarkLoaded(index, TRUE);
  ClearModified(index);
  return TRUE;
}

BOOL OedNewApplication(BOOL fallback) {
  char newApp[128];
  MaiNeighbours().prefGetString(kPrefNewApp, newApp, sizeof newApp);
  // A NewApp file that exists is the template; otherwise the program's own.
  OFSTRUCT of;
  if (newApp[0] && OpenFile(newApp, &of, OF_EXIST) != HFILE_ERROR) {
    if (OedFileOpen(newApp, TRUE, fallback) == 1) return TRUE;
    if (fallback) return FALSE;
  }
  if (!OedQuerySave(kPromptChanged)) return TRUE;
  MaiNeighbours().destroyAllViews();
  FreeEditedApplication();
  // Without a readable template, an empty application.
  if (!OedLoadTemplateApplication()) MarkLoaded(MakeEmptyApplication(), TRUE);
  SetCurrentName(nullptr, TRUE);
  OedLoadOptionsSettings();
  MaiNeighbours().restoreViews();
  // Only while the user works in this program, not behind another one.
  HWND active = GetActiveWindow();
  if (hwndOutlineFrame && IsWindowVisible(hwndOutlineFrame) && active &&
      GetWindowWord(active, GWW_HINSTANCE) == GetWindowWord(hwndOutlineFrame, GWW_HINSTANCE))
    OedBringForward(TRUE);
  return TRUE;
}

int OedFileOpen(LPCSTR name, BOOL untitled, BOOL reportMissing) {
  if (OutlApplicationIndex() && !OedQuerySave(kPromptChanged)) return 1;
  AppFileRecord file;
  char path[260] = "";
  if (name && *name) {
    file.hFile = OpenFile(name, &file.of, OF_READ | OF_SHARE_DENY_WRITE);
    lstrcpyn(path, name, sizeof path);
  }
  if (file.hFile == HFILE_ERROR && !(name && *name)) {
    char title[64] = "";
    LoadString(maiInstance, kOpenTitle, title, sizeof title);
    const std::string filters = MaiOpenFileFilters();
    int filterIndex = 1;
    char fileTitle[128] = "";
    OedOpenArgs args;
    args.name = fileTitle;
    args.nameSize = sizeof fileTitle;
    args.path = path;
    args.pathSize = sizeof path;
    args.owner = hwndOutlineFrame;
    args.title = title;
    args.filters = filters.c_str();
    args.filterIndex = &filterIndex;
    args.helpContext = kOpenHelp;
    args.opened = &file;
    args.flags = kOedOpenFile;
    if (!OedGetOpenFileName(args)) return 2;
    // A new file leaves no tab order being set and no search of the old.
    if (hwndTabOrderBox && IsWindow(hwndTabOrderBox)) DestroyWindow(hwndTabOrderBox);
  }
  if (file.hFile == HFILE_ERROR) return OedLoadApplication(nullptr, path, untitled, reportMissing) ? 1 : 0;
  return OedLoadApplication(&file, path, untitled, reportMissing) ? 1 : 0;
}

BOOL OedLoadApplication(AppFileRecord* file, LPCSTR name, BOOL untitled, BOOL reportMissing) {
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  loadingApplication = TRUE;
  MaiNeighbours().destroyAllViews();
  // The edited application is freed only once its successor is in: a file
  // that does not load leaves it as it was.
  const WORD previous = OutlApplicationIndex();
  char previousName[sizeof oedCurrentFileName];
  lstrcpyn(previousName, oedCurrentFileName, sizeof previousName);
  SetCurrentName(name, untitled);

  WORD index = 0;
  bool textLoaded = false;
  if (file && file->hFile != HFILE_ERROR) {
    LONG r = AppFileLoad(hwndOutlineFrame, file, MaiSwitches.runOnlyFiles, FALSE);
    if (r == kAppFileNotBinary && !RunState.executeOnly) {
      _llseek(file->hFile, 0, FILE_BEGIN);
      r = AppFileReadText(hwndOutlineFrame, file, TRUE);
      textLoaded = r > 0;
      // A text-loaded application is shown expanded.
      if (r > 0) OutlResetDisplay(2);
    }
    index = r > 0 ? static_cast<WORD>(r) : 0;
  }
  if (index) {
    if (previous && previous != index) {
      FreeApplicationOutline(previous);
      OutlMakeCurrent(index);
    }
    MarkLoaded(index, untitled);
    saveCompiled = FALSE;
    // A binary file's windows come with it; a text form's once its
    // libraries and classes are in.
    if (!textLoaded) OedCreateDesignWindows();
    // Libraries that changed since they were merged come in afresh.
    if (!RunState.executeOnly) IncCheckFilesChanged(TRUE, FALSE);
    if (textLoaded) MakeTextDesignWindows(index);
    ClearModified(index);
  } else if (previous && OutlIsOpen(previous)) {
    OutlSetApplicationOutline(previous);
    OutlMakeCurrent(previous);
    lstrcpyn(oedCurrentFileName, previousName, sizeof oedCurrentFileName);
    MaiNeighbours().setFrameTitle();
    SetCursor(old);
    loadingApplication = FALSE;
    MaiNeighbours().restoreViews();
    return FALSE;
  } else {
    if (RunState.executeOnly) {
      loadingApplication = FALSE;
      SetCursor(old);
      return FALSE;
    }
    if (reportMissing) {
      char newApp[128];
      MaiNeighbours().prefGetString(kPrefNewApp, newApp, sizeof newApp);
      ErrMessageBox(hwndOutlineFrame, kNewAppMissing, MB_OK | MB_ICONEXCLAMATION, static_cast<LPCSTR>(newApp));
    }
    if (!OedLoadTemplateApplication()) MarkLoaded(MakeEmptyApplication(), TRUE);
    SetCurrentName(nullptr, TRUE);
  }
  SetCursor(old);
  loadingApplication = FALSE;
  // A loaded application is placed where it says, not where the last one was.
  temporaryPositioning = FALSE;
  if (HMENU menu = hwndOutlineFrame ? GetMenu(hwndOutlineFrame) : 0) CheckMenuItem(menu, 602, MF_BYCOMMAND | MF_UNCHECKED);
  OedLoadOptionsSettings();
  MaiNeighbours().restoreViews();
  // Only while the user works in this program, not behind another one.
  HWND active = GetActiveWindow();
  if (hwndOutlineFrame && IsWindowVisible(hwndOutlineFrame) && active &&
      GetWindowWord(active, GWW_HINSTANCE) == GetWindowWord(hwndOutlineFrame, GWW_HINSTANCE))
    OedBringForward(TRUE);
  return TRUE;
}
