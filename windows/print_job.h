// The print job: a printer context on the default printer, the abort box,
// the document and its band loop, driven by a page callback.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// Page callback codes.
#define PRT_PAGE_NEXT 1
#define PRT_PAGE_BAND 3
#define PRT_PAGE_START 10
#define PRT_PAGE_END 11

// Answers TRUE to go on, FALSE once the last page's bands are given.
typedef BOOL (*PrtPageProc)(HDC dc, int code, const RECT* rect);

// Prints with the callback on the default printer under the document name
// "<program> - <owner's title>"; TRUE when the document was ended, FALSE
// when no printer context could be made, an escape failed or the user
// aborted (each reported, the job abandoned).
BOOL PrtRunJob(HWND owner, PrtPageProc page);

// Ends the job after an escape failed (its result) or no printer exists
// (-1): the abort flag is set and the abort box closed. Only a code with
// bit 0x4000 (one the spooler has not reported yet) shows a message:
// -5 no memory, -4 no disk space, -3 and -2 none (cancelled), others
// "Cannot print.".
void PrtJobError(HWND owner, int code);
