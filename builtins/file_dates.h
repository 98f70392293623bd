// A file's modification time as a Date/Time, read to the second and set as
// the MS-DOS file time (two-second steps, 1980 to 2107).
#pragma once

#include "platform/numlib/number.h"

BOOL TevFileGetDateTime(LPCSTR file, BYTE* date);
// A date outside the MS-DOS range gives the file time and date 0, which
// the file system cannot hold: FALSE, the file unchanged.
BOOL TevFileSetDateTime(LPCSTR file, const BYTE* date);

// The MS-DOS file date and time of a date record; both 0 outside 1980-2107.
void LibDosDateTime(const DATEREC& rec, WORD* date, WORD* time);
