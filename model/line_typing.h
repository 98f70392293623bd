// Typing of a line of text by its keyword, for a line that is to become a
// child of a given item, and the object type that a comment's text names.
#pragma once

#include "model/item.h"

// The type for `text` as a child of `parent` (0 when the line cannot be
// typed); *valueAt receives the offset of the value in the text (-1 with
// type 0).
WORD AppFileTextLineItemType(HITEM parent, LPCSTR text, int* valueAt);

// The type of object whose keyword begins a comment's text, when such an
// object may stand under the owner type; else 0.
WORD ItemCommentObjectType(WORD ownerType, LPCSTR text);
