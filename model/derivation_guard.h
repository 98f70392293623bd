// The derivation path: the classes on the chain of bases being searched.
// Every recursive walk over base classes enters a class before it searches
// the class's bases and leaves it afterwards; a class met again on its own
// chain is a derivation cycle and is not searched again, and a chain longer
// than the path holds is not followed further. Either way the walk ends.
#pragma once

#include "model/item.h"

constexpr int kClsPathMax = 100;

struct ClsDerivationPath {
  WORD count = 0;
  HITEM classes[kClsPathMax] = {};
  HITEM cycle = 0;   // the first class met again on its own chain
  BOOL full = FALSE; // a chain went deeper than the path holds
};

BOOL ClsPathHas(const ClsDerivationPath* path, HITEM cls);
// TRUE when the walk may search cls's bases (cls is then on the path);
// FALSE, recording why, when cls is already on the path or the path is full.
BOOL ClsPathEnter(ClsDerivationPath* path, HITEM cls);
void ClsPathLeave(ClsDerivationPath* path, HITEM cls);

// The first class reached again on its own chain of bases (by name) in a
// search from classDef; 0 when classDef's derivation has no cycle.
HITEM ClsFindDerivationCycle(HITEM classDef);
