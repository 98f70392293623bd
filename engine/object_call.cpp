#include "engine/object_call.h"

#include <cstring>
#include <string>

#include "engine/call_services.h"
#include "engine/evaluator.h"
#include "engine/fatal_error.h"
#include "engine/internal_call.h"
#include "engine/late_bound.h"
#include "engine/run_context.h"
#include "model/run_state.h"
#include "engine/opcode_table.h"
#include "engine/window_services.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/item_class.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/far_address.h"

namespace {

// The current window item of the run context.
HITEM& CurrentWindowItem() { return RunCtx.currentWindowItem; }

// A slot the node does not have stops the run as damaged code and reads as
// zeros, so a binding never reads past its node.
const BYTE* SlotValue(const BYTE* node, int slot) {
  static const BYTE kNone[8] = {};
  if (slot >= NodeOperandCount(node)) {
    RunFatalError(kErrDamagedCode, TRUE);
    return kNone;
  }
  return RunNodeValue(CmpNodeOperand(node, slot));
}
WORD Code16(const BYTE* node, int slot) { return tarn::get16(SlotValue(node, slot)); }
DWORD Code32(const BYTE* node, int slot) { return tarn::get32(SlotValue(node, slot)); }

// Copies the 5-byte reference of slot 0 into the node's result.
void CopyReference(const BYTE* node) { std::memmove(RunNodeResult(node), RunNodeValue(CmpNodeOperand(node, 0)), 5); }

void SetInd(const BYTE* node) {
  CopyReference(node);
  RunSetWindowContext(static_cast<HWND>(Code16(node, 1)), 0);
}

void SetClsInd(const BYTE* node) {
  CopyReference(node);
  auto id = static_cast<int16_t>(Code16(node, 2));
  WORD offset = Code16(node, 3);
  RunSetWindowContext(static_cast<HWND>(Code16(node, 1)), id);
  // The class the call names may be any base of the window's class: where
  // the function's class lies in the window's class is known only here.
  HITEM window = CurrentWindowItem();
  HITEM fnClass = ItemEnclosingClassDef(tarn::get32(RunNodeResult(node)));
  if (fnClass && RunClassOfObject(window) && !RunClassOffsetInObject(window, fnClass, &offset)) {
    RunFatalError(kErrNotDerivedClass, TRUE);
    RunNodeResult(node)[4] |= kCallSkip;
    return;
  }
  RunRegs.instance1 = FarAdd(RunRegs.instance1, offset);
  // A window class's own variables are read from the second base: a base
  // class of the window lies at the same offset in both.
  if (id == 0) RunRegs.instance2 = FarAdd(RunRegs.instance2, offset);
}

void SetClsArray(const BYTE* node) {
  CopyReference(node);
  FARADDR p = Code32(node, 1);
  RunRegs.instance1 = FarAdd(p, Code16(node, 2));
  RunRegs.formData = p;
  CurrentWindowItem() = Code32(node, 3);
}

void SetUdvRef(const BYTE* node) {
  CopyReference(node);
  const BYTE* ref = RunNodeValue(CmpNodeOperand(node, 1));
  RunRegs.instance1 = FarAdd(tarn::get32(ref), Code16(node, 2));
  CurrentWindowItem() = tarn::get32(ref + 4);
}

void SetClsObject(const BYTE* node) {
  const BYTE flags = NodeFlags(node);
  const int mode = flags & 0x0F;
  // The flags name the slots that follow the function; a node without them
  // is damaged.
  int need = 1 + (mode == 4 || mode == 5 || mode == 9) + ((flags & 0x20) != 0) +
             (mode == 9 || (flags & 0x40) != 0) + ((flags & 0x80) != 0);
  if (NodeOperandCount(node) < need) {
    RunFatalError(kErrDamagedCode, TRUE);
    return;
  }
  CopyReference(node);
  int slot = 1;
  HWND window = 0;
  if (mode == 4 || mode == 5 || mode == 9) window = static_cast<HWND>(Code16(node, slot++));
  WORD c = (flags & 0x20) ? Code16(node, slot++) : 0;
  FARADDR p = 0;
  HITEM item = 0;
  if (mode == 9) p = Code32(node, slot++);
  else if (flags & 0x40) item = Code32(node, slot++);
  WORD g = (flags & 0x80) ? Code16(node, slot) : 0;
  EngineRegisters& r = RunRegs;
  switch (mode) {
    case 0: r.instance1 = FarAdd(r.formData, c); break;
    case 1: r.formData = r.globals; r.instance1 = FarAdd(r.globals, c); break;
    case 2: r.formData = r.locals; r.instance1 = FarAdd(r.locals, c); break;
    case 3: r.instance1 = FarAdd(r.instance1, c); break;
    case 4:
    case 5:
      RunSetWindowContext(window, mode == 4 ? -1 : 0);
      r.instance2 = FarAdd(r.instance2, -LONG(g));
      r.instance1 = FarAdd(r.instance1, c);
      break;
    case 6: r.instance2 = FarAdd(r.instance2, g); r.instance1 = FarAdd(r.instance1, c); break;
    case 7: r.instance1 = r.instance2; break;
    case 8: r.instance1 = FarAdd(r.instance1, -LONG(c)); r.instance2 = FarAdd(r.instance2, g); break;
    case 9:
      RunBindWindowClass(window, p, TRUE);
      r.instance1 = FarAdd(r.instance1, c);
      break;
    default: break;
  }
  if (item) CurrentWindowItem() = item;
}

bool IsTopLevelType(WORD type) { return type == 1 || type == 2 || type == 19 || type == 66 || type == 274; }

void SetLate(const BYTE* node) {
  const BYTE* descNode = CmpNodeOperand(node, 0);
  DWORD at = NodeResultOffset(descNode);
  WORD limit = tarn::get16(RunRegs.codeBase + 3);
  if (!NodeIsConstant(descNode) || at + latedesc::Kinds > limit ||
      at + latedesc::Kinds + RunRegs.codeBase[at + latedesc::Count] > limit) {
    RunFatalError(kErrDamagedCode, TRUE);
    return;
  }
  const BYTE* desc = RunRegs.codeBase + at;
  // The reference for this evaluation: the resolved function and the skip
  // bit go here, never into the code block.
  BYTE* ref = RunNodeResult(node);
  std::memmove(ref, desc, 5);
  const BYTE flags = NodeFlags(node);
  if (flags == 1) {
    HWND window = static_cast<HWND>(Code16(node, 1));
    HITEM cls = Code32(node, 2);
    if (!window) {
      RunFatalError(kErrWindowHandle, TRUE);
      return;
    }
    bool top = IsTopLevelType(ItemGetType(ItemOfWindow(window)));
    if (!RunBindWindowClass(window, cls, !top)) {
      if (desc[4] & kCallIsStatement) {
        ref[4] |= kCallSkip;
        return;
      }
      RunFatalError(kErrNotDerivedClass, TRUE);
      ref[4] |= kCallSkip;
      return;
    }
    if (top) RunRegs.instance2 = RunRegs.instance1;
  }
  HITEM fn = 0;
  WORD impl1 = 0, impl2 = 0;
  WORD descBytes = static_cast<WORD>(latedesc::Kinds + desc[latedesc::Count]);
  if (!RunLateLookup(CurrentWindowItem(), desc, descBytes, &fn, &impl1, &impl2)) {
    if (RunState.halted) {
      ref[4] |= kCallSkip;
      return;
    }
    // No class of the object implements it: a whole-statement call is
    // skipped, a call whose value is used cannot go on.
    ref[4] |= kCallSkip;
    if (!(desc[4] & kCallIsStatement)) RunFatalError(kErrNotDerivedClass, TRUE);
    return;
  }
  tarn::put32(ref, fn);
  if (flags == 0 || flags == 1) {
    RunRegs.instance2 = FarAdd(RunRegs.instance2, LONG(tarn::get16(desc + latedesc::Offset2)) - impl2);
    RunRegs.instance1 = FarAdd(RunRegs.instance1, LONG(tarn::get16(desc + latedesc::Offset1)) - impl1);
  }
}

}  // namespace

