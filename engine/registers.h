// The engine's registers: where the running code block, its evaluation
// frame and the variable blocks that addressing modes name lie. One set per
// program; the run context saves and restores them around nested work.
#pragma once

#include "platform/kernel/wintypes.h"

struct EngineRegisters {
  const BYTE* codeBase = nullptr;  // the running code block
  BYTE* frameBase = nullptr;       // the current evaluation frame; null when none
  // Variable blocks as far addresses.
  FARADDR locals = 0;
  FARADDR params = 0;
  FARADDR callerParams = 0;
  FARADDR formData = 0;
  FARADDR globals = 0;
  FARADDR binding = 0;
  FARADDR instance1 = 0;
  FARADDR instance2 = 0;
  HWND hWndItem = 0;
  HWND hWndForm = 0;
  HWND hWndMDI = 0;
};
extern EngineRegisters RunRegs;

// The offset of the current frame in the evaluation stack: -1120 while no
// code runs.
extern LONG RunStackOffset;
