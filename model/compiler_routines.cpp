/*
 * Keeps the one record of routines through which the model calls the compiler, filled from the
 * start so that a call needs no null check.
 */
#include "model/compiler_routines.h"

#include "model/outline.h"
#include "model/outline_header.h"
#include "model/routine_table.h"

namespace {
// Without the compiler no symbols are kept: only the outline's compiled
// mark goes.
void DropCompiledMark() {
  BYTE* hdr = OutlCurrentHeader();
  // An outline without the mark is left alone, count mode included.
  if (!hdr || !(hdr[ohdr::Flags] & ohdr::fCompiled)) return;
  hdr[ohdr::Flags] &= static_cast<BYTE>(~ohdr::fCompiled);
  OutlSetCountMode(FALSE);
}
// Leaves the offset unwritten, so callers must test the result first.
BOOL NotWithin(HITEM, HITEM, WORD*, BOOL) { return FALSE; }

constexpr ItemCompilerRoutines kLeast{DropCompiledMark, NotWithin};
ItemCompilerRoutines installed = kLeast;
}  // namespace

void ItemInstallCompilerRoutines(const ItemCompilerRoutines* r) {
  const ItemCompilerRoutines& from = r ? *r : kLeast;
  TakeRoutine(installed.discardCompiled, from.discardCompiled, kLeast.discardCompiled);
  TakeRoutine(installed.windowOffsetIn, from.windowOffsetIn, kLeast.windowOffsetIn);
}

const ItemCompilerRoutines& ItemCompiler() { return installed; }
