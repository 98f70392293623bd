// What the display resources read of the preferences, in one place.
#pragma once

#include "platform/kernel/wintypes.h"

// Outline font face (40 bytes) and point size.
void DisplayOutlineFontPref(LPSTR face, int* points);
// Enhancement text (30 bytes) and colour index of the included (0),
// breakpoint (1) and comment (2) lines.
void DisplayEnhancementPref(int which, LPSTR text, int* colorIndex);
// A literal key of the product section.
void DisplayProfileString(LPCSTR key, LPCSTR def, LPSTR out, int size);
int DisplayProfileInt(LPCSTR key, int def);
