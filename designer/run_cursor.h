// The cursor of an object in user mode: the drag cursors while it is the
// source of a drag, else its own window cursor or its type's.
#pragma once

#include "platform/user/user.h"

BOOL FedSetItemCursor(HWND window);
