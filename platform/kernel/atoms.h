// Atom tables: the task's local table and the system-wide global one.
// String atoms are 0xC000..0xFFFF, compared without case and counted; an
// integer atom (MAKEINTATOM(n) or "#n", n in 1..0xBFFF) stands for itself
// and needs no table entry.
#pragma once

#include "platform/kernel/wintypes.h"

#include <cstdint>

#define MAXINTATOM 0xC000
#define MAKEINTATOM(i) ((LPCSTR)(uintptr_t)(WORD)(i))

ATOM AddAtom(LPCSTR name);
ATOM FindAtom(LPCSTR name);
// Answers 0 when the atom was released (or is an integer atom), else the atom.
ATOM DeleteAtom(ATOM atom);
// Copies the name ("#n" for an integer atom); answers its length, 0 when
// the atom is unknown.
UINT GetAtomName(ATOM atom, LPSTR buf, int size);

ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalFindAtom(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);
UINT GlobalGetAtomName(ATOM atom, LPSTR buf, int size);

// Local atom tables of Windows could be sized; ours grow. Answers TRUE.
BOOL InitAtomTable(int size);
