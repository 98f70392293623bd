// Named formats: the user formats of an application (the real children of
// Application / Globals / Formats, numbered -2, -3, ...) and, while an
// application runs, the pool of pictures that the running code adds
// (numbered from -(user formats) - 3 downwards). -1 means none.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int kFormatNone = -1;
constexpr DWORD kFormatPoolStep = 512;

// The number of the user format whose value text is exactly picture, else
// the pool's number for it while the pool exists, else -1.
int OutlFindFormatByName(LPCSTR picture);
// Copies the picture of a format number into buffer (size bytes with the
// zero). FALSE, leaving an empty text, when the number names no picture or
// the picture does not fit.
BOOL OutlFindFormatByIndex(int number, LPSTR buffer, WORD size);
// Adds a picture to the pool: its new number, or -1 when there is no pool,
// the text is missing or empty, or the pool cannot grow.
int OutlFormatPoolAdd(LPCSTR picture);
// The run start makes the pool, the run's end releases it.
BOOL OutlFormatPoolStart();
void OutlFormatPoolEnd();
BOOL OutlFormatPoolActive();
