// The class-definition type of each object type and the default-class
// entry type, as the model, the compiler and the editors map them.
#pragma once

#include "platform/kernel/wintypes.h"

// Class-definition type of an object type and back; 0 for any other type.
WORD CmpObjectTypeToClassType(WORD objectType);
WORD CmpClassTypeToObjectType(WORD classType);
// Default-class entry type of an object type; 0 for any other type.
WORD CmpObjectTypeToDefClass(WORD objectType);
