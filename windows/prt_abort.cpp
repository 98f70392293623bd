/*
 * Lets the user cancel a running print job: a command in the modeless box sets the abort flag in
 * the job's record, while the abort procedure pumps messages so that the click gets through, and
 * then reports the flag. The box, its menu and the list of disabled windows are kept in the same
 * record.
 */
#include "windows/prt_abort.h"

#include <algorithm>

#include "model/error_box.h"
#include "platform/kernel/module.h"
#include "platform/user/dialogs.h"
#include "platform/user/menus.h"
#include "windows/prt_job_services.h"

namespace {

// The box's centre: over its owner but wholly on the screen, or the
// screen's centre when the owner is minimised or missing.
void Centre(HWND dialog) {
  RECT box{};
  GetWindowRect(dialog, &box);
  int w = box.right - box.left, h = box.bottom - box.top;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  HWND owner = GetWindow(dialog, GW_OWNER);
  int cx = sw / 2, cy = sh / 2;
  if (owner && !IsIconic(owner)) {
    RECT r{};
    GetWindowRect(owner, &r);
    cx = (r.left + r.right) / 2;
    cy = (r.top + r.bottom) / 2;
  }
  // A 200-wide box on a 640-wide screen with its owner centred at 600 would start at 500 and is
  // held to 440. The inner max keeps the upper limit at 0 or more for a box larger than the
  // screen.
  int x = std::clamp(cx - w / 2, 0, std::max(0, sw - w)), y = std::clamp(cy - h / 2, 0, std::max(0, sh - h));
  MoveWindow(dialog, x, y, w, h, FALSE);
}

}  // namespace

BOOL CALLBACK ABORTTEST(HDC, int) {
  // The flag is tested before every message, as dispatching one may cancel the job.
  MSG msg;
  while (!PrtJobAborted() && PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) PrtTranslateMessage(&msg);
  PrtPeekMessageWait(FALSE);
  return !PrtJobAborted();
}

BOOL DLGFNABORT(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      PrtSetJobWord(kPrtJobAbortBoxMenu, GetSystemMenu(dialog, FALSE));
      SetWindowText(dialog, errProgramTitle);
      SetDlgItemText(dialog, kPrtAbortAppName, PrtApplicationName());
      Centre(dialog);
      ShowWindow(dialog, SW_SHOW);
      SetFocus(dialog);
      PrtRegisterModeless(dialog, TRUE);
      return TRUE;
    case WM_INITMENU:
      EnableMenuItem(PrtJobWord(kPrtJobAbortBoxMenu), SC_CLOSE, MF_GRAYED);
      return TRUE;
    case WM_COMMAND:
      PrtSetJobWord(kPrtJobAbortFlag, TRUE);
      PrtCloseAbortBox();
      return TRUE;
    case WM_DESTROY:
      PrtRegisterModeless(dialog, FALSE);
      return TRUE;
    default: return FALSE;
  }
}

HWND PrtCreateAbortBox(HWND owner) {
  HWND box = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(kPrtAbortDialog), owner, DLGFNABORT);
  PrtSetJobWord(kPrtJobAbortBox, box);
  return box;
}

void PrtEnableJobWindows() {
  if (HLOCAL list = PrtJobWord(kPrtJobDisabledWindows)) {
    // Cleared first, because the call frees the list and a second call must not pass it again.
    PrtSetJobWord(kPrtJobDisabledWindows, 0);
    PrtDisableAppWindows(0, 1, list);
  }
}

void PrtCloseAbortBox() {
  HWND box = PrtJobWord(kPrtJobAbortBox);
  if (!box) return;
  // If the windows were still disabled when the box is destroyed, activation could go to another
  // program.
  PrtEnableJobWindows();
  PrtSetJobWord(kPrtJobAbortBox, 0);
  if (IsWindow(box)) DestroyWindow(box);
}

BOOL PrtJobAborted() { return PrtJobWord(kPrtJobAbortFlag) != 0; }
