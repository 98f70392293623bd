// Waking the back end's wait from other threads and signal handlers, and
// ending the program when its display goes or the system tells it to end.
// Neither may wait for a user: nobody may be there to answer.
#include "platform/display/display.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace tarn::display {

namespace {

// Made before any thread or handler needs it (a static initialiser), so
// that the signal handler only reads it.
const int g_wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
std::atomic<EndHandler> g_end_handler{nullptr};
volatile std::sig_atomic_t g_terminated = 0;
std::atomic<bool> g_ending{false};

void on_sigterm(int) {
  if (g_terminated) {
    // The program did not come back to its loop in time: end it now.
    std::signal(SIGTERM, SIG_DFL);
    std::raise(SIGTERM);
    return;
  }
  g_terminated = 1;
  wake_screen();
}

}  // namespace

void wake_screen() {
  if (g_wake_fd < 0) return;
  uint64_t one = 1;
  ssize_t unused = ::write(g_wake_fd, &one, sizeof one);
  (void)unused;
}

int wake_descriptor() { return g_wake_fd; }

void clear_wakes() {
  uint64_t n;
  while (g_wake_fd >= 0 && ::read(g_wake_fd, &n, sizeof n) > 0) {
  }
}

void set_end_handler(EndHandler handler) { g_end_handler = handler; }

void catch_termination() {
  struct sigaction sa {};
  sa.sa_handler = on_sigterm;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
}

void end_program(EndReason why) {
  // A second end (the handler's own work lost the display too) ends at
  // once; meanwhile the screen no longer talks to the back end.
  if (!g_ending.exchange(true)) {
    std::fprintf(stderr, "tarnwick: %s; ending.\n",
                 why == EndReason::DisplayLost ? "the display went away" : "told to end (SIGTERM)");
    if (EndHandler h = g_end_handler.load()) h(why);
  }
  std::fflush(nullptr);
  if (why == EndReason::Terminated) {
    std::signal(SIGTERM, SIG_DFL);
    std::raise(SIGTERM);
  }
  // Never the ordinary exit: its destructors would talk to a display that
  // is gone.
  ::_exit(1);
}

bool program_ending() { return g_ending.load(); }

void end_if_terminated() {
  if (g_terminated) end_program(EndReason::Terminated);
}

}  // namespace tarn::display
