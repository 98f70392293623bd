// Stores into the global variables block that run start and the run
// context use, and the read of a global variable by its name.
#pragma once

#include "platform/kernel/wintypes.h"
#include "platform/numlib/number.h"

void RunSetGlobalHandle(WORD offset, WORD handle);
void RunSetGlobalNumber(WORD offset, const NUMBER* value);
FARADDR RunGetGlobalsBase();
// A global of the compiled symbol table by name: a String copies its text
// (terminator included, cut to size) into text, a Number gives its value as
// an unsigned 16-bit integer; Date/Time and handle variables are accepted
// without output. FALSE when there is no such global or it is of another
// kind.
BOOL RunGetVarValueByName(LPCSTR name, LPSTR text, int size, WORD* value);
