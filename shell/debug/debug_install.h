#pragma once

#include "platform/kernel/wintypes.h"

// Gives the engine's debugger what its stops need of the environment:
// the outline view, the Debug dialog, the main loop's translation and the
// disabling of the application's windows. The frame answers the outline
// frame, 0 while there is none.
void DbgInstallShell(HWND (*frame)());
