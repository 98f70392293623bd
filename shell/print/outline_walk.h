// Print Outline's walk over the current outline: the printed positions
// (an item's own line, then its attribute lines when they are shown), the
// positions left out by the options, and each position's text and level.
#pragma once

#include <string>

#include "model/item.h"

struct PrintWalkOptions {
  BOOL selectionOnly = FALSE;
  BOOL codeOnly = FALSE;
  BOOL displayAttributes = FALSE;
};

// Starts at the outline's first item (the first marked item for a
// selection print), taken whatever the options; 0 for an empty outline.
HITEM OedPrintWalkStart(const PrintWalkOptions& options);
// Moves past the current position to the next printed one; 0 at the end.
HITEM OedPrintWalkAdvance(const PrintWalkOptions& options);
HITEM OedPrintWalkItem();
// TRUE while the position is the item's own line, not an attribute line.
BOOL OedPrintWalkAtOwnLine();
// The position's text and level.
std::string OedPrintWalkLine(int* level);
// The walk ended or was never started.
void OedPrintWalkReset();
