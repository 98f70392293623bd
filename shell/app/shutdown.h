// The end of the program: everything the start-up acquired is released
// exactly once, in a fixed order, each piece only when it is there.
#pragma once

#include "platform/kernel/wintypes.h"

void MaiShutdown();
// The fault guard off, then MaiShutdown.
void MaiExitAll();

// Test seam: sees the name of each shutdown step as it runs.
void MaiShutdownSetObserver(void (*observer)(const char* step));
