/*
 * Provides yielding, the error mode, process exits, a debugger stop and fixed answers to system
 * queries. The yield hook and the error mode are shared by the whole process: a mutex guards the
 * hook, and the mode is atomic.
 */
#include "platform/kernel/system.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_mu;
std::function<void()> g_yield;
std::atomic<UINT> g_error_mode{0};

const char* ProgramName() {
  return program_invocation_short_name && *program_invocation_short_name ? program_invocation_short_name
                                                                         : "tarnwick";
}
}  // namespace

void Yield() {
  std::function<void()> hook;
  {
    // Only the copy is made under the lock. The hook runs after it is released, so it may call
    // Yield or SetYieldHook itself without deadlocking.
    std::lock_guard<std::mutex> lock(g_mu);
    hook = g_yield;
  }
  if (hook) hook();
}

// Swaps in one step and answers the previous mode, which a caller can pass back later to restore
// it.
UINT SetErrorMode(UINT mode) { return g_error_mode.exchange(mode); }

void FatalExit(int code) {
  std::fprintf(stderr, "%s: fatal exit, code %d\n", ProgramName(), code);
  std::fflush(stderr);
  std::_Exit(2);
}

void FatalAppExit(UINT, LPCSTR message) {
  std::fprintf(stderr, "%s: %s\n", ProgramName(), message && *message ? message : "fatal application exit");
  std::fflush(stderr);
  std::_Exit(1);
}

namespace {
// Linux reports the tracing process in the TracerPid line, 0 when there is none. An unreadable
// file counts as no debugger.
bool DebuggerAttached() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return false;
  char line[256];
  long tracer = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "TracerPid: %ld", &tracer) == 1) break;
  std::fclose(f);
  return tracer != 0;
}
}  // namespace

void DebugBreak() {
  if (DebuggerAttached()) {
    std::raise(SIGTRAP);
    return;
  }
  std::fprintf(stderr, "%s: debug break (no debugger attached)\n", ProgramName());
}

LONG SetSwapAreaSize(UINT paragraphs) { return MAKELONG(paragraphs, 0xFFFF); }
DWORD GetFreeSpace(UINT) { return 16u * 1024 * 1024; }
DWORD GetWinFlags() { return WF_PMODE | WF_CPU486 | WF_ENHANCED | WF_80x87; }
DWORD GetVersion() { return 0x06000A03u; }
UINT GetFreeSystemResources(UINT) { return 90; }

namespace tarn {
void SetYieldHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_yield = std::move(hook);
}
UINT ErrorMode() { return g_error_mode; }
}  // namespace tarn
