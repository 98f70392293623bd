/*
 * Keeps one modeless box that shows how far a long operation has come and takes the user's Cancel.
 * Creating the dialog runs STATUSDLGFN, which records the window, disables the program's other
 * windows and resets the progress; its WM_NCDESTROY case undoes this. The operation reports
 * through MaiStatusBoxSetProgress or MaiStatusBoxTick and calls MaiStatusBoxPump to let paints and
 * the button through. The state is shared by the whole file, so there can be only one box at a
 * time.
 */
#include "shell/status/status_box.h"

#include "model/error_box.h"
#include "model/outline.h"
#include "model/status_box_hooks.h"
#include "platform/ctrls/kctrl.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/dialogs.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"
#include "shell/command_line.h"
#include "shell/loop/dialogs.h"

namespace {

constexpr DWORD kThrottleMs = 250;
constexpr int kPumpEvery = 50;
constexpr UINT kButtonTextOk = 2031;
constexpr int kLineChars = 79;

// One box per program instance.
HWND statusBox = 0;
HWND statusMeter = 0;
DWORD itemCounter = 0;
LONG progressTotal = 0, progressPosition = 0, nextThreshold = 0;
DWORD lastUpdate = 0;
WORD lastCommand = 0;
int pumpCalls = 0;
HLOCAL disabledWindows = 0;
FARPROC boxInstance = nullptr;
MaiStatusBoxServices services{};

void MaiSetWindowTextId(HWND window, UINT id) {
  char text[kLineChars + 1];
  if (LoadString(tarn::ProgramInstance(), id, text, sizeof text) <= 0) text[0] = 0;
  SetWindowText(window, text);
}

bool IsViewOrEditor(HWND window) {
  if (services.isAnyOutlineView && services.isAnyOutlineView(window)) return true;
  // The test of window matters: with no editor open the service answers 0, and a null window would
  // otherwise match it.
  return services.lineEditorWindow && window && services.lineEditorWindow() == window;
}

}  // namespace

// The structure is copied, so the caller's need not outlive the call; null removes the services.
void MaiStatusBoxSetServices(const MaiStatusBoxServices* s) { services = s ? *s : MaiStatusBoxServices{}; }

HWND MaiStatusBoxWindow() { return statusBox; }

BOOL STATUSDLGFN(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // Set here rather than from CreateDialog's result, so the box is already known while the
      // dialog is still being created.
      statusBox = dialog;
      disabledWindows = MaiDisableAppWindows(dialog, kMaiDisable, 0);
      // A threshold of 0 makes the first tick after a total is set redraw the meter at once.
      progressTotal = progressPosition = nextThreshold = 0;
      statusMeter = GetDlgItem(dialog, kStatusMeter);
      if (statusMeter) {
        ShowWindow(statusMeter, SW_HIDE);
        SendMessage(statusMeter, KPMM_SETRANGE, 0, MAKELONG(0, 100));
        SendMessage(statusMeter, KPMM_SETPOS, 0, 0);
      }
      return TRUE;
    case WM_COMMAND:
      // The box stays; the operation reads the command through the pump.
      lastCommand = wParam;
      return TRUE;
    case WM_SETCURSOR:
      // wParam is the window under the pointer: the bare box shows the hourglass, its controls the
      // arrow.
      SetCursor(LoadCursor(0, static_cast<HWND>(wParam) == dialog ? IDC_WAIT : IDC_ARROW));
      return TRUE;
    case WM_NCDESTROY: {
      statusMeter = 0;
      statusBox = 0;
      // The statics are cleared before the windows are enabled again, so code that this sets off
      // finds no box.
      HLOCAL list = disabledWindows;
      disabledWindows = 0;
      if (boxInstance) FreeProcInstance(boxInstance);
      boxInstance = nullptr;
      if (list) MaiDisableAppWindows(dialog, kMaiReenable, list);
      return FALSE;
    }
  }
  return FALSE;
}

BOOL MaiStatusBoxCreate(HWND owner) {
  if (statusBox) return TRUE;
  boxInstance = MakeProcInstance(tarn::AsFarProc(STATUSDLGFN), tarn::ProgramInstance());
  HWND box = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(kStatusBoxDialog), ErrOwnerWindow(owner),
                          tarn::FromFarProc<DLGPROC>(boxInstance));
  if (!box) {
    // A dialog that got as far as WM_NCDESTROY has already freed the instance and cleared
    // boxInstance; the test keeps it from being freed twice.
    if (boxInstance) FreeProcInstance(boxInstance);
    boxInstance = nullptr;
    return FALSE;
  }
  itemCounter = 0;
  return TRUE;
}

BOOL MaiStatusBoxEnsure() {
  if (statusBox) return TRUE;
  if (!MaiStatusBoxCreate(0)) return FALSE;
  MaiSetWindowTextId(GetDlgItem(statusBox, kStatusCancel), kButtonTextOk);
  ShowWindow(statusBox, SW_SHOW);
  UpdateWindow(statusBox);
  return TRUE;
}

