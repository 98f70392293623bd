// External libraries that applications load, recorded per outline.
#pragma once

#include "platform/kernel/wintypes.h"

// Releases the libraries recorded for an outline index; answers 1.
int ExtLibsReleaseOutline(WORD outlineIndex);
