#include "engine/compiler_routines.h"

#include "compiler/class_checks.h"
#include "compiler/late_bound.h"
#include "compiler/stored_symbols.h"
#include "compiler/symbol_table.h"
#include "engine/late_bound.h"

namespace {

constexpr WORD kIntFunName = 135;

// A function that the window declares itself under the name that the
// symbol number stands for (the symbols are read back when the run has
// not compiled them).
HITEM OwnFunction(HITEM window, WORD number) {
  char name[kMaxSymbolName * 2 + 1];
  SymbolCursor cur;
  if (!CmpSymbolBySymbolValue(number, name, sizeof name, &cur)) {
    if (!CmpLoadStoredSymbols() || !CmpSymbolBySymbolValue(number, name, sizeof name, &cur)) return 0;
  }
  SymbolInfo info;
  for (BOOL ok = CmpLookup(name, &cur, &info); ok; ok = CmpLookupNext(&cur, &info))
    if (info.owner == window && info.itemType == kIntFunName) return info.item;
  return 0;
}

}  // namespace

void RunInstallLateBoundServices() {
  RunLateBoundServices s;
  s.baseOffset = CmpBaseOffset;
  s.entry = CmpLateBoundEntry;
  s.ownFunction = OwnFunction;
  s.checkSignature = CmpCheckLateBoundSignature;
  RunSetLateBoundServices(s);
}
