// The text of a compile's first error, its placeholders filled with the
// error's values as its box fills them: what a build without the outline
// (the -B and -M switches) says went wrong.
#pragma once

#include "platform/kernel/wintypes.h"

// Forgets the text: a compile starts.
void CmpClearFailureText();
// The string-table text of id with the values that follow, in the order the
// box takes them (an int, or an LPARAM for a long or a text); kept only
// when no error was noted since the clear. (A DWORD id: the last named
// argument before the values must not be one that is promoted.)
void CmpNoteFailureText(DWORD id, ...);
// The same for a text already formatted (the stop boxes).
void CmpNoteFailureLine(LPCSTR text);
// The text on one line, "" when nothing was noted.
LPCSTR CmpFailureText();
