// Shortcuts over ItemInsert: a new item (with its fixed children) as a
// parent's last child, after a sibling, or at a position among the real
// children. The first forms keep the display lines and report the new
// item's line; the second forms (…2) build at the given place without
// line upkeep. Each answers the new item, 0 on failure.
#pragma once

#include "model/item.h"

HITEM ItemAppendChild(HITEM parent, WORD type, WORD* line);
HITEM ItemAppendChild2(HITEM parent, WORD type);
HITEM ItemInsertAfter(HITEM sibling, WORD type, WORD* line);
HITEM ItemInsertAfter2(HITEM sibling, WORD type);
// No real children: appended; position 0: first; otherwise after the
// position-th real child (after the last one when there are fewer).
HITEM ItemInsertAtPosition(HITEM parent, int position, WORD type, WORD* line);
HITEM ItemInsertAtPosition2(HITEM parent, int position, WORD type);

HITEM OutlItemAppendChild(WORD outline, HITEM parent, WORD type, WORD* line);
HITEM OutlItemAppendChild2(WORD outline, HITEM parent, WORD type);
HITEM OutlItemInsertAtPosition(WORD outline, HITEM parent, int position, WORD type, WORD* line);
