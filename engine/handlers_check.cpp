// The run-time checks that the compiler puts in front of SQL statements
// and window-qualified references. A check stands in front of the value it
// guards: it leaves that value as its result.
#include "engine/fatal_error.h"
#include "engine/handler_services.h"
#include "engine/opcode_table.h"
#include "engine/operand_values.h"
#include "engine/window_services.h"
#include "model/class_model.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/window_maps.h"

namespace {

constexpr BYTE kOrDerived = 0x02;

void SqlContext(const BYTE* node) {
  if (OperandDword(node, 0) != RunHandlers().sqlYieldContext()) RunFatalError(kErrSqlContext, TRUE);
  tarn::put16(RunNodeResult(node), OperandWord(node, 1));
}

void SqlObject(const BYTE* node) {
  if (OperandDword(node, 0) != RunRegs.instance1) RunFatalError(kErrSqlContext, TRUE);
  tarn::put16(RunNodeResult(node), OperandWord(node, 1));
}

// The class of an object item, following class-child references to the
// object they stand for; a class definition is its own class.
HITEM ClassItemOf(HITEM item) {
  HITEM object = ItemResolveClassChain(item);
  if (!object) object = item;
  return ItemIsClassDef(object) ? object : ClsClassOf(object, FALSE);
}

BOOL IsClass(HITEM cls, LPVOID wanted) { return cls == *static_cast<HITEM*>(wanted); }

void WindowItem(const BYTE* node) {
  HWND w = OperandWindow(node, 0);
  HITEM item = RunWindows().isWindow(w) ? ItemOfWindow(w) : 0;
  BYTE flags = NodeFlags(node);
  if (!item) {
    RunFatalError(kErrWindowHandle, TRUE);
  } else if (flags == 0) {
    if (item != OperandDword(node, 1)) RunFatalError(kErrNotTemplate, TRUE);
  } else {
    HITEM have = ClassItemOf(item);
    HITEM want = ClassItemOf(OperandDword(node, 1));
    if (!(flags & kOrDerived)) {
      if (!have || have != want) RunFatalError(kErrNotClass, TRUE);
    } else if (!have || (have != want && !ClsFindInBases(have, IsClass, &want, nullptr, FALSE))) {
      RunFatalError(kErrNotDerivedClass, TRUE);
    }
  }
  tarn::put16(RunNodeResult(node), static_cast<WORD>(w));
}

}  // namespace

void RunSetCheckHandlers() {
  RunSetOpcode(OP_CHECKSQLCONTEXT, SqlContext, 0, 0, 0, 0);
  RunSetOpcode(OP_CHECKSQLOBJECT, SqlObject, 0, 0, 0, 0);
  RunSetOpcode(OP_CHECKWINDOWHITEM, WindowItem, 0, 0, 0, 0);
}
