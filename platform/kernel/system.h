// Task and system services: Yield, error modes, fatal exits, and the
// memory manager's questions, which get fixed, harmless answers here.
#pragma once

#include "platform/kernel/wintypes.h"

#include <functional>

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000

#define WF_PMODE 0x0001
#define WF_CPU286 0x0002
#define WF_CPU386 0x0004
#define WF_CPU486 0x0008
#define WF_STANDARD 0x0010
#define WF_ENHANCED 0x0020
#define WF_80x87 0x0400

#define GFSR_SYSTEMRESOURCES 0x0000
#define GFSR_GDIRESOURCES 0x0001
#define GFSR_USERRESOURCES 0x0002

// Lets other tasks run: calls the hook the window manager installs (its
// message pump); does nothing without one.
void Yield();
UINT SetErrorMode(UINT mode);
// Write a clear message on stderr, then end the process (status 1 for
// FatalAppExit, 2 for FatalExit) without running exit handlers.
[[noreturn]] void FatalExit(int code);
[[noreturn]] void FatalAppExit(UINT action, LPCSTR message);

// Stops in the debugger when one is attached (SIGTRAP); otherwise says so
// on stderr and goes on.
void DebugBreak();

// Low word: the size granted in paragraphs; high word: the largest possible.
LONG SetSwapAreaSize(UINT paragraphs);
DWORD GetFreeSpace(UINT flags);
DWORD GetWinFlags();
// 3.10 on DOS 6.0: low word minor:major (0x0A03), high word major:minor.
DWORD GetVersion();
UINT GetFreeSystemResources(UINT which);

namespace tarn {

void SetYieldHook(std::function<void()> hook);
UINT ErrorMode();

}  // namespace tarn
