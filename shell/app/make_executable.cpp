#include "shell/app/make_executable.h"

#include "shell/app/command_notices.h"

#include <cstring>
#include <string>

#include "model/error_box.h"
#include "model/files/outline_file.h"
#include "model/item_find.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/value_text.h"
#include "model/grammar/item_type_grammar.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/user.h"
#include "shell/app/file_dialogs.h"
#include "shell/app/file_filters.h"
#include "shell/frame/frame_services.h"
#include "shell/app/file_open.h"
#include "shell/app/outline_frame.h"
#include "shell/app/start_file.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"
#include "shell/edc/edc.h"
#include "shell/views/line_edit.h"

namespace {

constexpr UINT kRuntimeTitle = 2063;
constexpr UINT kExecutableTitle = 2064;
constexpr UINT kRuntimeChecksOn = 2764;
constexpr UINT kSaveResourceIds = 2932;
constexpr UINT kExecutableCheck = 2753;
constexpr UINT kRuntimeCheck = 2759;
constexpr UINT kIconButton = 2065;
constexpr DWORD kExecutableHelp = 33;
constexpr DWORD kRuntimeHelp = 14;

// Application > Design-time Settings > Enable Runtime Checks Of External
// References? says Yes.
bool RuntimeChecksOn() {
  HITEM item = ItemFindByTypePath(0, 29, 64, 264);
  if (!item) return false;
  int n = 0;
  LPCSTR v = ItemGetValueText(item, kOwnTypeProperty, FALSE, &n, nullptr);
  // The length is tested as well, since comparing three characters alone would also accept a
  // longer value that begins with "Yes".
  return v && n == 3 && std::strncmp(v, "Yes", 3) == 0;
}

// The application's path without its extension (empty when untitled).
std::string DefaultName() {
  BYTE* hdr = OutlHeaderOf(OutlApplicationIndex());
  if (!hdr || (tarn::get16(hdr + ohdr::Flags2) & ohdr::fUntitled)) return "";
  const char* p = reinterpret_cast<const char*>(hdr + ohdr::OpenFileRecord + 8);
  // Reads at most 128 bytes, so a name that fills the field needs no closing zero.
  std::string path(p, strnlen(p, 128));
  size_t name = path.find_last_of("/\\");
  // Looks for the dot only after the last separator, so a dot in a directory name does not cut the
  // path. It takes the first dot there: "C:\A.B\ONE.TWO.X" becomes "C:\A.B\ONE".
  size_t dot = path.find('.', name == std::string::npos ? 0 : name + 1);
  if (dot != std::string::npos) path.resize(dot);
  return path;
}

}  // namespace

BOOL OedMakeExecutable(BOOL executable) {
  if (!EdcEndLineEdit(FALSE)) return FALSE;
  if (RuntimeChecksOn() && !MaiSwitches.quiet &&
      ErrMessageBox(hwndOutlineFrame, kRuntimeChecksOn, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
    return FALSE;
  char path[260] = "";
  lstrcpyn(path, DefaultName().c_str(), sizeof path);
  char title[64] = "", checkText[64] = "", helpText[32] = "";
  LoadString(maiInstance, executable ? kExecutableTitle : kRuntimeTitle, title, sizeof title);
  LoadString(maiInstance, executable ? kExecutableCheck : kRuntimeCheck, checkText, sizeof checkText);
  LoadString(maiInstance, kIconButton, helpText, sizeof helpText);
  const std::string filter = MaiBuildFileFilter(executable);
  char icon[260] = "";
  if (executable) OedFindIconFile(icon, sizeof icon);
  // A run file is editable unless asked otherwise; an executable is not.
  WORD editable = executable ? 0 : 1;
  int filterIndex = 1;
  OedSaveArgs args;
  args.path = path;
  args.pathSize = sizeof path;
  args.owner = hwndOutlineFrame;
  args.title = title;
  args.filters = filter.c_str();
  args.filterIndex = &filterIndex;
  args.helpContext = executable ? kExecutableHelp : kRuntimeHelp;
  args.checkBoxText = checkText;
  args.checkBoxState = &editable;
  if (executable) {
    args.helpButtonText = helpText;
    args.templateName = "FILEEXESAVE";
    args.iconName = icon;
    args.iconNameSize = sizeof icon;
  }
  if (!OedGetSaveFileName(args)) return FALSE;

  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  BOOL changed = FALSE;
  // The image goes to a temporary file beside the target, which it
  // replaces only when whole; a failed compile leaves no file at all.
  // The dialogs answer in the DOS form; the writer works on native paths.
  std::string target;
  if (!tarn::ResolvePath(path, target)) target = path;
  std::string iconPath;
  if (icon[0] && !tarn::ResolvePath(icon, iconPath)) iconPath = icon;
  // The design windows are made again from what the compile leaves.
  OedDestroyDesignWindows();
  BOOL written = MaiBuildImageAs(target.c_str(), executable, editable ? TRUE : FALSE,
                                 iconPath.empty() ? nullptr : iconPath.c_str(), &changed);
  OedCreateDesignWindows();
  SetCursor(old);
  BringWindowToTop(hwndOutlineFrame);
  if (!written) return FALSE;
  OedNoticeWritten(target);
  if (changed && ErrMessageBox(hwndOutlineFrame, kSaveResourceIds, MB_YESNO | MB_ICONQUESTION,
                               static_cast<LPCSTR>(oedCurrentFileName)) == IDYES)
    OedSaveApplication(FALSE);
  return TRUE;
}
