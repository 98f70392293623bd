/*
 * Compiles, reads, assigns and frees names through the procedure slots of the loaded add-on
 * library. DbAddOnCompile records the add-on's code together with its library, and the later calls
 * compare that library with the active one, so a code never reaches a library that did not make
 * it.
 */
#include "data/sql_add_on.h"

#include <cstring>

#include "builtins/add_on.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"

namespace {

template <class P>
P Proc(int slot) {
  return tarn::FromFarProc<P>(LibAddOn().procs[slot]);
}

// The add-on that compiled the name is still the one loaded.
bool Current(const DbVariableRef& var) {
  return var.addOnCode && LibAddOn().active && LibAddOn().library == var.addOnLibrary;
}

// The pointer is the add-on's own; the readers copy from it at once and do not keep it.
const BYTE* Value(const DbVariableRef& var) {
  if (!Current(var)) return nullptr;
  return static_cast<const BYTE*>(Proc<LibAddOnEvaluateProc>(kAddOnEvaluate)(var.addOnCode));
}

BOOL Assign(const DbVariableRef& var, const BYTE* slot) {
  if (!Current(var)) return FALSE;
  Proc<LibAddOnAssignProc>(kAddOnAssign)(var.addOnCode, slot);
  return TRUE;
}

}  // namespace

BOOL DbAddOnActive() { return LibAddOn().active && LibAddOn().procs[kAddOnCompile]; }

BOOL DbAddOnCompile(LPCSTR name, BOOL into, DbVariableRef* out) {
  *out = {};
  WORD type = 0, longFlag = 0, size = 0;
  // Called without a test of the slot, so DbAddOnActive must have answered TRUE before.
  DWORD code = Proc<LibAddOnCompileProc>(kAddOnCompile)(name ? name : "", into ? 1 : 0, &type, &longFlag, &size);
  BYTE kind = DbTypeToValueKind(type);
  // A type without a value kind is refused like an unknown name, and out stays cleared.
  if (!code || !kind) return FALSE;
  out->addOnCode = code;
  out->addOnLibrary = LibAddOn().library;
  out->valueKind = kind;
  out->longString = kind == kDbValueString && longFlag;
  out->size = size;
  return TRUE;
}

BOOL DbAddOnReadNumber(const DbVariableRef& var, BYTE value[13]) {
  const BYTE* p = Value(var);
  if (p) std::memcpy(value, p, 13);
  return p != nullptr;
}

BOOL DbAddOnWriteNumber(const DbVariableRef& var, const BYTE value[13]) {
  BYTE slot[13];
  std::memcpy(slot, value, 13);
  return Assign(var, slot);
}

BOOL DbAddOnReadString(const DbVariableRef& var, DWORD* handle) {
  const BYTE* p = Value(var);
  if (p) *handle = tarn::get32(p);
  return p != nullptr;
}

BOOL DbAddOnWriteString(const DbVariableRef& var, DWORD handle) {
  if (!Current(var)) return FALSE;
  // The reference is added after the check, so a refused write leaves the count unchanged.
  if (handle) HstrAddRef(handle);
  BYTE slot[4];
  tarn::put32(slot, handle);
  return Assign(var, slot);
}

void DbAddOnRelease(DbVariableRef* var) {
  if (Current(*var)) Proc<LibAddOnFreeProc>(kAddOnFree)(var->addOnCode);
  // Cleared even when the library has changed, so a second release does nothing.
  var->addOnCode = 0;
}
