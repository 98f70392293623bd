// Storing a typed text into an attribute, with a new custom format item
// when the text is a new valid picture.
#pragma once

#include "model/item.h"

// Stores the text of a local block into the attribute and frees the
// block. FALSE when the value was refused (the attribute keeps its old
// value).
BOOL AttrSetFromText(WORD outline, HITEM item, WORD type, HLOCAL text);
// The same for a text in hand.
BOOL AttrSetFromString(WORD outline, HITEM item, WORD type, LPCSTR text);
// A copy of a text in a new local block (0 when none could be had).
HLOCAL AttrDupLocal(LPCSTR text);
