// What the reference and call checkers need of the class checks: whether a
// class is or derives from another, and a base class's instance offset
// within a class.
#pragma once

#include "model/item.h"

BOOL CmpDerivesFrom(HITEM cls, HITEM base);
// 0 when the base is the class itself or not a base of it.
WORD CmpBaseOffset(HITEM cls, HITEM base);
