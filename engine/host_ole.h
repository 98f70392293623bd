// The host's OLE answers to the window layer: the program's client (slot
// 36), set once the shell has registered it.
#pragma once

#include "platform/user/user.h"

void RunSetHostOleClient(DWORD client);
DWORD RunGetHostOleClient();
// Slot 36: the same client for every window.
LONG RunHostOleClient(HWND window);
