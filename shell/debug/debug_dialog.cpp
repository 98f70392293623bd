// The Debug dialog: Continue, Step, Step Over and Halt, Eval in the stopped
// context, the watch windows and the trace check boxes.
#include <vector>

#include "engine/debug_state.h"
#include "model/run_state.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/winhelp.h"
#include "shell/debug/debug_windows.h"
#include "shell/debug/watches.h"
#include "shell/loop/help.h"
#include "shell/loop/modeless_list.h"

namespace {

constexpr char kStoppedCaption[] = "Tarnwick - Debug (Stopped)";
constexpr char kRunningCaption[] = "Tarnwick - Debug (Running)";
constexpr int kHelpContext = 11;

bool Live(HWND w) { return w && IsWindow(w); }

// Enabled while stopped only.
constexpr int kStopControls[] = {kDbgContinue, kDbgHalt,          kDbgStep,       kDbgStepOver,  kDbgMessages,
                                 kDbgVariables, kDbgSqlTrace,     kDbgReportTrace, kDbgStack,    kDbgResultLabel,
                                 kDbgWatchGroup, kDbgEvalEdit,    kDbgResultEdit};

// Eval needs both a stopped context and some text, so this runs after a change of either: from
// DbgSetStoppedLook and on EN_CHANGE.
void EnableEval(HWND d) {
  BOOL stopped = DbgStopContext() != nullptr;
  EnableWindow(GetDlgItem(d, IDOK), stopped && GetWindowTextLength(GetDlgItem(d, kDbgEvalEdit)) > 0);
}

// A watch window of the debugger, opened once; the stop goes on while it
// is used.
void OpenChild(HWND d, HWND* slot, int id, DLGPROC proc) {
  // A slot may still hold the handle of a window that has been closed, so it is tested with
  // IsWindow and filled again if need be.
  if (!Live(*slot)) {
    *slot = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(id), d, proc);
    if (!*slot) {
      if (DbgHost().errorBox) DbgHost().errorBox(kErrNoDialogResources);
      return;
    }
  }
  ShowWindow(*slot, SW_SHOW);
  SetFocus(*slot);
  if (DbgStopContext()) DbgStopLoop(d);
}

void Eval(HWND d) {
  char text[kDbgEvalTextMax + 1] = "";
  GetDlgItemText(d, kDbgEvalEdit, text, sizeof text);
  // Kept even when nothing is stopped, because WM_INITDIALOG puts it back into the edit field of
  // the next Debug dialog.
  Dbg.lastExpression = text;
  if (const RunContext* ctx = DbgStopContext()) {
    std::string result = DbgEvalText(text, ctx);
    SetDlgItemText(d, kDbgResultEdit, result.c_str());
    // Evaluating may have changed values that the variables window shows. The message is posted,
    // so that window handles it later from the message queue and not inside this call.
    if (Live(Dbg.watchVars)) PostMessage(Dbg.watchVars, kDbgReevaluate, 0, 0);
  }
  SetFocus(GetDlgItem(d, kDbgEvalEdit));
}

// Undoes what WM_INITDIALOG set up: system modality goes back to the earlier window if it still
// exists, and the dialog leaves the modeless list. Setting resume keeps a stop from outlasting its
// dialog, and the three child windows go with it, their slots zeroed so that OpenChild creates
// them anew.
void Destroyed(HWND d) {
  if (Dbg.savedSysModal && Live(Dbg.savedSysModal)) SetSysModalWindow(Dbg.savedSysModal);
  Dbg.savedSysModal = 0;
  if (dbgDebugDialog == d) dbgDebugDialog = 0;
  Dbg.resume = TRUE;
  MaiUnregisterModelessDialog(d);
  for (HWND* w : {&Dbg.watchMsgs, &Dbg.watchVars, &Dbg.stackTrace}) {
    if (Live(*w)) DestroyWindow(*w);
    *w = 0;
  }
}

}  // namespace

