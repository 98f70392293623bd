#include "engine/internal_call.h"

#include <cstring>

#include "engine/upper_routines.h"
#include "engine/call_services.h"
#include "model/catch_frame.h"
#include "engine/evaluator.h"
#include "engine/fatal_error.h"
#include "engine/opcode_table.h"
#include "engine/return_slots.h"
#include "engine/statement_cache.h"
#include "engine/strings.h"
#include "model/data_records.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"

namespace {

constexpr BYTE kArrayBoundsKind = 15;

// The locals and parameters of the calls in progress, taken and given back
// in strict nesting.
HGLOBAL area = 0;

}  // namespace

RunCallAreaState RunCallArea;

// Makes the area on first use, then tries the inline small take. A larger call is placed at the
// used mark: with 100 bytes used, a request for 40 gets offset 100 and leaves 140 used.
FARADDR RunTakeCallArea(DWORD bytes, BYTE** native) {
  RunCallAreaState& a = RunCallArea;
  if (!area) {
    area = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kCallAreaBytes);
    if (!area || !(a.far = GlobalLockFar(area))) return 0;
    a.bytes = static_cast<BYTE*>(FarResolve(a.far, kCallAreaBytes));
  }
  DWORD at = 0;
  BYTE* p = nullptr;
  if (!RunTakeSmallCallArea(bytes, &at, &p)) {
    // The native pointer is still null if an earlier lock failed. Comparing with the room left,
    // not with a sum, keeps a huge request from wrapping round.
    if (!a.bytes || bytes > kCallAreaBytes - a.used) return 0;
    at = a.used;
    p = a.bytes + a.used;
    std::memset(p, 0, bytes);
    a.used += bytes;
  }
  if (native) *native = p;
  return RunCallAreaFar(at);
}

DWORD RunCallAreaMark() { return RunCallArea.used; }
// Moves the mark back without clearing; bytes are zeroed when taken. Marks must be released in
// reverse order, or a call still running loses its storage.
void RunCallAreaRelease(DWORD mark) { RunCallArea.used = mark; }

namespace {

FARADDR TakeArea(DWORD bytes) { return RunTakeCallArea(bytes, nullptr); }

using ParamKind = RunParamKind;

using Param = RunItemRecord::Param;

// The array test comes first: an array of strings has a string's item type but is passed as a
// 2-byte handle.
ParamKind KindOf(HITEM p) {
  if (ItemHasAttrRecord(p, kArrayBoundsKind)) return PK_ARRAY;
  switch (ItemGetType(p)) {
    case itype::StringVar:
    case itype::LongStringVar: return PK_STRING;
    case itype::RetStringVar:
    case itype::RetLongStringVar: return PK_RECEIVE_STRING;
    case itype::ClsObjFunction: return PK_OBJECT;
    default: return PK_COPY;
  }
}

// Bytes copied for the parameter. The item's own value is held to 0..13, so -1 gives 0 and 20
// gives 13.
WORD WidthOf(HITEM p, ParamKind k) {
  switch (k) {
    case PK_ARRAY: return 2;
    case PK_OBJECT: return 8;
    case PK_STRING:
    case PK_RECEIVE_STRING: return 4;
    default: {
      int w = ItemGetInt(p);
      return static_cast<WORD>(w < 0 ? 0 : w > 13 ? 13 : w);  // no value is wider than a Number
    }
  }
}

bool IsString(BYTE k) { return k == PK_STRING || k == PK_RECEIVE_STRING; }

constexpr int kMaxParams = 128;
static_assert(sizeof(RunItemRecord{}.callRecord) == fnrec::kBytes);

}  // namespace

// The Function item's record, its parameters in order and its locals,
// read from the outline once.
void RunLoadCallRecord(RunItemRecord* f) {
  if (f->callLoaded) return;
  // Set before the read, so a damaged record is not read again; callSound stays FALSE and later
  // calls fail on it.
  f->callLoaded = true;
  HITEM fn = f->item;
  f->callSound = ItemHasAttrRecord(fn, kFunctionRecordKind) &&
                 ItemGetAttr(fn, kFunctionRecordKind, f->callRecord, sizeof f->callRecord);
  if (!f->callSound) return;
  const HITEM paramsItem = tarn::get32(f->callRecord + fnrec::Parameters);
  const HITEM localsItem = tarn::get32(f->callRecord + fnrec::Locals);
  int count = 0;
  for (HITEM p = paramsItem ? ItemFirstRealChild(paramsItem) : 0; p && count < kMaxParams;
       p = ItemNextRealSibling(p), ++count) {
    ParamKind k = KindOf(p);
    f->params.push_back(Param{p, k, ItemGetVarOffset(p), WidthOf(p, k)});
  }
  for (HITEM v = localsItem ? ItemFirstRealChild(localsItem) : 0; v; v = ItemNextRealSibling(v))
    f->locals.push_back(v);
}

