// Starting a program and waiting for it: the kernel's argument vectors,
// never a shell. The program runs on a helper thread while this thread
// keeps dispatching the queue, so windows still paint during the wait
// (the caller disables its frame around the call).
#include "platform/kernel/exec.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/user.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Dispatches what is queued (a bounded number, so that a window that never
// validates its paint cannot hold the wait); a WM_QUIT is kept for after
// the wait.
void pump(bool& quit, WPARAM& quit_code) {
  MSG msg;
  for (int n = 0; n < 256 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++n) {
    if (msg.message == WM_QUIT) {
      quit = true;
      quit_code = msg.wParam;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace

BOOL TqRunProgramAndWait(LPCSTR cmdline, UINT, WORD* exit_code) {
  if (!cmdline) return FALSE;
  std::vector<std::string> argv = tarn::SplitCommandLine(cmdline);
  if (argv.empty()) return FALSE;
  std::atomic<bool> done{false};
  int err = 0, code = 0;
  // The helper touches only the kernel's process calls, never windows.
  std::thread runner([&] {
    err = tarn::RunProgram(argv, code);
    done = true;
  });
  bool quit = false;
  WPARAM quit_code = 0;
  do {
    pump(quit, quit_code);
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (!done);
  runner.join();
  pump(quit, quit_code);
  if (quit) PostQuitMessage(static_cast<int>(quit_code));
  if (err != 0) return FALSE;
  if (exit_code) *exit_code = static_cast<WORD>(code);
  return TRUE;
}
