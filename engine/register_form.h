// The register form of a statement whose values are all whole Numbers:
// each operation names its operands and its result as slots of one array
// of 64-bit values (the list's variables, its constants, the statement's
// temporaries), so running it decodes nothing. Every value in a slot fits
// the 13-byte fast read (15 digits): an operation whose result would not
// gives up, having changed nothing, and the statement runs the ordinary way.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/array_table.h"
#include "engine/builtin_table.h"
#include "engine/flat_expr.h"
#include "engine/number_fast.h"
#include "platform/kernel/bytes.h"

// Slots: the list's variables, then its constants, then temporaries.
constexpr int kRegVars = 32;
constexpr int kRegConsts = 96;
constexpr int kRegFirstTemp = kRegVars + kRegConsts;
constexpr int kRegSlots = kRegFirstTemp + kFlatMaxOps;
// The array of an element whose id is a constant, not a variable.
constexpr BYTE kRegNoVar = 0xFF;

// An operation of whole Numbers as the list plans it: operands by index
// of the operation that made them.
struct WholeOp {
  BYTE kind;
  BYTE a, b;      // operand operations
  BYTE var;       // the variable of a read or store; an element's handle variable
  BYTE store;     // FK_ARRAY: a store of operation b (the last operation)
  WORD array;     // FK_ARRAY: the id when var is kRegNoVar
  BYTE order;     // a comparison's answers: 1 less, 2 equal, 4 greater
  BYTE argCount;  // a built-in's, its arguments' operations in wholeArgs
  WORD number;    // a built-in's; a call's DirectCall
  WORD argBegin;
  WORD flat;      // the operation of the flat form it stands for
  int64_t value;  // a constant's
};

// RO_BUILTIN2: a built-in of two arguments, in slots a and b. RO_CALL: a
// direct call of a function of Numbers, its arguments in arg. RO_ELEMENT:
// a Number array's element at index slot a.
enum RegOpCode : BYTE { RO_ADD, RO_SUB, RO_MUL, RO_CMP, RO_BUILTIN, RO_BUILTIN2, RO_CALL, RO_ELEMENT };

struct RegOp {
  BYTE code;
  BYTE dst, a, b;  // slots
  BYTE order;      // RO_CMP
  BYTE argCount;   // RO_BUILTIN, its argument slots in arg
  BYTE arg[kFlatMaxBuiltinArgs];
  WORD call;  // RO_CALL's DirectCall
  BYTE idVar;  // RO_ELEMENT: the handle variable, or kRegNoVar for the id in array
  WORD array;
  WORD flat;  // the operation of the flat form it stands for
  void* target = nullptr;      // RO_CALL: the list's record of the call
  const BYTE* node = nullptr;  // RO_CALL: the INTFUN
  RunWholeBuiltin fn;
};

// How a statement ends: its truth (a comparison fused in), a store of a
// slot to a variable, a Return of a slot, or a store of slot a to a Number
// array's element at index slot b.
enum RegEnd : BYTE { RE_COMPARE, RE_TRUTH, RE_STORE, RE_RETURN, RE_ELEMENT };

struct RegCode {
  bool ok = false;
  uint32_t reads = 0;   // variables whose values it reads
  uint32_t writes = 0;  // variables it stores
  uint32_t handles = 0; // handle variables of arrays, read as their bytes
  uint64_t need = 0;    // reads, and writes and handles (bound) in the high 32 bits
  std::vector<RegOp> ops;
  BYTE end = RE_TRUTH;
  BYTE a = 0, b = 0;  // RE_COMPARE's operands; else a is the slot
  BYTE order = 0;     // RE_COMPARE's answers
  BYTE var = 0;       // RE_STORE's variable; RE_ELEMENT's handle variable or kRegNoVar
  WORD array = 0;     // RE_ELEMENT's id when var is kRegNoVar
  bool calls = false;  // it makes direct calls
  std::vector<BYTE> flatSlot;  // by operation of the flat form: its slot
};

inline bool RegFits(int64_t v) {
  constexpr int64_t kLimit = 999999999999999;
  return static_cast<uint64_t>(v + kLimit) <= static_cast<uint64_t>(2 * kLimit);
}

// Compares by the order mask: 1 less, 2 equal, 4 greater.
inline bool RegOrder(BYTE order, int64_t x, int64_t y) {
  return (order & (x < y ? 1 : x == y ? 2 : 4)) != 0;
}

// The register form of whole operations; consts is the list's constant
// pool, slot kRegVars + i holding consts[i]. ok stays false when the pool
// or the temporaries run out, or a built-in has no whole form. slotOf
// receives each operation's slot.
RegCode RegBuild(const std::vector<WholeOp>& ops, const std::vector<BYTE>& wholeArgs,
                 std::vector<int64_t>* consts, std::vector<BYTE>* slotOf);

// The slot of a Number element already there (the array's id in a bound
// handle variable's bytes, at, or a constant), else null: the element goes
// the ordinary way, with growth, its other types and its bounds box.
__attribute__((always_inline)) inline BYTE* RegElement(BYTE idVar, WORD array, int64_t index, BYTE* const* at) {
  if (index < INT32_MIN || index > INT32_MAX) return nullptr;
  return ArrNumberSlot(idVar == kRegNoVar ? array : tarn::get16(at[idVar]), static_cast<LONG>(index));
}

// One operation other than a call: false when it gives up. at: the bytes
// of bound variables.
__attribute__((always_inline)) inline bool RegStep(const RegOp& op, int64_t* s, BYTE* const* at) {
  int64_t r;
  switch (op.code) {
    case RO_ADD:
      if (__builtin_add_overflow(s[op.a], s[op.b], &r) || !RegFits(r)) return false;
      break;
    case RO_SUB:
      if (__builtin_sub_overflow(s[op.a], s[op.b], &r) || !RegFits(r)) return false;
      break;
    case RO_MUL:
      if (__builtin_mul_overflow(s[op.a], s[op.b], &r) || !RegFits(r)) return false;
      break;
    case RO_CMP: r = RegOrder(op.order, s[op.a], s[op.b]) ? 1 : 0; break;
    case RO_ELEMENT: {
      // Read as a variable is: only bytes that write back as they stand.
      const BYTE* slot = RegElement(op.idVar, op.array, s[op.a], at);
      if (!slot || tarn::get16(slot) != NUMBER_SIZE || (slot[2] & 0xF0) ||
          !NumFastRead(reinterpret_cast<const NUMBER*>(slot + 2), &r))
        return false;
      break;
    }
    case RO_BUILTIN2: {
      const int64_t in[2] = {s[op.a], s[op.b]};
      if (!op.fn(in, 2, &r) || !RegFits(r)) return false;
      break;
    }
    default: {
      int64_t in[kFlatMaxBuiltinArgs];
      for (BYTE i = 0; i < op.argCount; ++i) in[i] = s[op.arg[i]];
      if (!op.fn(in, op.argCount, &r) || !RegFits(r)) return false;
      break;
    }
  }
  s[op.dst] = r;
  return true;
}

