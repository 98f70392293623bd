// The stop flag, the yield state and the yield pump that keeps the program
// answering while application code or a database call runs.
#pragma once

#include "platform/user/user.h"

void LibSetStopFlag();
// The stop flag is set or the application no longer runs.
BOOL LibStopAsked();
// Leaves a nested loop on a stop: through TevQuit to the nearest catch
// frame, else with -1 to the main loop's top-level buffer. Returns only
// while the run's windows are being destroyed (TevQuit does not throw).
void LibLeaveOnStop();

BOOL TevYieldEnable(BOOL on);
BOOL TevYieldQueryState();
BOOL TevYieldStartMessages(HWND window);
BOOL TevYieldStopMessages();
HWND LibYieldGetWindow();
BOOL LibYieldIsActive();
BOOL LibYieldMessages();
// Back to the state before any run: yielding on, no message window.
void LibResetYieldState();
