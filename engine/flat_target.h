// A place the flat form of a walk goes next.
#pragma once

#include "model/item.h"

constexpr int kFlatUnresolved = -2;
constexpr int kFlatEnd = -1;

// An entry of the flat walk, or the end of the walk. The item is the one
// the walk names next (0 when the walk simply ends): the step-over mark
// goes on it even when it is no statement.
struct FlatTarget {
  int index = kFlatEnd;
  HITEM item = 0;
};

struct FlatWalk;
