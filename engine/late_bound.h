// The run-time side of late binding: the class of the object a late-bound
// call runs on, the implementation its class's table names, and the
// object's own function of that name that may replace it. The class
// tables are the compiler's; it installs the routines that read them.
#pragma once

#include "model/item.h"

struct RunLateBoundServices {
  // The offset of base within cls's instance data (FALSE when no base).
  BOOL (*baseOffset)(HITEM cls, HITEM base, WORD* offset) = nullptr;
  // The entry of a function number in an item's late-bound table: the
  // function and the implementing offsets 1 and 2, declaring 1 and 2.
  BOOL (*entry)(HITEM item, WORD number, HITEM* function, WORD offsets[4]) = nullptr;
  // A function of the window's own scope named by the number; 0 for none.
  HITEM (*ownFunction)(HITEM window, WORD number) = nullptr;
  // 0 when the function fits the late-bound descriptor, else the error.
  UINT (*checkSignature)(HITEM function, const BYTE* descriptor, WORD length) = nullptr;
};
void RunSetLateBoundServices(const RunLateBoundServices& services);

// The class definition an object (or class child object) is made from.
HITEM RunClassOfObject(HITEM item);
// The offset of cls within the class of the object's item; FALSE when the
// object is made from no class that is or derives from cls.
BOOL RunClassOffsetInObject(HITEM item, HITEM cls, WORD* offset);
// The implementation of a late-bound call on the object: its function and
// implementing offsets. FALSE when its class has none; a function of the
// object's own that does not fit the descriptor stops the run.
BOOL RunLateLookup(HITEM object, const BYTE* descriptor, WORD length, HITEM* function, WORD* impl1, WORD* impl2);