void MaiStatusBoxSetLine1(UINT stringId) {
  if (!MaiStatusBoxEnsure()) return;
  MaiSetWindowTextId(GetDlgItem(statusBox, kStatusLine1), stringId);
}

void MaiStatusBoxSetLine2(UINT stringId) {
  if (!MaiStatusBoxEnsure()) return;
  MaiSetWindowTextId(GetDlgItem(statusBox, kStatusLine2), stringId);
  RedrawWindow(statusBox, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void MaiStatusBoxShow(LONG total) {
  progressTotal = total;
  if (statusMeter) {
    ShowWindow(statusMeter, SW_SHOW);
    UpdateWindow(statusMeter);
  }
}

void MaiStatusBoxSetProgress(LONG value) {
  // Because 1 means "one further", a position of exactly 1 cannot be set directly except from 0.
  if (value == 1) ++progressPosition;
  else progressPosition = value;
  // Before MaiStatusBoxShow has given a total, this holds a positive position at 0.
  if (progressPosition > progressTotal) progressPosition = progressTotal;
  MaiStatusBoxTick();
}

// Items are counted even without a box or while drawing is held back, so the next redraw shows the
// true count.
void MaiStatusBoxTick() {
  ++itemCounter;
  if (!statusBox) return;
  bool meterDue = progressTotal > 0 && statusMeter && progressPosition >= nextThreshold;
  DWORD now = GetTickCount();
  // The unsigned difference stays right when the tick count wraps around. A due meter passes the
  // time limit.
  if (now - lastUpdate < kThrottleMs && !meterDue) return;
  lastUpdate = now;
  if (meterDue) {
    // 64 bits: a text-form file's length times 100 overflows 32.
    long long position = progressPosition < 0 ? 0 : progressPosition;
    long long total = progressTotal;
    // Rounded to the nearest percent. With total 200 and position 3 this gives (300 + 100) / 200 =
    // 2, and the next threshold is 3 * 200 / 100 = 6. meterDue has made sure that total is not 0.
    long long percent = (position * 100 + total / 2) / total;
    nextThreshold = static_cast<LONG>((percent + 1) * total / 100);
    SendMessage(statusMeter, KPMM_SETPOS, static_cast<WPARAM>(percent), 0);
    UpdateWindow(statusMeter);
  }
  char text[16];
  wsprintf(text, "%lu", itemCounter);
  SetDlgItemText(statusBox, kStatusCounter, text);
}

int MaiStatusBoxPump() {
  if (++pumpCalls < kPumpEvery) return 0;
  pumpCalls = 0;
  if (!statusBox || MaiSwitches.quiet) return 0;
  // Forgets commands from earlier pumps, so only one that arrives in the loop below is answered.
  lastCommand = 0;
  WORD saved = OutlCurrentIndex();
  WORD app = OutlApplicationIndex();
  // Messages are dispatched with the application's outline current; the operation's own is put
  // back after the loop.
  if (app) OutlMakeCurrent(app);
  HWND cancel = GetDlgItem(statusBox, kStatusCancel);
  MSG m;
  // statusBox is tested each time round because a dispatched message may destroy the box.
  while (statusBox && PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // The program is asked to end: leave that to the main loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    bool paint = m.message == WM_PAINT || m.message == WM_PAINTICON;
    // A view's paint waits until the operation is over (it comes again).
    if (paint && IsViewOrEditor(m.hwnd)) break;
    // Without the test of cancel, a message that belongs to no window would match a missing
    // button.
    if (!paint && (m.hwnd != cancel || !cancel)) continue;  // input elsewhere is lost
    if (!IsDialogMessage(statusBox, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  if (app) OutlRestoreCurrent(saved);
  return lastCommand;
}

void MaiStatusBoxDestroy() {
  if (!statusBox) return;
  // Activation goes to the owner first, so that the system does not have to pick a successor for
  // the vanishing active box. The statics are cleared by WM_NCDESTROY during DestroyWindow.
  if (GetActiveWindow() == statusBox) {
    HWND owner = GetWindow(statusBox, GW_OWNER);
    if (owner) SetActiveWindow(owner);
  }
  DestroyWindow(statusBox);
}

void MaiStatusBoxInstall() {
  // Static because the model is given its address. The entries are positional and must keep the
  // order of StatusBoxRoutines.
  static const StatusBoxRoutines routines = {
      MaiStatusBoxCreate,      MaiStatusBoxSetLine1, MaiStatusBoxShow,   MaiStatusBoxSetProgress,
      MaiStatusBoxPump,        MaiStatusBoxDestroy,  MaiStatusBoxWindow,
      [] { return static_cast<BOOL>(MaiSwitches.build != 0); },
      MaiStatusBoxSetLine2,
  };
  ModelSetStatusBox(&routines);
}
