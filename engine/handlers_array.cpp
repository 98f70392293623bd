// Array elements in expressions and assignments: the id is operand 0, the
// index operand 1 (a Number read as a 32-bit integer), a stored value the
// last operand.
#include <cstdint>
#include <cstring>

#include "engine/arrays.h"
#include "model/catch_frame.h"
#include "engine/fatal_error.h"
#include "engine/number_fast.h"
#include "engine/opcode_table.h"
#include "engine/operand_values.h"
#include "engine/registers.h"
#include "model/run_state.h"
#include "engine/strings.h"
#include "engine/tools_library.h"
#include "model/error_box.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/msgbox.h"

namespace {

constexpr int kCancelRead = 99, kCancelWrite = 98;
constexpr BYTE kReadFlag = 0x80;
constexpr BYTE kKindString = 2, kKindHandle = 3;

// An index that is no 32-bit integer (NULL, too large) names no element.
bool Index(const BYTE* node, LONG* index) {
  const NUMBER* n = OperandNumber(node, 1);
  int64_t whole = 0;
  if (NumFastRead(n, &whole)) {
    if (whole < INT32_MIN || whole > INT32_MAX) return false;
    *index = static_cast<LONG>(whole);
    return true;
  }
  int32_t v = 0;
  if (Tools().toLong(n, &v) != NUM_OK) return false;
  *index = v;
  return true;
}

// Strings and objects are only ever read and written as what they are: a
// handle taken from a Number's bytes would be released as a string.
bool Holds(WORD id, bool strings) {
  BYTE t = ArrGetType(id);
  if (!t) return true;  // no such array: the element access itself fails
  bool fits = strings ? t == ARR_STRING : t != ARR_STRING && t != ARR_OBJECT;
  if (!fits) RunFatalError(kErrDamagedCode, TRUE);
  return fits;
}

// "Array reference out of bounds.": OK goes on, Cancel stops the running
// code with the code of a read or a write.
void OutOfBounds(int cancelCode) {
  if (RunState.quietEvaluation) RunThrow(-1);
  if (ErrMessageBox(0, kErrArrayBounds, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) RunThrow(cancelCode);
}

template <WORD Size>
void GetElement(const BYTE* node) {
  WORD id = OperandWord(node, 0);
  LONG index = 0;
  BYTE value[NUMBER_SIZE] = {};
  WORD length = Size;
  if (Index(node, &index) && ArrGetElement(&length, value, index, id)) std::memmove(RunNodeResult(node), value, Size);
  else OutOfBounds(kCancelRead);
}

void GetString(const BYTE* node) {
  WORD id = OperandWord(node, 0);
  LONG index = 0;
  BYTE value[4] = {};
  WORD length = 4;
  if (!Holds(id, true)) return;
  bool ok = Index(node, &index) && ArrGetElement(&length, value, index, id);
  // The result takes its own reference; a miss leaves the empty string.
  RunHstrAssign(RunNodeResult(node), ok ? tarn::get32(value) : 0);
  if (!ok) OutOfBounds(kCancelRead);
}

template <WORD Size>
void PutElement(const BYTE* node) {
  WORD id = OperandWord(node, 0);
  LONG index = 0;
  if (!Holds(id, false)) return;
  if (!Index(node, &index) || !ArrPutElement(Size, OperandValue(node, 2), index, id)) OutOfBounds(kCancelWrite);
}

// The element takes a reference on the new handle and gives up the old
// one; FALSE, nothing changed, when there is no such element.
bool ReplaceString(WORD id, LONG index, HSTRING h) {
  BYTE old[4] = {};
  WORD length = 4;
  if (!ArrGetElement(&length, old, index, id)) return false;
  BYTE slot[4];
  tarn::put32(slot, h);
  HstrAddRef(h);
  if (!ArrPutElement(4, slot, index, id)) {
    HstrRelease(h);
    return false;
  }
  HstrRelease(tarn::get32(old));
  return true;
}

void PutString(const BYTE* node) {
  WORD id = OperandWord(node, 0);
  const BYTE* value = CmpNodeOperand(node, 2);
  if (!Holds(id, true)) {
    RunClearTemp(value);
    return;
  }
  LONG index = 0;
  bool ok = Index(node, &index) && ReplaceString(id, index, tarn::get32(RunNodeValue(value)));
  RunClearTemp(value);
  if (!ok) OutOfBounds(kCancelWrite);
}

// The far address of an object element, or 0 after the fatal error. Only
// object arrays give their elements' addresses: members read through one
// are typed by the class, not by the element bytes of another array.
FARADDR Element(const BYTE* node) {
  WORD id = OperandWord(node, 0);
  BYTE type = ArrGetType(id);
  if (type && type != ARR_OBJECT) {
    RunFatalError(kErrDamagedCode, TRUE);
    return 0;
  }
  LONG index = 0;
  FARADDR at = Index(node, &index) ? ArrElementAddress(id, index) : 0;
  if (!at) RunFatalError(kErrArrayBounds, TRUE);
  return at;
}

void ElementAddress(const BYTE* node) { tarn::put32(RunNodeResult(node), Element(node)); }

// An instance variable of an object element, read or written in place.
void ObjectVariable(const BYTE* node) {
  BYTE flags = NodeFlags(node);
  BYTE kind = flags & 0x0F;
  DWORD width = kind == kKindString ? 4 : kind == kKindHandle ? 2 : NUMBER_SIZE;
  WORD elementSize = 0;
  ArrGetInfo(OperandWord(node, 0), nullptr, &elementSize, nullptr, nullptr);
  WORD offset = OperandWord(node, 2);
  FARADDR at = Element(node);
  BYTE* v = nullptr;
  if (at && DWORD(offset) + width <= elementSize) v = static_cast<BYTE*>(FarResolve(FarAdd(at, offset), width));
  else if (at) RunFatalError(kErrArrayBounds, TRUE);
  if (flags & kReadFlag) {
    BYTE* out = RunNodeResult(node);
    if (kind == kKindString) RunHstrAssign(out, v ? tarn::get32(v) : 0);
    else if (v) std::memmove(out, v, width);
    else std::memset(out, 0, width);
    return;
  }
  const BYTE* value = CmpNodeOperand(node, 3);
  if (kind == kKindString) {
    HSTRING h = tarn::get32(RunNodeValue(value));
    if (v) {
      HstrAddRef(h);
      HstrRelease(tarn::get32(v));
      tarn::put32(v, h);
    }
    RunClearTemp(value);
  } else if (v) {
    std::memmove(v, RunNodeValue(value), width);
  }
}

}  // namespace

void RunSetGlobalStringElement(BOOL create, HSTRING handle, LONG index, WORD offset) {
  BYTE* var = static_cast<BYTE*>(FarResolve(FarAdd(RunRegs.globals, offset), 2));
  if (!var) return;
  WORD id = tarn::get16(var);
  if (!id && create) {
    id = ArrCreate(4, 0, kArrDynamic, ARR_STRING, 0);
    tarn::put16(var, id);
  }
  if (!ReplaceString(id, index, handle)) OutOfBounds(kCancelWrite);
}

void RunSetArrayHandlers() {
  RunSetOpcode(OP_GETARRAYNUM, GetElement<NUMBER_SIZE>, 0, 0, 0, 0);
  RunSetOpcode(OP_GETARRAYDAT, GetElement<NUMBER_SIZE>, 0, 0, 0, 0);
  RunSetOpcode(OP_GETARRAYHAN, GetElement<2>, 0, 0, 0, 0);
  RunSetOpcode(OP_GETARRAYSTR, GetString, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTARRAYNUM, PutElement<NUMBER_SIZE>, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTARRAYDAT, PutElement<NUMBER_SIZE>, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTARRAYHAN, PutElement<2>, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTARRAYSTR, PutString, 0, 0, 0, 0);
  RunSetOpcode(OP_ARRAYUDVADDR, ElementAddress, 0, 0, 0, 0);
  RunSetOpcode(OP_ARRAYOBJECTVAR, ObjectVariable, 0, 0, 0, 0);
}
