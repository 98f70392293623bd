// Return slots: one set per call level 0..56 (internal calls and message
// dispatches share the levels). A Return statement writes the current
// level's slot of its kind; the call that opened the level reads it.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int kReturnLevels = 57;

struct ReturnSlotSet {
  BYTE number[13];
  BYTE dateTime[13];
  BYTE string[4];
  BYTE handle[2];
};
// Indexed by RunMessageDepth.
extern ReturnSlotSet ReturnSlots[kReturnLevels];

// Clears a level as a new call finds it: Number zero, Date/Time NULL,
// string 0 and handle 0.
void RunResetReturnLevel(WORD level);
// The current level's Number slot as a 32-bit integer (0 when it has none).
LONG RunReturnSlotAsLong();
// The current level's set (the last one when the depth is past the end).
ReturnSlotSet& RunCurrentReturnSlots();
