/*
 * Answers TRUE for loading and freeing alike, touching neither argument.
 */
#include "engine/ext_libs_least.h"

BOOL RunLoadLibraries(BOOL, HITEM) { return TRUE; }
