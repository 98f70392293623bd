#include "engine/ext_libs.h"

// No library is loaded before the run-time engine exists, so there is
// nothing to release yet.
int ExtLibsReleaseOutline(WORD) { return 1; }