namespace {

// The parameter's storage inside the call's parameters, null when its
// offset lies outside them (a damaged record).
BYTE* Target(BYTE* params, WORD paramsSize, const Param& p) {
  // The sum is formed in 32 bits: offset 65530 with width 13 gives 65543, which exceeds any 16-bit
  // size and is refused.
  if (DWORD(p.offset) + p.width > paramsSize) return nullptr;
  return params + p.offset;
}

void Bind(const Param& p, BYTE* target, const BYTE* source) {
  switch (p.kind) {
    case PK_STRING: {
      // The callee works on its own copy.
      HSTRING copy = RunHstrNew();
      HstrAddRef(copy);
      RunLockedString s(tarn::get32(source));
      // If the source string cannot be locked, the parameter keeps the new string as it was made.
      if (s.ok()) HstrAssign(copy, s.text(), s.length() + 1);
      s.unlock();
      tarn::put32(target, copy);
      break;
    }
    case PK_RECEIVE_STRING: {
      // Shares the argument's handle with a reference of its own, held until leaveCall so that the
      // write-backs can still use the string.
      HSTRING h = tarn::get32(source);
      HstrAddRef(h);
      tarn::put32(target, h);
      break;
    }
    // Arrays land here too: their 2-byte handle is copied, not their elements.
    default: std::memmove(target, source, p.width);
  }
}

// Accepts the null that Target gives for a bad offset, and zeroes the slot so that a second
// release finds no handle.
void Release(BYTE* target) {
  if (!target) return;
  HstrRelease(tarn::get32(target));
  tarn::put32(target, 0);
}

}  // namespace

