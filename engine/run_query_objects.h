// The object a design query table window shows, made again from what its
// item stored when the object was last saved.
#pragma once

#include "platform/user/user.h"

// FALSE when the item keeps no object or the object manager refuses it.
BOOL RunCreateWindowOleObject(HWND window);
