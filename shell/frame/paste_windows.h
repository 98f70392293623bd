// The follow-up of a paste of outline items.
#pragma once

#include <vector>

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// For each pasted top item: fresh class child keys inside a class
// definition, its design window (else "Not enough System Resources to
// create window." ends the walk), the class's derived objects updated,
// and pasted include items merged again. Pasted controls move by `offset`
// (pixels) from where their copies stood.
void OedAfterPasteItems(const std::vector<HITEM>& pasted, POINT offset);
