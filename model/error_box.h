// Error boxes: every message about an error, a choice to confirm or a
// warning, by string id, formatted with arguments, task-modal, with the
// program's title as caption.
#pragma once

#include <cstdarg>

#include "platform/kernel/wintypes.h"

constexpr UINT kErrStopStyle = 0x2010;
constexpr UINT kProgramTitleId = 21001;

// Set each time a box is shown; callers clear and test it.
extern WORD errShownFlag;
// The product name, loaded once at start-up (15-byte buffer).
extern char errProgramTitle[15];
BOOL ErrLoadProgramTitle(HINSTANCE instance);

int ErrBox(HWND owner, UINT id);
// The style is a DWORD here only so that it is not promoted before the
// variable arguments.
int ErrMessageBox(HWND owner, UINT id, DWORD style, ...);
int ErrMessageBoxV(HWND owner, UINT id, UINT style, va_list args);
int ErrShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
HWND ErrOwnerWindow(HWND w);
BOOL ErrIsOwnWindow(HWND w);

// What the boxes need of the window manager: the window manager's own
// calls unless a test installs others (null restores them).
struct ErrWindowServices {
  BOOL (*isWindow)(HWND);
  HWND (*focus)();
  HWND (*active)();
  HINSTANCE (*instanceOf)(HWND);
  HWND (*sysModal)();
  void (*setSysModal)(HWND);
};
void ErrSetWindowServices(const ErrWindowServices* services);
const ErrWindowServices* ErrUserServices();
// The program's instance handle and the outline frame window.
void ErrSetProgram(HINSTANCE instance, HWND outlineFrame);
