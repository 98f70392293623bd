// Outline order: the sequence of lines that the views show, with and
// without regard to expansion. Each answers a handle or 0.
#pragma once

#include "model/item.h"

HITEM ItemFirstLineChild(HITEM h);
HITEM ItemLastLineChild(HITEM h);
HITEM ItemNextLineSibling(HITEM h);
HITEM ItemPrevLineSibling(HITEM h);
// The next shown line after h.
HITEM ItemNextInOrder(HITEM h);
// The shown line before h; never the protected root.
HITEM ItemPrevInOrder(HITEM h);
// The next line after h as if every item were expanded.
HITEM ItemNextLine(HITEM h);
