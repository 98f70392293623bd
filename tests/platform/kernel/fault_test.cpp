/*
 * Causes real processor faults in child processes and checks what the registered callback sees and
 * how the process ends. After Report returns, the process still dies of the original signal,
 * whereas EndProgram exits before that can happen. The callbacks write to stderr, which the death
 * tests match against their patterns.
 */
#include "platform/kernel/fault.h"

#include "platform/kernel/system.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

void Report(const FAULTINFO* info) {
  std::fprintf(stderr, "fault %d signal %d in task %d\n", info->wFault, info->signal, info->in_task);
}

// Reports first, because FatalAppExit ends the process with code 1 and nothing after it would run.
void EndProgram(const FAULTINFO* info) {
  Report(info);
  FatalAppExit(0, "Exiting due to error condition");
}

void Protection() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

void Divide() {
#if defined(__x86_64__) || defined(__i386__)
  // Straight to the processor: a divide in C++ would be caught as undefined
  // behaviour by the sanitizer build first.
  asm volatile("xorl %%ecx, %%ecx\n\tmovl $1, %%eax\n\tcltd\n\tidivl %%ecx" ::: "eax", "ecx", "edx");
#else
  std::raise(SIGFPE);
#endif
}

void Invalid() { __builtin_trap(); }

}  // namespace

TEST(FaultDeathTest, EachFaultReachesTheCallbackThenEndsTheProcess) {
  // The callback gets a fault number next to the signal: 13 for SIGSEGV, 0 for SIGFPE and 6 for
  // SIGILL.
  struct {
    void (*fault)();
    int signal;
    const char* message;
  } cases[] = {
      {Protection, SIGSEGV, "fault 13 signal 11 in task 1"},
      {Divide, SIGFPE, "fault 0 signal 8 in task 1"},
      {Invalid, SIGILL, "fault 6 signal 4 in task 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          InterruptRegister(0, Report);
          c.fault();
        },
        testing::KilledBySignal(c.signal), c.message);
  }
}

TEST(FaultDeathTest, CallbackMayEndTheProgramItself) {
  // The pattern spans lines with (.|\n)* because Report ends its line before the exit message is
  // printed.
  EXPECT_EXIT(
      {
        InterruptRegister(GetCurrentTask(), EndProgram);
        Protection();
      },
      testing::ExitedWithCode(1), "fault 13(.|\n)*Exiting due to error condition");
}

TEST(FaultDeathTest, FaultInAnotherThreadIsNotTheTasks) {
  EXPECT_EXIT(
      {
        InterruptRegister(0, Report);
        std::thread(Protection).join();
      },
      testing::KilledBySignal(SIGSEGV), "fault 13 signal 11 in task 0");
}

TEST(FaultDeathTest, UnregisteredGuardDeliversNothing) {
  // EndProgram would print and exit with 1 if it were still registered, so an empty stderr and
  // death by signal show that it was not called.
  EXPECT_EXIT(
      {
        InterruptRegister(0, EndProgram);
        InterruptUnRegister(0);
        Protection();
      },
      testing::KilledBySignal(SIGSEGV), "^$");
}

namespace {
// n starts at 1 and only grows, so the recursion has no end but the stack's. The volatile array
// gives every frame at least 1 KB, and adding pad[0] after the call keeps it from being a tail
// call.
int Deep(int n) {
  volatile char pad[1024];
  pad[0] = static_cast<char>(n);
  return n > 0 ? Deep(n + 1) + pad[0] : 0;
}
}  // namespace

TEST(FaultDeathTest, StackOverflowIsCaughtOnTheAlternateStack) {
  EXPECT_EXIT(
      {
        InterruptRegister(0, EndProgram);
        Deep(1);
      },
      testing::ExitedWithCode(1), "fault 13");
}
