// Where a search starts and where it goes next: the item's own text
// (0x0F00, or the item's own type), then its attribute fields in
// property-table order, then the next line under the scope, wrapping to
// the scope's own text.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// From the top: the scope with its own type at 0. Else the open line
// edit's item, edit type and caret (without the editor's label), or the
// first marked item under the scope (else the scope) at 0.
HITEM OedFindStartPosition(BOOL fromTop, WORD* type, WORD* position);
// The position after (item, type); wrapped is set when the walk starts
// again at the scope.
HITEM OedFindNextPosition(HITEM item, WORD type, WORD* nextType, BOOL* wrapped);
