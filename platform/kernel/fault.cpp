/*
 * Delivers processor faults to registered callbacks by handing them from the signal handler to a
 * separate thread over two pipes. The first registration creates the pipes, starts the thread and
 * installs the handlers. On a fault, Handler fills the shared g_info, sends one byte and waits;
 * FaultThread wakes, runs the callbacks and sends a byte back, after which Handler restores the
 * default action and raises the signal again. g_mu guards the registrations, but the handler must
 * not lock it and reads atomics instead.
 */
#include "platform/kernel/fault.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr HTASK kTask = 0x0201;
const int kSignals[] = {SIGFPE, SIGILL, SIGSEGV, SIGBUS};

struct Registration {
  HTASK task;
  FAULTPROC proc;
  pthread_t thread;
};

std::mutex g_mu;
std::vector<Registration> g_regs;  // newest last
// Mirrors g_regs.size() for the signal handler, which may not take g_mu; each change to the list
// must update it.
std::atomic<int> g_count{0};
// Set by the first delivered fault and not cleared, because the process ends after it.
std::atomic<bool> g_handling{false};
bool g_installed = false;
int g_to_thread[2] = {-1, -1};
int g_back[2] = {-1, -1};
pthread_t g_fault_thread;
FAULTINFO g_info;
pthread_t g_faulting;

void SetDefault(int sig) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

WORD FaultNumber(int sig) {
  switch (sig) {
    case SIGFPE: return FAULT_DIVIDE;
    case SIGILL: return FAULT_INVALID_OPCODE;
    default: return FAULT_PROTECTION;
  }
}

// Only async-signal-safe calls here.
void Handler(int sig, siginfo_t* si, void*) {
  // With nothing registered there is no one to tell, and a fault on the fault thread would wait
  // for itself, so both go straight to the default action.
  bool deliver = g_count.load() > 0 && !pthread_equal(pthread_self(), g_fault_thread);
  if (deliver && g_handling.exchange(true)) {
    // Another thread's fault is being handled: that one decides.
    for (;;) pause();
  }
  if (deliver) {
    g_info.wFault = FaultNumber(sig);
    g_info.signal = sig;
    g_info.address = reinterpret_cast<uintptr_t>(si ? si->si_addr : nullptr);
    g_faulting = pthread_self();
    char c = 1;
    // g_info and g_faulting must be complete before this byte goes out, since it is what wakes the
    // reader.
    while (write(g_to_thread[1], &c, 1) < 0 && errno == EINTR) {
    }
    while (read(g_back[0], &c, 1) < 0 && errno == EINTR) {
    }
  }
  // The signal, blocked while its handler runs, is delivered again on the
  // way out with its default action, ending the process; a real fault
  // would also fault again at the same instruction.
  SetDefault(sig);
  raise(sig);
}

void FaultThread() {
  for (;;) {
    char c;
    ssize_t n = read(g_to_thread[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    std::vector<Registration> regs;
    {
      std::lock_guard<std::mutex> lock(g_mu);
      // Callbacks run from a copy with g_mu released, so they may register or unregister without
      // deadlock.
      regs = g_regs;
    }
    for (auto it = regs.rbegin(); it != regs.rend(); ++it) {
      FAULTINFO info = g_info;
      info.in_task = pthread_equal(it->thread, g_faulting);
      it->proc(&info);
    }
    c = 1;
    while (write(g_back[1], &c, 1) < 0 && errno == EINTR) {
    }
  }
}

bool InstallLocked() {
  if (g_installed) return true;
  if (pipe(g_to_thread) != 0 || pipe(g_back) != 0) return false;
  std::thread t(FaultThread);
  // Stored before any handler is installed, as Handler compares against it.
  g_fault_thread = t.native_handle();
  t.detach();
  for (int sig : kSignals) {
    struct sigaction sa {};
    sa.sa_sigaction = Handler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
  g_installed = true;
  return true;
}

// Each registering thread gets an alternate stack, kept for its lifetime.
void EnsureAltStack() {
  thread_local bool done = false;
  if (done) return;
  stack_t old;
  // A thread that already has an alternate stack keeps it.
  if (sigaltstack(nullptr, &old) == 0 && !(old.ss_flags & SS_DISABLE)) {
    done = true;
    return;
  }
  static constexpr size_t kSize = 256 * 1024;
  stack_t ss{};
  // Kept for the process's lifetime: the thread may fault any time.
  static std::vector<void*> stacks;
  ss.ss_sp = std::malloc(kSize);
  ss.ss_size = kSize;
  if (!ss.ss_sp) return;
  stacks.push_back(ss.ss_sp);
  if (sigaltstack(&ss, nullptr) == 0) done = true;
}

}  // namespace

BOOL InterruptRegister(HTASK task, FAULTPROC proc) {
  if (!proc) return FALSE;
  if (!task) task = kTask;
  std::lock_guard<std::mutex> lock(g_mu);
  if (!InstallLocked()) return FALSE;
  EnsureAltStack();
  for (Registration& r : g_regs)
    if (r.task == task) {
      // A replaced entry keeps its old place in the newest-first order.
      r.proc = proc;
      r.thread = pthread_self();
      return TRUE;
    }
  g_regs.push_back({task, proc, pthread_self()});
  g_count = static_cast<int>(g_regs.size());
  return TRUE;
}

BOOL InterruptUnRegister(HTASK task) {
  if (!task) task = kTask;
  std::lock_guard<std::mutex> lock(g_mu);
  for (auto it = g_regs.begin(); it != g_regs.end(); ++it)
    if (it->task == task) {
      g_regs.erase(it);
      g_count = static_cast<int>(g_regs.size());
      return TRUE;
    }
  return FALSE;
}

HTASK GetCurrentTask() { return kTask; }
