#include "engine/arrays_least.h"

WORD ArrCreate(WORD, LONG, LONG, BYTE, LPVOID) { return 0; }
BOOL RunFreeAllArrays() { return TRUE; }
BOOL RunSetGlobalStringElement(BOOL, HSTRING, LONG, WORD) { return FALSE; }
