/*
 * Turns an F1 key-down into a help message posted to a window that depends on the run state. The
 * key comes through MaiCheckF1 or, in a dialog box's own loop, through the message-filter hook;
 * both end in MaiPostHelp. The target gets either the language's help message or one whose lParam
 * is the routine that calls WinHelp. The hook's state lives in file-level variables that
 * installing sets and removing clears.
 */
#include "shell/loop/help.h"

#include "builtins/tev.h"
#include "table/run_builtins.h"
#include "model/run_state.h"
#include "model/type_info.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/winhelp.h"
#include "shell/loop/loop_state.h"
#include "windows/windows.h"

namespace {

constexpr UINT kHelpFileId = 21004;

HOOKPROC nextFilter = nullptr;    // the hook that was there before ours
// Non-null also marks the hook as installed.
FARPROC filterInstance = nullptr;
FARPROC winHelpInstance = nullptr;

bool IsF1Down(const MSG* msg) { return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F1; }

bool IsItemWindow(HWND w) { return w && WndIsOwnWindow(w); }

bool IsHelpTargetType(WORD type) {
  return type == itype::FormWindow || type == itype::TableWindow || type == itype::DialogBox;
}

// User mode: the window the application's actions know, which may be a
// combo box or a table's focus column in place of the window asked about.
HWND UserModeTarget(HWND& window) {
  // A form, table or dialog box is its own target; for other windows the search goes to the
  // parent.
  if (IsItemWindow(window) && IsHelpTargetType(WndGetItemType(window))) return window;
  HWND target = TevParentWindow(window);
  if (IsItemWindow(target) && WndGetItemType(target) == itype::ComboBox) {
    // A window inside a combo box is reported as the combo box, and the search goes on from there.
    window = target;
    target = TevParentWindow(window);
  }
  if (!IsItemWindow(target)) {
    HWND parent = GetParent(window);
    if (parent && WndIsTableClass(parent)) {
      LONG row = 0;
      HWND column = 0;
      // Without a focus column the window asked about stays as it was.
      if (TevTblQueryFocus(parent, &row, &column) && column) window = column;
      target = TevParentWindow(parent);
      if (!target) target = GetParent(parent);
    } else {
      target = parent;
    }
  }
  return target ? target : window;
}

// Design mode: the top of the window's chain of child windows.
HWND DesignModeTarget(HWND window) {
  HWND target = window;
  // Climbs past each WS_CHILD window: a button in a child panel of a frame leads to the frame. A
  // child without a parent ends the climb at itself.
  while (target && (GetWindowLong(target, GWL_STYLE) & WS_CHILD)) {
    HWND parent = GetParent(target);
    if (!parent) break;
    target = parent;
  }
  return target;
}

}  // namespace

BOOL MaiCheckF1(const MSG* msg) {
  if (!IsF1Down(msg)) return FALSE;
  MaiPostHelp(msg->hwnd);
  return TRUE;
}

LRESULT MAIMESSAGEFILTER(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && IsF1Down(msg)) {
    MaiPostHelp(msg->hwnd);
    return 0;
  }
  return DefHookProc(code, wParam, lParam, &nextFilter);
}

void MaiPostHelp(HWND window) {
  if (!window) return;
  // UserModeTarget takes `window` by reference and may replace it, so the wParam posted below can
  // differ from the handle passed in.
  HWND target = RunState.running ? UserModeTarget(window) : DesignModeTarget(window);
  if (RunState.running && IsItemWindow(target)) {
    PostMessage(target, kTvmHelp, window, 0);
    return;
  }
  PostMessage(target, kMaiHelpMessage, window, reinterpret_cast<LPARAM>(MaiWinHelpInstance()));
}

BOOL MAIWINHELP(UINT command, LPARAM data) {
  char file[16] = "";
  const char* name = MaiHelpFile;
  if (!name) {
    if (LoadString(tarn::ProgramInstance(), kHelpFileId, file, sizeof file) <= 0) file[0] = 0;
    name = file;
  }
  return WinHelp(MaiWindow(MaiLoopWindows.outlineFrame), name, command, data);
}

BOOL MaiInstallHelpHook(HINSTANCE instance) {
  // A second call must not go on: it would overwrite the instance that MaiRemoveHelpHook needs to
  // unhook the first.
  if (filterInstance) return TRUE;
  winHelpInstance = MakeProcInstance(tarn::AsFarProc(MAIWINHELP), instance);
  filterInstance = MakeProcInstance(tarn::AsFarProc(MAIMESSAGEFILTER), instance);
  if (!winHelpInstance || !filterInstance) {
    MaiRemoveHelpHook();
    return FALSE;
  }
  nextFilter = SetWindowsHook(WH_MSGFILTER, tarn::FromFarProc<HOOKPROC>(filterInstance));
  return TRUE;
}

void MaiRemoveHelpHook() {
  if (filterInstance) {
    UnhookWindowsHook(WH_MSGFILTER, tarn::FromFarProc<HOOKPROC>(filterInstance));
    // Freed only after unhooking, because the hook calls through this instance.
    FreeProcInstance(filterInstance);
  }
  if (winHelpInstance) FreeProcInstance(winHelpInstance);
  filterInstance = winHelpInstance = nullptr;
  nextFilter = nullptr;
}

FARPROC MaiWinHelpInstance() {
  // Without the installed instance the help message still carries the
  // routine, so a receiver can always call it.
  return winHelpInstance ? winHelpInstance : tarn::AsFarProc(MAIWINHELP);
}
