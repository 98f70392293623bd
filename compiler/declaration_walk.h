// The symbol table phase's walk: every declaring item of the application
// enters its name in its scope with its symbol class.
#pragma once

#include "model/item.h"

// FALSE with the error id and the item it belongs to (3114, 3119, 3120,
// or 0 for a cancel in the status box).
BOOL CmpDeclareApplication(HITEM* failedItem, UINT* error);
