// The add-on library through which the data access layer allocates and
// frees the buffers of fetched values while it is active.
#pragma once

#include "platform/kernel/module.h"

struct LibAddOnRecord {
  HINSTANCE library = 0;
  BOOL active = FALSE;
  // Procedure slots 1..4 in field order; slot 3 frees buffers.
  FARPROC procs[4] = {};
};
const LibAddOnRecord& LibAddOn();

// On: loads the library quietly and finds the four names (into slots 4,
// 2, 1 and 3); off: frees it. 0 when the state asked for is in force.
BOOL LibAddOnLoad(BOOL on, LPCSTR library, LPCSTR name1, LPCSTR name2, LPCSTR name3, LPCSTR name4);
// The run ends: the library goes.
void LibAddOnReset();
