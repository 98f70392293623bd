// The banded print job: a printer context on the default printer, the
// abort box, the document and its band loop, driven by a band procedure.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// Band procedure codes, in the order they come: 10 once with the page
// after the document started (also when it could not start), 3 for every
// band (and once with an empty band right after every 1), 1 before every
// page after the first, 11 once at the end of a job that was not cancelled.
#define PRT_PAGE_NEXT 1
#define PRT_PAGE_BAND 3
#define PRT_PAGE_START 10
#define PRT_PAGE_END 11

// Answers TRUE while pages follow the current one.
typedef BOOL (*PrtPageProc)(HDC dc, int code, const RECT* rect);

// Prints one document with the band procedure on the default printer under
// the name "<program> - <application>", with the program's windows
// disabled and the abort box up. TRUE when the document was ended; FALSE
// when there was no printer, an escape failed or the user cancelled (each
// reported as PrtJobError says), the abort flag then being set.
BOOL PrtRunJob(HWND owner, PrtPageProc band);

// Ends the job after an escape failed (its result) or no printer exists
// (-1): the abort flag is set and the abort box closed. Only a code with
// bit 0x4000 (one the spooler has not reported yet) shows a message:
// -5 no memory, -4 no disk space, -3 and -2 none (cancelled), others
// "Cannot print.".
void PrtJobError(HWND owner, int code);
