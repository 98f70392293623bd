// The fault guard: divide errors (SIGFPE), invalid instructions (SIGILL)
// and protection faults (SIGSEGV, SIGBUS) reach the registered callbacks.
//
// Contract. The faulting instruction is never continued, and nothing
// jumps out of the faulting code: a jump would skip C++ destructors (and
// throwing from a signal handler is undefined). Instead the faulting
// thread stops in the signal handler, on its own alternate stack, and the
// callbacks run on the kernel's fault thread, newest first, as ordinary
// code: they may record, print, show a box, save the user's work, or end
// the program (FatalAppExit). When the last returns, the fault takes the
// system's course: the default action of the signal ends the process.
// Other threads go on running meanwhile; a fault in another thread than
// the registering task's is delivered with in_task false. A fault on the
// fault thread itself (in a callback) is not delivered again.
#pragma once

#include "platform/kernel/wintypes.h"

#include <cstdint>

// Fault numbers as the processor numbered its exceptions.
#define FAULT_DIVIDE 0
#define FAULT_INVALID_OPCODE 6
#define FAULT_PROTECTION 13

struct FAULTINFO {
  WORD wFault;        // FAULT_DIVIDE, FAULT_INVALID_OPCODE or FAULT_PROTECTION
  int signal;         // the signal that brought it
  uintptr_t address;  // the faulting address the system reports
  BOOL in_task;       // in the thread that registered
};

typedef void (*FAULTPROC)(const FAULTINFO* info);

// One callback per task (0: the current task); a second registration for
// the same task replaces the first. The registering thread gets an
// alternate signal stack, so a stack overflow is caught too.
BOOL InterruptRegister(HTASK task, FAULTPROC proc);
BOOL InterruptUnRegister(HTASK task);

// There is one task: the program.
HTASK GetCurrentTask();
