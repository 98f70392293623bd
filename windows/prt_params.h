// The print parameters of form printing: one set for the program, 16-bit
// values addressed by the language's parameter numbers, and the window
// being printed.
#pragma once

#include "platform/kernel/wintypes.h"

#define PRT_nDraftMode 1
#define PRT_nCopyCount 3
#define PRT_nMarginLeft 4
#define PRT_nMarginTop 5
#define PRT_nPrintAll 6
#define PRT_nFromPage 7
#define PRT_nToPage 8
#define PRT_nShowFormPageRect 9

// TRUE for 1 and 3..9 with the stored value.
BOOL PrtGetParm(int number, int* value);
// TRUE when the value is accepted (then stored); otherwise the parameter
// keeps its value.
BOOL PrtSetParm(int number, LONG value);
void PrtSetParmDefaults();

void PrtSetPrintWindow(HWND window);
HWND PrtGetPrintWindow();
