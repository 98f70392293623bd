// The environment's OLE client notification callback.
#pragma once

#include "platform/kernel/wintypes.h"

// Codes outside 0..3 answer 1; 0..3 go to the designer for an object of a
// form (kind 4), else to the window layer, whose answer is returned.
int MaiOleNotify(DWORD client, int code, DWORD object);
