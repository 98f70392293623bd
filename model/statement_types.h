// The item types that are statements.
#pragma once

#include "model/item.h"

BOOL RunIsStatementType(WORD type);
BOOL RunIsStatementItem(HITEM item);
