/*
 * Wraps window, message and idle calls for the rest of the program. Both window walks go over the
 * top-level windows and pick out the program's own by module instance. Running another program
 * uses MaiDisableAppWindows around the wait.
 */
#include "shell/loop/services.h"

#include "platform/afx/afx.h"
#include "platform/kernel/module.h"
#include "platform/rtsupport/rtsupport.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/loop_state.h"
#include "windows/windows.h"

namespace {

// Carries the callback to ENUMWINPROC. MaiEnumOwnWindows puts the old value back afterwards, so a
// callback may start a walk of its own.
MAIENUMPROC enumCallback = nullptr;

bool IsOwn(HWND w) { return GetWindowInstance(w) == tarn::ProgramInstance(); }

typedef BOOL (*RUNANDWAITPROC)(LPCSTR, UINT, WORD*);

RUNANDWAITPROC RunAndWaitService() {
  // A library already loaded is used as it is; registering it is the fallback.
  HINSTANCE lib = GetModuleHandle("TQRUN41");
  if (!lib) lib = tarn::rtsupport::RegisterRtSupport();
  FARPROC p = lib ? GetProcAddress(lib, MAKEINTRESOURCE(TQ_ORD_RUNANDWAIT)) : nullptr;
  return p ? tarn::FromFarProc<RUNANDWAITPROC>(p) : nullptr;
}

}  // namespace

HCURSOR MaiSetWaitCursor() { return SetCursor(LoadCursor(0, IDC_WAIT)); }

int MaiUpdateOwnWindows() {
  HWND first = GetWindow(GetDesktopWindow(), GW_CHILD);
  for (HWND w = first ? GetWindow(first, GW_HWNDFIRST) : 0; w; w = GetWindow(w, GW_HWNDNEXT))
    if (IsOwn(w)) UpdateWindow(w);
  return 0;
}

BOOL ENUMWINPROC(HWND window, LPARAM) {
  if (enumCallback && IsOwn(window) && WndIsOwnWindow(window)) enumCallback(window);
  // TRUE keeps the walk going past windows that do not qualify.
  return TRUE;
}

BOOL MaiEnumOwnWindows(MAIENUMPROC callback) {
  MAIENUMPROC saved = enumCallback;
  enumCallback = callback;
  FARPROC proc = MakeProcInstance(tarn::AsFarProc(ENUMWINPROC), tarn::ProgramInstance());
  BOOL answer = EnumWindows(tarn::FromFarProc<WNDENUMPROC>(proc), 0);
  FreeProcInstance(proc);
  enumCallback = saved;
  return answer;
}

BOOL MaiPeekMessageWait(BOOL wait) {
  MSG msg;
  // PM_NOREMOVE leaves the message queued for the caller's own loop.
  if (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) return TRUE;
  if (!wait) return FALSE;
  // WaitMessage returns with nothing queued only when nothing can come
  // (a stopped test clock); answering then keeps callers from hanging.
  WaitMessage();
  return PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
}

BOOL MaiCallIdle() {
  CWinApp* app = AfxGetApp();
  return app ? app->OnIdle(1) : FALSE;
}

BOOL MaiRunProgramAndWait(LPCSTR cmdLine, UINT show, WORD* exitCode) {
  // Looked up before anything is disabled, so a missing service needs no undoing.
  RUNANDWAITPROC service = RunAndWaitService();
  if (!service) return FALSE;
  HLOCAL disabled = MaiDisableAppWindows(0, kMaiDisable, 0);
  HWND frame = MaiWindow(MaiLoopWindows.outlineFrame);
  bool frameWasEnabled = false;
  // During a run MaiDisableAppWindows leaves the frame enabled, so it is disabled here. When the
  // list already took the frame, frameWasEnabled is false and the list alone brings it back.
  if (frame && frame != kMaiFrameGone && IsWindow(frame)) {
    frameWasEnabled = IsWindowEnabled(frame);
    EnableWindow(frame, FALSE);
  }
  BOOL answer = service(cmdLine, show, exitCode);
  if (frameWasEnabled && IsWindow(frame)) EnableWindow(frame, TRUE);
  MaiDisableAppWindows(0, kMaiReenable, disabled);
  return answer;
}
