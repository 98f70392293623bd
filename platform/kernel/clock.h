// The one clock of the platform: milliseconds, 32 bits, wrapping. Real
// time by default; tests switch it to manual and move it themselves.
#pragma once

#include "platform/kernel/wintypes.h"

DWORD GetTickCount();
DWORD GetCurrentTime();

namespace tarn {

// Manual mode: the clock stands at start until set or advanced.
void SetManualClock(DWORD start);
void SetClock(DWORD ms);
void AdvanceClock(DWORD ms);
// Back to real time (milliseconds since the system started).
void SetRealClock();
bool ClockIsManual();

}  // namespace tarn
