// Which image of an icon or cursor file's directory suits the display.
#pragma once

#include "platform/kernel/wintypes.h"

// Directory entries: width, height, colour count and a reserved byte, two
// words (a cursor's hot spot), the image's size and its offset in the file.
constexpr int kIconDirEntryBytes = 16;

// The icon image nearest to cx x cy, then the one whose colours suit a
// display of displayColours (negative: more than any table holds). -1
// when there is none.
int PicChooseIconImage(const BYTE* dir, int count, int cx, int cy, int displayColours);
// The first cursor image nearest to cx x cy, or -1.
int PicChooseCursorImage(const BYTE* dir, int count, int cx, int cy);
