/*
 * Runs the modeless Find and Change dialogs through one shared procedure, with a flag telling
 * which of the two it serves. Showing a dialog focuses the window already open or creates a new
 * one, whose procedure instance is kept until WM_NCDESTROY. The fields are copied to the state
 * block just before a search or change, and edcSearch then decides which change buttons are
 * enabled. Change All loops over search and replacement by itself, without going through the line
 * editor.
 */
#include "model/run_state.h"
#include "platform/kernel/msgbox.h"
#include "model/error_box.h"
#include "platform/kernel/module.h"
#include "platform/user/winhelp.h"
#include "shell/loop/help.h"
#include "shell/loop/modeless_list.h"
#include "platform/user/controls.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"
#include "shell/find/find_internal.h"

HWND hwndFindDialog = 0;
HWND hwndChangeDialog = 0;

using namespace edcfind;

namespace {

// The dialogs' procedure instances, kept here: a native pointer does not
// fit the block's 4-byte fields, which stay 0.
FARPROC findDialogProc = nullptr;
FARPROC changeDialogProc = nullptr;

void EdcEnableDlgControls(HWND dialog, bool change) {
  BOOL any = GetWindowTextLength(GetDlgItem(dialog, kFindTextEdit)) > 0;
  EnableWindow(GetDlgItem(dialog, IDOK), any);
  if (change) EnableWindow(GetDlgItem(dialog, kChangeAllButton), any);
}

// The references name the globals of one dialog. The window handle is not stored here but by
// WM_INITDIALOG, which arrives before CreateDialog returns.
void ShowDialog(HWND owner, DLGPROC proc, int templateId, HWND& current, FARPROC& kept) {
  if (current) {
    SetFocus(current);
    return;
  }
  kept = MakeProcInstance(tarn::AsFarProc(proc), tarn::ProgramInstance());
  HWND dialog =
      CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(templateId), owner, tarn::FromFarProc<DLGPROC>(kept));
  if (!dialog) {
    // Tested because MakeProcInstance may have failed, or WM_NCDESTROY may already have freed and
    // cleared it.
    if (kept) FreeProcInstance(kept);
    kept = nullptr;
    ErrBox(owner, 2109);
    return;
  }
  ShowWindow(dialog, SW_SHOW);
}

void ChangeAll(HWND dialog) {
  if (RunState.running) {
    EnableWindow(GetDlgItem(dialog, kChangeAllButton), FALSE);
    return;
  }
  EdcReadFindFields(dialog, TRUE);
  // An open edit is ended first, since the loop works on the items and not on the editor's text.
  // If the edit cannot be ended, nothing is changed.
  if (services.endLineEdit && !services.endLineEdit()) return;
  ForgetSearchStart();
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  // The work is done in the condition: the loop ends when no further match is found or when
  // EdcChangeOne reports a refused value.
  while (EdcFindNext(TRUE) && EdcChangeOne(dialog)) {
  }
  SetCursor(old);
  // The loop normally ends with a failed search, even after many changes, so the flag and not the
  // loop's end tells whether to repaint or report that nothing was found.
  if (EdcStateWord(eds::FoundFlag)) {
    if (services.repaintAllViews) services.repaintAllViews();
  } else {
    EdcNotFound(dialog);
  }
  EnableWindow(GetDlgItem(dialog, kChangeThenFindButton), FALSE);
  EnableWindow(GetDlgItem(dialog, kChangeButton), FALSE);
}

