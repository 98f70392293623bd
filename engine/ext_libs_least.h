// Least form of the loading of an application's declared libraries for a
// run, until external calls are built: nothing is loaded, so every start
// succeeds and every stop has nothing to free.
#pragma once

#include "model/item.h"

// Loads (load TRUE) or frees the libraries of the current outline up to
// and excluding stop (0: all); FALSE after the failing library's box.
BOOL RunLoadLibraries(BOOL load, HITEM stop);
