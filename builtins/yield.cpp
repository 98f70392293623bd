#include "builtins/yield.h"

#include "builtins/services.h"
#include "builtins/tev.h"
#include "model/run_state.h"
#include "platform/user/menus.h"
#include "platform/user/messages.h"
#include "platform/user/user_constants.h"

namespace {

constexpr HWND kNoYieldWindow = static_cast<HWND>(0xFFFF);

struct YieldState {
  BOOL enabled = TRUE;
  HWND window = kNoYieldWindow;  // 0: every window's messages
  WORD calls = 0;
  BOOL active = FALSE;
} yield;

// The frame, its MDI client or one of the client's direct children.
bool IsFrameMessage(HWND target, HWND frame, HWND client) {
  if (!target) return false;
  if (target == frame) return true;
  if (client && (target == client || GetParent(target) == client)) return true;
  return false;
}

// TRUE when the pump must end.
bool StopTest() {
  if (!LibStopAsked()) return false;
  yield.active = FALSE;
  LibLeaveOnStop();
  return true;
}

// FALSE when a stop ended the pump.
bool PumpFrameMessages(HWND frame) {
  HWND client = LibMdiClient();
  BOOL inMenu = FALSE;
  for (;;) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD)) {
      if (!inMenu) return true;
      // An open menu loop goes on: wait for its next message.
      LibPeekMessageWait(TRUE);
      if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD)) return true;
    }
    if (!IsFrameMessage(msg.hwnd, frame, client)) {
      if (!inMenu) return true;
      // Someone else's message during the menu loop: let it through.
      PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE | PM_NOYIELD);
      LibTranslateMessage(&msg);
      if (StopTest()) return false;
      continue;
    }
    PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE | PM_NOYIELD);
    if (msg.message == WM_ENTERMENULOOP) inMenu = TRUE;
    if (msg.message == WM_EXITMENULOOP) inMenu = FALSE;
    HACCEL accel = LibOutlineAccelerators();
    if (!accel || !TranslateAccelerator(frame, accel, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (StopTest()) return false;
  }
}

}  // namespace

void LibSetStopFlag() { RunState.stopRequested = TRUE; }
void LibRequestStop() { LibSetStopFlag(); }
BOOL LibStopAsked() { return RunState.stopRequested || !RunState.running; }

void LibLeaveOnStop() {
  if (RunInCatchFrame()) {
    TevQuit();
    return;
  }
  RunThrow(-1);  // no engine frame: to the main loop's buffer
}

BOOL TevYieldEnable(BOOL on) {
  yield.enabled = on ? TRUE : FALSE;
  if (!on) yield.window = kNoYieldWindow;
  return TRUE;
}
BOOL TevYieldQueryState() { return yield.enabled; }

BOOL TevYieldStartMessages(HWND window) {
  if (window && !IsWindow(window)) return FALSE;
  yield.window = window;
  yield.enabled = TRUE;
  return TRUE;
}
BOOL TevYieldStopMessages() {
  yield.window = kNoYieldWindow;
  return TRUE;
}
HWND LibYieldGetWindow() { return yield.window; }
BOOL LibYieldIsActive() { return yield.active; }
void LibResetYieldState() { yield = YieldState{}; }

BOOL LibYieldMessages() {
  if (!RunState.running || RunState.stopRequested || LibQuietStart()) return TRUE;
  yield.active = TRUE;
  // Cleared on every way out, a throw from a dispatched action included.
  struct ActiveScope {
    ~ActiveScope() { yield.active = FALSE; }
  } activeScope;
  WORD threshold = LibSlowAnimate() ? 1 : 16;
  if (++yield.calls <= threshold) {
    yield.active = FALSE;
    return TRUE;
  }
  yield.calls = 0;

  HWND frame = LibOutlineFrame();
  if (frame != static_cast<HWND>(0xFFFF) && !PumpFrameMessages(frame)) return TRUE;

  HWND only = yield.window;
  if (only == 0 || (only != kNoYieldWindow && IsWindow(only) && !LibStopAsked())) {
    MSG msg;
    while (PeekMessage(&msg, only, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      LibTranslateMessage(&msg);
      if (StopTest()) return TRUE;
    }
  }
  MSG drop;
  while (PeekMessage(&drop, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE | PM_NOYIELD)) {
  }
  yield.active = FALSE;
  return TRUE;
}
