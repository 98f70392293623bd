// The class message sends as built-ins: the compiler passes the handler's
// On item and its instance offset ahead of the message, wParam and lParam.
#pragma once

#include "platform/kernel/wintypes.h"

// Built-ins 281 and 444 move instance base 1; the engine's own send (589,
// the actions of a class child's chain) moves instance base 2.
LONG RunTevSendClassMessage(DWORD actions, DWORD offset, LONG msg, LONG wParam, LONG lParam);
LONG RunEngineSendClassMessage(DWORD actions, DWORD offset, LONG msg, LONG wParam, LONG lParam);
// Puts the three sends into the built-in dispatch table.
void RunInstallClassMessageBuiltins();
