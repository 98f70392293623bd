/*
 * Fills a zeroed table with two compiler functions and hands it to the model.
 */
#include "compiler/model_routines.h"

#include "compiler/compiler.h"
#include "model/compiler_routines.h"

void CmpInstallModelRoutines() {
  ItemCompilerRoutines r{};
  r.discardCompiled = CmpDiscardCompiled;
  r.windowOffsetIn = CmpWindowOffsetIn;
  ItemInstallCompilerRoutines(&r);
}
