// The window layer's keyboard services for the running application, which
// the main loop calls: its accelerators and the dialog keys of its own
// modeless windows (their dialog keys and mnemonics).
#pragma once

#include "platform/kernel/wintypes.h"

struct MSG;

// TRUE when the running application's accelerators took the key message.
BOOL WndTranslateAppAccel(MSG* msg);
// TRUE when the program's own item window (a modeless form or dialog in
// the modeless list) took the message as its dialog keys.
BOOL WndDialogMessage(HWND window, MSG* msg);
