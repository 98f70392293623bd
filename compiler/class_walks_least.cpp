// Least form of the class walks until the class checks and tables land:
// derivation asks the class model, base offsets are 0 (single classes).
#include "compiler/class_walks.h"
#include "compiler/compiler.h"

BOOL CmpDerivesFrom(HITEM cls, HITEM base) { return cls && (cls == base || CmpClassDerivesFrom(cls, base)); }
WORD CmpBaseOffset(HITEM, HITEM) { return 0; }
