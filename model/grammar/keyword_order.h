// The order of type keywords that the text-form reader's keyword indexes
// use.
#pragma once

#include "platform/kernel/wintypes.h"

// < 0, 0 or > 0 as the keyword of type a sorts before, with or after that
// of type b; ignoreCase compares after mapping both to upper case.
int ItemTypeKeywordCompare(WORD a, WORD b, BOOL ignoreCase = FALSE);
