// A query table window's font and colours, which its query object chose
// and its definition keeps.
#pragma once

#include "platform/user/user.h"

// FALSE when the definition names no font (the first one, before the
// object's server gave one): the window keeps its own.
BOOL WndApplyVantorFont(HWND window);
