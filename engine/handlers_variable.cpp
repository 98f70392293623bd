// Variable fetches: the address comes from the node's addressing mode and
// is checked against its block before anything is read.
#include <cstring>

#include "engine/evaluator.h"
#include "engine/fatal_error.h"
#include "engine/opcode_table.h"
#include "engine/operand_values.h"
#include "engine/strings.h"
#include "platform/kernel/far_address.h"

namespace {

// The variable's bytes, or null after the fault box of a reference that
// leads nowhere (no instance data, a bad indirect address).
const BYTE* Variable(const BYTE* node, DWORD width) {
  FARADDR addr = RunOperandAddress(node);
  if (const void* p = FarResolve(addr, width)) return static_cast<const BYTE*>(p);
  RunFatalError(kErrCodeExecution, FALSE);
  return nullptr;
}

template <DWORD Width>
void Copy(const BYTE* node) {
  BYTE* out = RunNodeResult(node);
  if (const BYTE* v = Variable(node, Width)) std::memmove(out, v, Width);
  else std::memset(out, 0, Width);
}

void GetString(const BYTE* node) {
  const BYTE* v = Variable(node, 4);
  RunHstrAssign(RunNodeResult(node), v ? tarn::get32(v) : 0);
}

void GetAddress(const BYTE* node) { tarn::put32(RunNodeResult(node), RunOperandAddress(node)); }

void MakeObjectRef(const BYTE* node) {
  BYTE* out = RunNodeResult(node);
  tarn::put32(out, RunOperandAddress(node));
  const BYTE* item = CmpNodeOperand(node, NodeOperandCount(node) - 1);
  tarn::put32(out + 4, tarn::get32(RunNodeValue(item)));
}

// Stores: the value is the last operand slot.
BYTE* Target(const BYTE* node, DWORD width) {
  FARADDR addr = RunOperandAddress(node);
  if (void* p = FarResolve(addr, width)) return static_cast<BYTE*>(p);
  RunFatalError(kErrCodeExecution, FALSE);
  return nullptr;
}

template <DWORD Width>
void Store(const BYTE* node) {
  if (BYTE* v = Target(node, Width)) std::memmove(v, RunNodeValue(LastOperand(node)), Width);
}

// The variable gives up its handle and takes one reference on the new
// one; the value's temporary keeps its own until it is released, so a
// variable assigned to itself keeps its string.
void StoreString(const BYTE* node) {
  const BYTE* value = LastOperand(node);
  HSTRING h = tarn::get32(RunNodeValue(value));
  if (BYTE* v = Target(node, 4)) {
    HstrAddRef(h);
    HstrRelease(tarn::get32(v));
    tarn::put32(v, h);
  }
  RunClearTemp(value);
}

void Noop(const BYTE*) {}

}  // namespace

void RunSetVariableHandlers() {
  RunSetOpcode(OP_GETVDAT, Copy<13>, 0, 0, 0, 0);
  RunSetOpcode(OP_GETVNUM, Copy<13>, 0, 0, 0, 0);
  RunSetOpcode(OP_GETVHAN, Copy<2>, 0, 0, 0, 0);
  RunSetOpcode(OP_GETVSTR, GetString, 0, 0, 0, 0);
  RunSetOpcode(OP_GETVPTR, Copy<4>, 0, 0, 0, 0);
  RunSetOpcode(OP_GETVADDR, GetAddress, 0, 0, 0, 0);
  RunSetOpcode(OP_GETVUDVREF, Copy<8>, 0, 0, 0, 0);
  RunSetOpcode(OP_MAKEUDVREF, MakeObjectRef, 0, 0, 0, 0);
  RunSetOpcode(OP_NOOP, Noop, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTVDAT, Store<13>, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTVNUM, Store<13>, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTVHAN, Store<2>, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTVSTR, StoreString, 0, 0, 0, 0);
}
