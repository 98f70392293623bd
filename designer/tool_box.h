// The Tools box: the modeless dialog with the pointer and object tool
// grids, the class list and the buttons that make new top-level windows.
#pragma once

#include "platform/user/user.h"

// Registers "TQToolbox" and "TQPalette".
BOOL FedRegisterToolBoxClasses(HINSTANCE instance);
