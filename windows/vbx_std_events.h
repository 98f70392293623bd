// The standard VBX events, in their order, with the number of numeric
// parameters each passes. Names compare exactly.
#pragma once

#include "platform/kernel/wintypes.h"

BOOL VbxIsStdEvent(LPCSTR name);
int VbxStdEventIndex(LPCSTR name);  // 0..12, or -1
int VbxStdEventParamCount(int index);  // -1 out of range
