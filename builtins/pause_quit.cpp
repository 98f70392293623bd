#include "builtins/pause_quit.h"

#include "builtins/services.h"
#include "builtins/tev.h"
#include "builtins/yield.h"
#include "model/run_state.h"
#include "platform/kernel/module.h"

namespace {

constexpr char kHackClass[] = "Tarn:Hack";
HWND pauseWindow = 0;

HWND MakePauseWindow() {
  // IsWindow guards against a handle whose window has since been destroyed; a new one is then
  // made.
  if (pauseWindow && IsWindow(pauseWindow)) return pauseWindow;
  WNDCLASS wc{};
  if (!GetClassInfo(tarn::ProgramInstance(), kHackClass, &wc)) {
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = tarn::ProgramInstance();
    wc.lpszClassName = kHackClass;
    RegisterClass(&wc);
  }
  pauseWindow = CreateWindow(kHackClass, "", WS_POPUP, 0, 0, 0, 0, 0, 0, tarn::ProgramInstance(), nullptr);
  return pauseWindow;
}

}  // namespace

BOOL libDestroyingWindows = FALSE;

HWND LibPauseWindow() { return pauseWindow; }

// Without a catch frame, or while libDestroyingWindows is set, this returns normally and only the
// stop flag ends the run.
BOOL TevQuit() {
  LibSetStopFlag();
  if (!libDestroyingWindows && RunInCatchFrame()) RunThrow(-1);
  return TRUE;
}

BOOL TevPause(LONG milliseconds) {
  HWND window = MakePauseWindow();
  if (!window) return FALSE;
  // The interval is held to 16 bits: 70000 becomes 65535, while a negative value keeps its low
  // word, so -1 also gives 65535.
  UINT interval = static_cast<DWORD>(milliseconds) > 0xFFFF && milliseconds > 0
                      ? 0xFFFF
                      : static_cast<UINT>(static_cast<WORD>(milliseconds));
  SetTimer(window, 0, interval, nullptr);
  for (;;) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      // Checked before dispatch, so the message just removed isn't delivered once a stop is
      // requested.
      if (RunState.stopRequested) {
        KillTimer(window, 0);
        DestroyWindow(window);
        pauseWindow = 0;
        if (RunInCatchFrame()) {
          TevQuit();
          return TRUE;
        }
        RunThrow(-1);
      }
      if (msg.message == WM_TIMER && msg.hwnd == window) {
        KillTimer(window, 0);
        return TRUE;
      }
      LibTranslateMessage(&msg);
    }
    // Nothing queued: wait for the next message rather than spin.
    if (!LibPeekMessageWait(TRUE) && !RunState.stopRequested) {
      KillTimer(window, 0);
      return FALSE;  // nothing can ever come (a stopped clock)
    }
    // The stop is acted on only inside the peek loop, so that loop needs a message to take.
    if (RunState.stopRequested) {
      // The stop came from outside the queue: leave as for a message.
      PostMessage(window, WM_NULL, 0, 0);
    }
  }
}
