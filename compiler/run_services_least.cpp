/*
 * Binds five system variables to the offsets the symbol table gives them, and writes variable
 * initialisation records into the constant area. The offsets count as valid only while the bound
 * flag is set, which a rebind clears first. A record is built from attributes of the item, so the
 * variable must be laid out before its record is added.
 */
#include "model/grammar/data_kinds.h"
#include "platform/kernel/msgbox.h"
#include "compiler/run_services_least.h"

#include <cstring>

#include "compiler/compile_scopes.h"
#include "compiler/compile_support.h"
#include "compiler/compiler.h"
#include "compiler/symbol_table.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "platform/kernel/bytes.h"

namespace {
constexpr UINT kWindowsMustBeWindows = 3513, kNumbersMustBeNumbers = 3514;
BOOL bound = FALSE;
WORD offsets[5] = {};
}  // namespace

BOOL RunBindSystemVars() {
  bound = FALSE;
  static const char* const kNames[] = {"hWndForm", "hWndMDI", "hWndItem", "wParam", "lParam"};
  for (int i = 0; i < 5; ++i) {
    SymbolInfo s;
    // The first three names need value kind 3, the last two kind 1: wParam at i = 3 wants 1.
    BYTE want = i < 3 ? 3 : 1;
    if (!CmpLookupName(kNames[i], &s) || s.valueKind != want) {
      ErrMessageBox(0, i < 3 ? kWindowsMustBeWindows : kNumbersMustBeNumbers, MB_ICONEXCLAMATION);
      return FALSE;
    }
    offsets[i] = static_cast<WORD>(s.value);
  }
  bound = TRUE;
  return TRUE;
}

BOOL RunSystemVarsBound() { return bound; }
WORD RunSystemVarOffset(int which) { return which >= 0 && which < 5 ? offsets[which] : 0; }

BOOL RunAddStoredVariable(HITEM variable, WORD extra) {
  BYTE record[18] = {};
  WORD type = ItemGetType(variable);
  tarn::put16(record, static_cast<WORD>(ItemGetVarOffset(variable) + extra));
  BYTE kind = CmpValueKindOfType(type);
  // Bytes 0-1 hold the offset, 2 the kind, 5 the array flag; only an array fills 3-4 and 10-17, so
  // a plain variable's record stops at 10 bytes.
  record[2] = kind;
  BYTE bounds[8] = {};
  BOOL array = ItemGetAttr(variable, DK_ARRAYBOUNDS, bounds, 8) && ItemHasAttrRecord(variable, DK_ARRAYBOUNDS);
  if (array) tarn::put16(record + 3, static_cast<WORD>(ItemGetInt(variable)));
  record[5] = array ? 1 : 0;
  // The class name pointer is made again from the item when the run starts.
  if (array) std::memcpy(record + 10, bounds, 8);
  return CmpAppendConstants(record, array ? 18 : 10);
}
