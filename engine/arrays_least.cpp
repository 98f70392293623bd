/*
 * Creating an array answers 0; the other two calls do nothing.
 */
#include "engine/arrays_least.h"

WORD ArrCreate(WORD, LONG, LONG, BYTE, DWORD) { return 0; }
void ArrFreeAll() {}
void RunSetGlobalStringElement(BOOL, HSTRING, LONG, WORD) {}
