#include "engine/ext_libs.h"

// No library outlives its run, so there is nothing to release.
int ExtLibsReleaseOutline(WORD) { return 1; }
