// External libraries that applications load, recorded per outline.
#pragma once

#include "platform/kernel/wintypes.h"

// Releases the libraries recorded for an outline index; answers 1.
int ExtLibsReleaseOutline(WORD outlineIndex);

// The external function libraries of the running application: loaded at
// run start (FALSE after the failing library's box), freed at its end.
BOOL RunLoadExtLibraries();
void RunFreeExtLibraries();
