// A compact printed form of a parse tree, for tests: operators by name with
// their operands, names with their qualifiers, literals by value.
#pragma once

#include <string>

#include "platform/kernel/wintypes.h"

std::string TreeText(WORD node);
// The tree of the last successful parse (its header's root).
std::string ParsedTreeText();
