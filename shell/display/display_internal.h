// What the display routines share among themselves.
#pragma once

#include "platform/kernel/wintypes.h"

// Invalidates the outline frame and every window inside it.
void MaiRepaintFrame(BOOL erase);
void MaiFreeDrawnBitmaps();
