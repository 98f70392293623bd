// The class style an object's window class was registered with. Design
// mode takes CS_PARENTDC away from a new object's class; a running object
// puts the recorded style back.
#pragma once

#include "platform/user/user.h"

// Custom controls keep theirs in their own class; every other type in the
// layer's table. 0 for a window that is no item window.
WORD FedClassStyle(HWND object);
