// The model's instance-variable walks with the engine's routines that
// create and release the variables.
#pragma once

#include "model/item.h"

BOOL ClsForEachInstVar(HITEM object, LPARAM value);
BOOL ClsForEachInstVarCb(LPARAM value, HITEM cls);
BOOL ClsForEachInstVarCb2(LPARAM value, HITEM cls);
BOOL ClsForEachInstVarAt(HITEM object, WORD offset, LPARAM value);
BOOL ClsForEachInstVarFrom(HITEM object, WORD offset, LPARAM value);
