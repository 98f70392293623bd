// The translation order of every queued message.
#include "engine/engine.h"
#include "model/run_state.h"
#include "model/type_info.h"
#include "platform/user/dialogs.h"
#include "platform/user/mdi.h"
#include "platform/user/menus.h"
#include "shell/loop/help.h"
#include "shell/loop/loop_state.h"
#include "shell/loop/main_loop.h"
#include "shell/loop/modeless_list.h"
#include "shell/loop/thread_messages.h"
#include "windows/windows.h"

#include <vector>

namespace {

bool Inside(HWND editor, HWND w) { return editor && w && (w == editor || IsChild(editor, w)); }

// The outline tables for a window that owns a line editor: "edito" inside
// the editor, else "outline", the clipboard table and the tools table.
bool TranslateOutlineKeys(HWND target, HWND editor, MSG* msg) {
  if (Inside(editor, msg->hwnd)) return TranslateAccelerator(target, MaiAccelerators.edito, msg) != 0;
  return TranslateAccelerator(target, MaiAccelerators.outline, msg) ||
         TranslateAccelerator(target, MaiAccelerators.clip, msg) ||
         TranslateAccelerator(target, MaiAccelerators.tools, msg);
}

// The environment's tables, chosen by the active window.
bool TranslateEnvironmentKeys(MSG* msg) {
  HWND frame = MaiWindow(MaiLoopWindows.outlineFrame);
  HWND active = GetActiveWindow();
  if (!active) return false;
  if (active == frame) {
    if (TranslateMDISysAccel(MaiWindow(MaiLoopWindows.mdiClient), msg)) return true;
    if (TranslateOutlineKeys(frame, MaiWindow(MaiLoopWindows.inPlaceEdit), msg)) return true;
  }
  if (!RunState.running) {
    HWND toolBox = MaiWindow(MaiLoopWindows.toolBox);
    HWND optionsBox = MaiWindow(MaiLoopWindows.optionsBox);
    HWND classEditor = MaiWindow(MaiLoopWindows.classEditor);
    if (active == toolBox || active == optionsBox || active == classEditor) {
      if (TranslateAccelerator(frame, MaiAccelerators.dlgoutl, msg)) return true;
      if (TranslateAccelerator(active, MaiAccelerators.dlg, msg)) return true;
    }
    if (active == toolBox && TranslateAccelerator(toolBox, MaiAccelerators.tools, msg)) return true;
    if (WndIsOwnWindow(active)) {
      if (TranslateOutlineKeys(active, WndGetInPlaceEdit(), msg)) return true;
      if (WndGetItemType(active) == itype::MDIWindow && TranslateMDISysAccel(WndGetClientChild(active), msg))
        return true;
    }
  } else if (active == dbgDebugDialog) {
    if (TranslateAccelerator(frame, MaiAccelerators.dlgoutl, msg)) return true;
  }
  return false;
}

// The modeless dialogs, in the list's order. The list is copied first: a
// dialog that closes on this message leaves it.
bool TranslateModeless(MSG* msg) {
  std::vector<HWND> dialogs = MaiModelessDialogs();
  for (HWND dlg : dialogs) {
    if (!IsWindow(dlg)) continue;
    BOOL used = RunState.running && WndIsOwnWindow(dlg) ? MaiRun.dialogMessage(dlg, msg) : IsDialogMessage(dlg, msg);
    if (used) return true;
  }
  return false;
}

}  // namespace

LRESULT MaiTranslateMessage(MSG* msg) {
  if (!msg->hwnd && msg->message != WM_TIMER) {
    // Only what the running application posted for itself reaches its
    // actions; any other windowless message is dropped.
    if (!RunState.running || !MaiTakeAppThreadMessage(msg)) return 0;
    return MaiRun.sendToActions(msg->message, msg->wParam, msg->lParam);
  }
  if (RunState.running && msg->hwnd) {
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && MaiRun.translateAppAccel(msg)) return TRUE;
    if (msg->message == WM_SYSCHAR && MaiRun.menuMnemonic(msg)) return TRUE;
  }
  HWND frame = MaiWindow(MaiLoopWindows.outlineFrame);
  bool environment = msg->hwnd && frame && frame != kMaiFrameGone;
  if (environment && TranslateEnvironmentKeys(msg)) return TRUE;
  if (!MaiCheckF1(msg) && TranslateModeless(msg)) return TRUE;
  TranslateMessage(msg);
  return DispatchMessage(msg);
}
