#include "shell/app/make_executable.h"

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
#include "shell/app/file_filters.h"
#include "shell/app/file_open.h"
#include "shell/app/outline_frame.h"
#include "shell/app/start_file.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"
#include "shell/edc/edc.h"

namespace {

constexpr UINT kRuntimeTitle = 2063;
constexpr UINT kExecutableTitle = 2064;
constexpr UINT kRuntimeChecksOn = 2764;
constexpr UINT kSaveResourceIds = 2932;

// Application > Design-time Settings > Enable Runtime Checks Of External
// References? says Yes.
bool RuntimeChecksOn() {
  HITEM item = ItemFindByTypePath(0, 29, 64, 264);
  if (!item) return false;
  int n = 0;
  LPCSTR v = ItemGetValueText(item, kOwnTypeProperty, FALSE, &n, nullptr);
  return v && n == 3 && std::strncmp(v, "Yes", 3) == 0;
}

// The application's path without its extension (empty when untitled).
std::string DefaultName() {
  BYTE* hdr = OutlHeaderOf(OutlApplicationIndex());
  if (!hdr || (tarn::get16(hdr + ohdr::Flags2) & ohdr::fUntitled)) return "";
  const char* p = reinterpret_cast<const char*>(hdr + ohdr::OpenFileRecord + 8);
  std::string path(p, strnlen(p, 128));
  size_t name = path.find_last_of("/\\");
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
  char title[64] = "";
  LoadString(maiInstance, executable ? kExecutableTitle : kRuntimeTitle, title, sizeof title);
  const std::string filter = MaiBuildFileFilter(executable);
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hwndOutlineFrame;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = executable ? "exe" : "run";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetSaveFileName(&ofn)) return FALSE;

  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  BOOL changed = FALSE;
  // The image goes to a temporary file beside the target, which it
  // replaces only when whole; a failed compile leaves no file at all.
  // The dialogs answer in the DOS form; the writer works on native paths.
  std::string target;
  if (!tarn::ResolvePath(path, target)) target = path;
  BOOL written = MaiBuildImage(target.c_str(), executable, &changed);
  SetCursor(old);
  BringWindowToTop(hwndOutlineFrame);
  if (!written) return FALSE;
  if (changed && ErrMessageBox(hwndOutlineFrame, kSaveResourceIds, MB_YESNO | MB_ICONQUESTION,
                               static_cast<LPCSTR>(oedCurrentFileName)) == IDYES)
    OedSaveApplication(FALSE);
  return TRUE;
}
