// The dispatcher's rows that hand work to other tools: designer tools and
// arranging, the class editor, the debugger, and the sister programs
// started from the tool bar.
#include "designer/designer.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/system.h"
#include "editors/editors.h"
#include "builtins/tev.h"
#include "engine/engine.h"
#include "model/run_state.h"
#include "model/error_box.h"
#include "platform/kernel/exec.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/user.h"
#include "shell/frame/app_routines.h"
#include "shell/frame/tool_window_handles.h"
#include "shell/frame/window_commands.h"
#include "shell/views/view_state.h"
#include "windows/containers.h"

#include <iterator>

namespace {

// The sister programs by the string of their module name.
struct SisterTool {
  UINT id;
  UINT moduleString;
};
constexpr SisterTool kSisterTools[] = {{841, 2938}, {842, 2936}, {869, 2937}};
constexpr UINT kNoSisterTool = 2750;
// The team tool takes a while to show its window.
constexpr int kTeamToolTries = 100;

// The main window of each sister program this frame started.
HWND sisterTools[std::size(kSisterTools)];

HWND frame_window() { return hwndMDIClient ? GetParent(hwndMDIClient) : 0; }

bool module_name(const SisterTool& t, char* out, int size) {
  out[0] = 0;
  return LoadString(GetWindowInstance(frame_window()), t.moduleString, out, size) > 0;
}

// A running one comes forward; else the program starts and its window is
// remembered for the frame's close.
void start_sister_tool(size_t which) {
  const SisterTool& t = kSisterTools[which];
  char module[33];
  if (!module_name(t, module, sizeof module)) return;
  if (TevAppFind(module, TRUE)) return;
  if (WinExec(module, SW_SHOWNORMAL) <= 32) {
    ErrMessageBox(frame_window(), kNoSisterTool, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  HWND found = TevAppFind(module, FALSE);
  for (int i = 0; !found && t.id == 869 && i < kTeamToolTries; ++i) {
    Yield();
    found = TevAppFind(module, FALSE);
  }
  sisterTools[which] = found;
}

bool is_align_command(UINT id) { return (id >= 910 && id <= 917) || (id >= 919 && id <= 921); }

}  // namespace

void OedCloseSisterTools() {
  for (size_t i = 0; i < std::size(kSisterTools); ++i) {
    HWND recorded = sisterTools[i];
    sisterTools[i] = 0;
    if (!recorded || !IsWindow(recorded)) continue;
    char module[33];
    // Only the program still running under that name, in the window we
    // started, is asked to close.
    if (module_name(kSisterTools[i], module, sizeof module) && TevAppFind(module, FALSE) == recorded)
      PostMessage(recorded, WM_CLOSE, 0, 0);
  }
}

BOOL OedIsToolCommand(UINT id) {
  if (id == 473) return TRUE;
  return id >= 203 && id <= 225 && id != 213 && id != 219;
}

// The tab-order tool owns the mouse on the forms while it is open.
void OedSelectDesignTool(WORD type) {
  if (hwndTabOrderBox && IsWindow(hwndTabOrderBox)) return;
  FedSetCurrentTool(type, 0, TRUE);
}

LRESULT OedToolCommand(HWND hwnd, UINT id) {
  if (OedIsToolCommand(id)) {
    OedSelectDesignTool(static_cast<WORD>(id - 200));
    return 1;
  }
  if (is_align_command(id)) {
    if (!RunState.running && FedCanAlign(id)) {
      HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
      FedAlign(id);
      SetCursor(old);
    }
    return 1;
  }
  for (size_t i = 0; i < std::size(kSisterTools); ++i)
    if (kSisterTools[i].id == id) {
      start_sister_tool(i);
      return 1;
    }
  switch (id) {
    case 400: case 401: case 402: OedShowClassEditor(frame_window(), id); return 1;
    case 765: DbgOpenImmediate(hwnd); return 1;
    case 527: DbgShowDebugDialog(hwnd); return 1;
    // The drawing tool stays after placing an object until this is turned off.
    case 837: WndSetGlobalFlags(1, !WndTestGlobalFlags(1)); return 1;
    case 918:
      if (hwndTabOrderBox && IsWindow(hwndTabOrderBox)) SendMessage(hwndTabOrderBox, WM_CLOSE, 0, 0);
      else if (!RunState.running) oedAppRoutines.showTabOrder();
      return 1;
    default: return 0;
  }
}