void RunCallPrepared(const BYTE* node) {
  RunRecordScope records;
  const int n = NodeOperandCount(node);
  RunPushContext();
  const BYTE* fnNode = CmpNodeOperand(node, 0);
  RunPassingThrough([&] { RunEvalNode(fnNode); }, [] { RunPopContext(); });
  const BYTE* ref = RunNodeValue(fnNode);
  if (ref[4] & kCallSkip) {
    RunPopContext();
    return;
  }
  HITEM fn = tarn::get32(ref);
  RunItemRecord* f = RunItemRecordOf(fn);
  if (f) RunLoadCallRecord(f);
  if (!f || !f->callSound) {
    RunPopContext();
    RunFatalError(kErrDamagedCode, TRUE);
    return;
  }
  const BYTE* rec = f->callRecord;
  const HITEM actions = tarn::get32(rec + fnrec::Actions);
  const WORD returnKind = tarn::get16(rec + fnrec::ReturnKind);
  const WORD localsSize = tarn::get16(rec + fnrec::LocalsSize);
  const WORD paramsSize = tarn::get16(rec + fnrec::ParamsSize);

  const FARADDR savedLocals = RunRegs.locals, savedParams = RunRegs.params;
  const DWORD savedUsed = RunCallArea.used;
  FARADDR base = TakeArea(DWORD(localsSize) + paramsSize);
  if (!base) {
    RunPopContext();
    RunFatalError(kErrDepth, TRUE);
    return;
  }
  RunRegs.callerParams = savedParams;
  HITEM savedYield = RunData().setYieldContext(fn);
  const FARADDR locals = base, params = FarAdd(base, localsSize);
  BYTE* const paramBytes = RunCallArea.bytes + savedUsed + localsSize;

  // Parameters in order, paired with the argument slots 1, 3, 5, ...
  const Param* ps = f->params.data();
  int count = 0;
  while (count < static_cast<int>(f->params.size()) && 2 * count + 1 < n) ++count;

  RunRegs.locals = locals;
  RunRegs.params = params;
  for (HITEM v : f->locals) RunInitVariable(locals, 0, v);
  bool damaged = false;
  for (int k = 0; k < count; ++k) {
    BYTE* target = Target(paramBytes, paramsSize, ps[k]);
    const BYTE* arg = CmpNodeOperand(node, 2 * k + 1);
    if (!target || !RunNodeValueFits(arg, ps[k].width)) {
      damaged = true;
      continue;
    }
    Bind(ps[k], target, RunNodeValue(arg));
  }

  bool entered = false;
  // After the actions: the caller's context back, the callee's bases
  // current until its write-backs have run, whatever the context record
  // keeps.
  auto leaveActions = [&] {
    RunPopContext();
    RunRegs.locals = locals;
    RunRegs.params = params;
    RunStoreSystemVars();
    RunRegs.callerParams = savedParams;
    RunData().setYieldContext(savedYield);
    for (HITEM v : f->locals) RunFreeVariable(locals, 0, v);
    for (int k = 0; k < count; ++k)
      if (ps[k].kind == PK_STRING) Release(Target(paramBytes, paramsSize, ps[k]));
    RunRegs.locals = savedLocals;
  };
  auto leaveCall = [&] {
    for (int k = 0; k < count; ++k)
      if (ps[k].kind == PK_RECEIVE_STRING) Release(Target(paramBytes, paramsSize, ps[k]));
    RunRegs.params = savedParams;
    RunCallArea.used = savedUsed;
    for (int k = 0; k < count; ++k)
      if (IsString(ps[k].kind)) RunClearTemp(CmpNodeOperand(node, 2 * k + 1));
  };
  auto slots = [] () -> ReturnSlotSet& {
    return ReturnSlots[RunMessageDepth < kReturnLevels ? RunMessageDepth : kReturnLevels - 1];
  };
  auto failed = [&] {
    if (entered) {
      Release(slots().string);
      --RunMessageDepth;
    }
  };

  RunPassingThrough(
      [&] {
        if (damaged) RunFatalError(kErrDamagedCode, TRUE);
        if (RunMessageDepth >= kMaxMessageDepth) RunFatalError(kErrDepth, TRUE);
        if (damaged || RunMessageDepth >= kMaxMessageDepth) RunThrow(-1);  // the error box let the run go on
        ++RunMessageDepth;
        entered = true;
        RunResetReturnLevel(RunMessageDepth);
        RunActions(actions);
      },
      [&] {
        leaveActions();
        leaveCall();
        failed();
      });
  leaveActions();
  RunPassingThrough(
      [&] {
        for (int i = 2; i < n; i += 2)
          if (const BYTE* w = CmpNodeOperandOrNull(node, i)) RunEvalNode(w);
      },
      [&] {
        leaveCall();
        failed();
      });
  leaveCall();

  BYTE* out = RunNodeResult(node);
  static constexpr BYTE kReturnBytes[] = {0, 13, 4, 2, 13};  // by return kind
  ReturnSlotSet& set = slots();
  if (returnKind >= 1 && returnKind <= 4 && !RunNodeValueFits(node, kReturnBytes[returnKind])) {
    Release(set.string);
    --RunMessageDepth;
    RunFatalError(kErrDamagedCode, TRUE);
    return;
  }
  switch (returnKind) {
    case RK_NUMBER: std::memmove(out, set.number, 13); break;
    case RK_DATETIME: std::memmove(out, set.dateTime, 13); break;
    case RK_HANDLE: std::memmove(out, set.handle, 2); break;
    case RK_STRING:
      // The reference passes to the result.
      std::memmove(out, set.string, 4);
      tarn::put32(set.string, 0);
      break;
    default: break;
  }
  Release(set.string);  // a string left by a function that returns none
  --RunMessageDepth;
}

namespace {

// Arguments are evaluated left to right from the odd slots, before the function reference in slot
// 0, which RunCallPrepared evaluates itself.
void IntFun(const BYTE* node) {
  RunRecordScope records;
  const int n = NodeOperandCount(node);
  for (int i = 1; i < n; i += 2) RunEvalNode(CmpNodeOperand(node, i));
  RunCallPrepared(node);
}

}  // namespace

void RunFreeCallArea() {
  if (!area) return;
  GlobalUnlock(area);
  GlobalFree(area);
  area = 0;
  // With the native pointer null again the inline take refuses, and the next call makes a new
  // area. No call may be in progress here, as its locals would go with the memory.
  RunCallArea = RunCallAreaState{};
}

void RunSetInternalCallHandlers() { RunSetOpcode(OP_INTFUN, IntFun, 0, 0, 0, 0); }
