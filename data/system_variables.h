// The SQL system variables of the running application, read by name.
#pragma once

#include <string>

#include "platform/kernel/wintypes.h"

// FALSE when the variable cannot be read (no application, no such name).
BOOL DbReadSystemString(LPCSTR name, std::string* value);
BOOL DbReadSystemNumber(LPCSTR name, LONG* value);