void DbgSetStoppedLook(HWND d, BOOL stopped) {
  if (!Live(d)) return;
  SetWindowText(d, stopped ? kStoppedCaption : kRunningCaption);
  // Variables and stack are shown only while stopped, without taking the activation; the messages
  // window is not in this list and stays visible during a run.
  for (HWND w : {Dbg.watchVars, Dbg.stackTrace})
    if (Live(w)) ShowWindow(w, stopped ? SW_SHOWNA : SW_HIDE);
  for (int id : kStopControls)
    if (HWND c = GetDlgItem(d, id)) EnableWindow(c, stopped);
  // IDOK is not among kStopControls because it also depends on the edit text, so it is settled
  // separately.
  EnableEval(d);
}

HWND DbgCreateDebugWindow(HWND owner) {
  HWND d = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(11), owner, DLGFNUSERDEBUG);
  // An x of -32768 stands for no remembered position and leaves the dialog where its template puts
  // it. Otherwise it returns to the place WM_MOVE last saved; the zero size is ignored because of
  // SWP_NOSIZE.
  if (d && Dbg.x != -32768) SetWindowPos(d, 0, Dbg.x, Dbg.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return d;
}

BOOL DLGFNUSERDEBUG(HWND d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      MaiRegisterModelessDialog(d);
      dbgDebugDialog = d;
      // A system-modal window would keep input from this dialog, so the dialog takes over that
      // role and remembers the window for Destroyed to restore.
      if (HWND modal = GetSysModalWindow(); modal && modal != d) {
        Dbg.savedSysModal = modal;
        SetSysModalWindow(d);
      }
      SetDlgItemText(d, kDbgEvalEdit, Dbg.lastExpression.c_str());
      SetDlgItemText(d, kDbgResultEdit, "");
      CheckDlgButton(d, kDbgSqlTrace, Dbg.sqlTrace ? 1 : 0);
      CheckDlgButton(d, kDbgReportTrace, Dbg.reportTrace ? 1 : 0);
      // Has to follow the setting of the expression text, since it ends in EnableEval, which reads
      // the length of that text.
      DbgSetStoppedLook(d, DbgStopContext() != nullptr);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case kDbgContinue: DbgContinue(); return TRUE;
        case kDbgStep: DbgStep(); return TRUE;
        case kDbgStepOver: DbgStepOver(); return TRUE;
        case kDbgHalt: DbgHalt(); return TRUE;
        case kDbgMessages: OpenChild(d, &Dbg.watchMsgs, 35, DLGFNUSERDEBUGMSGS); return TRUE;
        case kDbgVariables: OpenChild(d, &Dbg.watchVars, 36, DLGFNUSERDEBUGVARS); return TRUE;
        case kDbgStack: OpenChild(d, &Dbg.stackTrace, 49, DlgFnUserDebugStack); return TRUE;
        case kDbgSqlTrace: Dbg.sqlTrace = IsDlgButtonChecked(d, kDbgSqlTrace) != 0; return TRUE;
        case kDbgReportTrace: Dbg.reportTrace = IsDlgButtonChecked(d, kDbgReportTrace) != 0; return TRUE;
        case IDOK:
          // IDOK is acted on only while EnableEval has left the button enabled; otherwise the
          // command is swallowed.
          if (IsWindowEnabled(GetDlgItem(d, IDOK))) Eval(d);
          return TRUE;
        case IDCANCEL: DestroyWindow(d); return TRUE;
        case kDbgEvalEdit:
          // The notification code is in the high word of lParam and wParam holds the control id
          // alone, which is the 16-bit message layout.
          if (HIWORD(lParam) == EN_CHANGE) EnableEval(d);
          return TRUE;
        default: return FALSE;
      }
    case WM_MOVE: {
      RECT r;
      GetWindowRect(d, &r);
      // Saved on each move, so the position is already known when the dialog is destroyed and
      // DbgCreateDebugWindow can reuse it.
      Dbg.x = r.left;
      Dbg.y = r.top;
      return FALSE;
    }
    case WM_CLOSE: DestroyWindow(d); return TRUE;
    case WM_DESTROY: Destroyed(d); return FALSE;
    case kTvmHelp:
    case kMaiHelpMessage: MAIWINHELP(HELP_CONTEXT, kHelpContext); return TRUE;
    // Trace lines arrive as messages to this dialog and are passed on whether or not the messages
    // window is open.
    case TVM_DebugWatchMsgs: DbgAddTraceLine(wParam, lParam); return TRUE;
    default: return FALSE;
  }
}