BOOL SearchDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool change) {
  switch (message) {
    case WM_INITDIALOG:
      (change ? hwndChangeDialog : hwndFindDialog) = dialog;
      MaiRegisterModelessDialog(dialog);
      SetDlgItemText(dialog, kFindTextEdit, EdcFindTextValue());
      if (change) SetDlgItemText(dialog, kChangeTextEdit, EdcChangeTextValue());
      CheckDlgButton(dialog, kCaseCheck, EdcStateWord(eds::CaseSensitive) ? 1 : 0);
      EdcEnableDlgControls(dialog, change);
      // The first search of a newly opened dialog must not go on from an earlier one.
      ForgetSearchStart();
      edcSearch.justChanged = edcSearch.matchSelected = FALSE;
      if (change) {
        EnableWindow(GetDlgItem(dialog, kChangeThenFindButton), FALSE);
        EnableWindow(GetDlgItem(dialog, kChangeButton), FALSE);
      }
      return TRUE;
    case WM_COMMAND: {
      // Win16 packing: the control id is in wParam and the notification code in the high word of
      // lParam.
      WORD notify = HIWORD(static_cast<DWORD>(lParam));
      switch (wParam) {
        case IDOK:
          // IDOK can also come from the Enter key, so the disabled button is checked here to stop
          // a search for an empty text.
          if (!IsWindowEnabled(GetDlgItem(dialog, IDOK))) return TRUE;
          EdcReadFindFields(dialog, change);
          if (EdcFindNext(FALSE)) EdcShowFound();
          else EdcNotFound(dialog);
          break;
        case kFindTextEdit:
          if (notify != EN_CHANGE) return FALSE;
          EdcEnableDlgControls(dialog, change);
          ForgetSearchStart();
          [[fallthrough]];
        case kCaseCheck:
          // A match found with the old text or case setting may no longer be one, so it must not
          // be changed.
          if (change) edcSearch.matchSelected = FALSE;
          EdcSetStateWord(eds::FoundFlag, 0);
          break;
        case kChangeButton:
        case kChangeThenFindButton:
          if (change) EdcChangeInEditor(dialog, wParam == kChangeThenFindButton);
          return TRUE;
        case kChangeAllButton:
          if (change) ChangeAll(dialog);
          return TRUE;
        case IDCANCEL:
          DestroyWindow(dialog);
          return TRUE;
        default:
          return FALSE;
      }
      // Reached after a search or an edited field, when matchSelected may differ; the change cases
      // have returned already, having set their own buttons.
      if (change) EnableChangeButtons(dialog);
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      MaiUnregisterModelessDialog(dialog);
      (change ? hwndChangeDialog : hwndFindDialog) = 0;
      return FALSE;
    case WM_NCDESTROY: {
      // This is the last message a window receives, so the instance is no longer needed to deliver
      // another. WM_DESTROY would be too early.
      FARPROC& kept = change ? changeDialogProc : findDialogProc;
      if (kept) FreeProcInstance(kept);
      kept = nullptr;
      return FALSE;
    }
    case kMaiHelpMessage:
      // lParam carries the help routine.
      if (lParam)
        tarn::FromFarProc<MAIWINHELPPROC>(reinterpret_cast<FARPROC>(lParam))(HELP_CONTEXT,
                                                                            change ? kChangeDialog : kFindDialog);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void EdcShowFindDialog(HWND owner, DLGPROC proc) {
  ShowDialog(owner, proc, kFindDialog, hwndFindDialog, findDialogProc);
}

void EdcShowChangeDialog(HWND owner, DLGPROC proc) {
  ShowDialog(owner, proc, kChangeDialog, hwndChangeDialog, changeDialogProc);
}

BOOL EDCDLGFNSEARCH(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return SearchDialog(dialog, message, wParam, lParam, false);
}

BOOL EDCDLGFNREPLACE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return SearchDialog(dialog, message, wParam, lParam, true);
}

BOOL OEDDLGFNSEARCH(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The list sees each message first, and its handling does not keep the message from the shared
  // procedure.
  OedSearchViewCombo(dialog, message, wParam, lParam);
  return EDCDLGFNSEARCH(dialog, message, wParam, lParam);
}

BOOL OEDDLGFNREPLACE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  OedSearchViewCombo(dialog, message, wParam, lParam);
  return EDCDLGFNREPLACE(dialog, message, wParam, lParam);
}
