// What the print job needs of the environment around it: the record that
// holds a running job's state and the main loop's routines. The shell
// installs them with its print settings record; with nothing installed
// the job keeps its state in a block of its own, dispatches messages
// itself and disables no windows, as a program without a shell does.
#pragma once

#include "platform/user/user.h"

// A running job's fields at the start of the print settings record.
enum : WORD {
  kPrtJobAbortFlag = 0,        // set when the job was cancelled or failed
  kPrtJobAbortBox = 2,         // the abort box while it exists
  kPrtJobAbortBoxMenu = 4,     // its system menu
  kPrtJobDisabledWindows = 6,  // the list of windows disabled for the job
  kPrtJobFieldBytes = 8,
};

struct PrtJobServices {
  // The print settings record; the job's fields lie at its start.
  LPBYTE (*record)() = nullptr;
  // The main loop's translation and dispatch of one message.
  LRESULT (*translateMessage)(MSG* msg) = nullptr;
  // With wait clear: whether a message is queued, letting others run.
  BOOL (*peekMessageWait)(BOOL wait) = nullptr;
  // Mode 0 disables the program's top-level windows and answers their
  // list; mode 1 enables the listed ones again and frees the list.
  HLOCAL (*disableAppWindows)(HWND except, int mode, HLOCAL list) = nullptr;
  // Enters a modeless dialog in (or removes it from) the main loop's list.
  void (*registerModeless)(HWND dialog) = nullptr;
  void (*unregisterModeless)(HWND dialog) = nullptr;
  // The current application's name as the frame's title shows it.
  LPCSTR (*applicationName)() = nullptr;
};

// The table is copied; null installs nothing.
void PrtSetJobServices(const PrtJobServices* services);

// The installed routines, or their least forms.
WORD PrtJobWord(WORD field);
void PrtSetJobWord(WORD field, WORD value);
LRESULT PrtTranslateMessage(MSG* msg);
BOOL PrtPeekMessageWait(BOOL wait);
HLOCAL PrtDisableAppWindows(HWND except, int mode, HLOCAL list);
void PrtRegisterModeless(HWND dialog, BOOL add);
LPCSTR PrtApplicationName();
