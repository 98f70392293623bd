// Built-ins that the model and the shell call to stop a run.
#pragma once

#include "platform/kernel/wintypes.h"

// Sets the stop flag and, when a run frame is active and windows are not
// being destroyed, unwinds the run to its frame. Answers TRUE.
BOOL TevQuit();
// Sets the stop flag only.
void LibRequestStop();
