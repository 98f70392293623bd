// The label before the value of a typed object line.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// A window object, a class reference, or a new line or comment where
// objects may stand: its label may name a class.
BOOL OedLineIsObjectLine(HITEM item);
// The position of the value in `text`, or -1 when the label is not one of
// these: the comment keyword (*type Remark), the item's own type keyword
// (*sameLabel, *type the item's type), or (mode 0) a class's name with its
// ':' (the class name into `name`, at most size - 1 characters, and *type
// the type of its objects, which for an object line must be the item's).
// Labels of more than 64 characters are refused.
int OedParseLineLabel(HITEM item, LPCSTR text, LPSTR name, int size, WORD* type, BOOL* sameLabel, int mode);
