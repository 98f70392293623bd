// Calls of the application's own functions (INTFUN): arguments bound to
// the callee's parameters by value or by shared handle, a locals and
// parameters area for the time of the call, receive parameters written
// back, the result taken from the call level's return slot.
#pragma once

#include "platform/kernel/far_address.h"
#include "platform/kernel/wintypes.h"

// The function reference (slot 0's value, 5 bytes): the Function item and
// the call flags.
constexpr BYTE kCallIsStatement = 0x01;  // the result is not used
constexpr BYTE kCallSkip = 0x02;         // the object's class has no such function

// The function record of a Function item (data kind 7, 18 bytes).
namespace fnrec {
constexpr int Actions = 0;
constexpr int Parameters = 4;
constexpr int Locals = 8;
constexpr int ReturnKind = 12;
constexpr int LocalsSize = 14;
constexpr int ParamsSize = 16;
constexpr int kBytes = 18;
}  // namespace fnrec
constexpr BYTE kFunctionRecordKind = 7;

enum ReturnKind : WORD { RK_NUMBER = 1, RK_STRING = 2, RK_HANDLE = 3, RK_DATETIME = 4 };

// Bytes of the area that holds the locals and parameters of every call in
// progress; a call that does not fit stops the run like one too deep.
constexpr DWORD kCallAreaBytes = 1u << 20;
// The call of an INTFUN node whose argument slots (1, 3, 5, ...) already
// hold their values.
void RunCallPrepared(const BYTE* node);
void RunFreeCallArea();

// The area of one call: zeroed bytes taken in nesting order (0 when the
// area is full), their native address in native; the mark gives back
// everything taken after it.
FARADDR RunTakeCallArea(DWORD bytes, BYTE** native);
DWORD RunCallAreaMark();
void RunCallAreaRelease(DWORD mark);
// Where the area stands: locked for the program's life once made, its
// first byte's far address and native pointer taken once.
struct RunCallAreaState {
  BYTE* bytes = nullptr;
  FARADDR far = 0;
  DWORD used = 0;
};
extern RunCallAreaState RunCallArea;
// The take of a call of a few Numbers, inline: false when the area is not
// made yet or has no room (RunTakeCallArea then decides); else the bytes
// and their offset in the area (RunCallAreaFar gives its far address).
__attribute__((always_inline)) inline bool RunTakeSmallCallArea(DWORD bytes, DWORD* offset, BYTE** native) {
  RunCallAreaState& a = RunCallArea;
  if (bytes > 32 || !a.bytes || kCallAreaBytes - a.used < 32) return false;
  BYTE* p = a.bytes + a.used;
  // Cleared as one fixed block: the bytes past the call are free, and the
  // next call taken clears them again.
  __builtin_memset(p, 0, 32);
  *offset = a.used;
  *native = p;
  a.used += bytes;
  return true;
}
inline FARADDR RunCallAreaFar(DWORD offset) { return FarAdd(RunCallArea.far, static_cast<LONG>(offset)); }
// Reads a Function item's call record, parameters and locals into its
// record once.
struct RunItemRecord;
void RunLoadCallRecord(RunItemRecord* f);
// Parameter kinds of a call record (RunItemRecord::Param::kind).
enum RunParamKind : BYTE { PK_COPY, PK_STRING, PK_RECEIVE_STRING, PK_ARRAY, PK_OBJECT };
