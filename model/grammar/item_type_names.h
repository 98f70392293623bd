// The symbolic names of the type codes (resource 265). Code 302's record
// stands behind those of codes 303..439; codes 440..455 have none.
#pragma once

#include "platform/kernel/wintypes.h"

int ItemTypeNameRecord(WORD type);    // -1 when the code has no record
const char* ItemTypeName(WORD type);  // null when the code has no record
