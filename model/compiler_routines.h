// What the model asks of the compiler: to discard the compiled code when
// an edit invalidates it, and where a class lies within a window's or
// class's data. The compiler installs these routines at start-up; until it
// does only the outline's compiled mark is discarded and no class lies
// within another.
#pragma once

#include "model/item.h"

struct ItemCompilerRoutines {
  void (*discardCompiled)();  // CmpDiscardCompiled
  // Where item's class lies in outer's data (CmpWindowOffsetIn).
  BOOL (*windowOffsetIn)(HITEM item, HITEM outer, WORD* offset, BOOL byName);
};

// Installs the routines; null entries (or a null record) keep the least answers.
void ItemInstallCompilerRoutines(const ItemCompilerRoutines* routines);
const ItemCompilerRoutines& ItemCompiler();