HITEM RunCurrentWindowItem() { return CurrentWindowItem(); }
void RunSetCurrentWindowItem(HITEM item) { CurrentWindowItem() = item; }

BOOL RunBindWindowClass(HWND window, HITEM cls, BOOL asObject) {
  RunSetWindowContext(window, asObject ? -1 : 0);
  HITEM item = ItemOfWindow(window);
  if (!item || !ItemIsClassDerived(item)) return FALSE;
  WORD offset = 0;
  if (!RunClassOffsetInObject(item, cls, &offset)) return FALSE;
  RunRegs.instance1 = FarAdd(RunRegs.instance1, offset);
  return TRUE;
}

void RunSetObjectCallHandlers() {
  RunSetOpcode(OP_INTFUNSETIND, SetInd, 0, 0, 0, 0);
  RunSetOpcode(OP_INTFUNSETCLSIND, SetClsInd, 0, 0, 0, 0);
  RunSetOpcode(OP_INTFUNSETCLSARRAY, SetClsArray, 0, 0, 0, 0);
  RunSetOpcode(OP_INTFUNSETUDVREF, SetUdvRef, 0, 0, 0, 0);
  RunSetOpcode(OP_INTFUNSETCLSOBJECT, SetClsObject, 0, 0, 0, 0);
  RunSetOpcode(OP_INTFUNSETLATE, SetLate, 0, 0, 0, 0);
}
