// The dispatcher's rows that hand work to other tools: designer tools and
// arranging, the class editor, the debugger, and the sister programs
// started from the tool bar.
#include "designer/designer.h"
#include "editors/editors.h"
#include "engine/engine.h"
#include "engine/run_state.h"
#include "model/error_box.h"
#include "platform/kernel/exec.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/user.h"
#include "shell/app/tab_order_tool.h"
#include "shell/app/tool_windows.h"
#include "shell/frame/window_commands.h"
#include "shell/views/view_state.h"

namespace {

// The sister programs by module name.
struct SisterTool {
  UINT id;
  const char* module;
};
constexpr SisterTool kSisterTools[] = {{841, "paginr21"}, {842, "vantor21"}, {869, "ostran"}};
constexpr UINT kNoSisterTool = 2750;

HWND frame_window() { return hwndMDIClient ? GetParent(hwndMDIClient) : 0; }

void start_sister_tool(const char* module) {
  if (WinExec(module, SW_SHOWNORMAL) <= 32) ErrMessageBox(frame_window(), kNoSisterTool, MB_OK | MB_ICONEXCLAMATION);
}

bool is_align_command(UINT id) { return (id >= 910 && id <= 917) || (id >= 919 && id <= 921); }

}  // namespace

BOOL OedIsToolCommand(UINT id) {
  if (id == 473) return TRUE;
  return id >= 203 && id <= 225 && id != 213 && id != 219;
}

void OedSelectDesignTool(WORD type) { FedSetCurrentTool(type, 0, TRUE); }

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
  for (const SisterTool& t : kSisterTools)
    if (t.id == id) {
      start_sister_tool(t.module);
      return 1;
    }
  switch (id) {
    case 400: case 401: case 402: OedShowClassEditor(frame_window(), id); return 1;
    case 765: DbgOpenImmediate(hwnd); return 1;
    case 527: DbgShowDebugDialog(hwnd); return 1;
    case 918:
      if (hwndTabOrderBox && IsWindow(hwndTabOrderBox)) SendMessage(hwndTabOrderBox, WM_CLOSE, 0, 0);
      else if (!RunState.running) OedShowTabOrder();
      return 1;
    default: return 0;
  }
}
