#include "engine/statements.h"

#include <pthread.h>

#include <cstring>
#include <vector>

#include "builtins/tev.h"
#include "engine/catch_frame.h"
#include "engine/engine.h"
#include "engine/evaluator.h"
#include "engine/run_state.h"
#include "engine/tools_library.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "model/item_attr.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "platform/kernel/msgbox.h"

RunWalkFlags RunWalk;

namespace {

RunAnimateHooks animate;

// The lowest usable address of this thread's stack, found once.
const char* StackLimit() {
  static thread_local const char* limit = [] {
    pthread_attr_t attr;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      pthread_attr_getstack(&attr, &low, &size);
      pthread_attr_destroy(&attr);
    }
    return static_cast<const char*>(low);
  }();
  return limit;
}

// Deep recursion through calls and messages ends the run before the
// machine stack does.
void CheckStack() {
  if (RunState.stopRequested) return;
  char here = 0;
  const char* limit = StackLimit();
  if (!limit || static_cast<DWORD>(&here - limit) >= kRunLowStackBytes) return;
  LibRequestStop();
  ErrMessageBox(0, kErrStackLow, MB_OK | MB_ICONEXCLAMATION);
  if (RunInCatchFrame()) RunThrow(kErrStackLow);
}

WORD TypeOf(HITEM item) { return item ? ItemGetType(item) : 0; }
bool IsCaseOrDefault(WORD t) { return t == itype::JumpCase || t == itype::JumpDefault; }
bool IsLoop(WORD t) { return t == itype::LoopStmt || t == itype::WhileStmt; }

// The item after x in the walk: its next sibling, or the loop to re-enter,
// or the statement after the enclosing structure. The climb never goes
// above bound (the item whose statements run).
BOOL Advance(HITEM x, HITEM bound, HITEM* next) {
  for (;;) {
    if (HITEM s = ItemNextRealSibling(x)) {
      *next = s;
      return TRUE;
    }
    x = ItemParent(x);
    if (!x || x == bound) return FALSE;
    WORD t = ItemGetType(x);
    if (!RunIsStatementType(t) && !IsCaseOrDefault(t)) return FALSE;
    if (IsLoop(t)) {
      *next = x;
      return TRUE;
    }
    if (IsCaseOrDefault(t)) {
      // Falls through into the following Case or Default; after the last
      // one, on after the Select Case.
      if (HITEM s = ItemNextRealSibling(x)) {
        *next = s;
        return TRUE;
      }
      x = ItemParent(x);
      if (!x || x == bound) return FALSE;
    }
  }
}

// The body of x, or the item after owner when the body is empty.
BOOL EnterOrAdvance(HITEM x, HITEM owner, HITEM bound, HITEM* next) {
  if (HITEM c = ItemFirstRealChild(x)) {
    *next = c;
    return TRUE;
  }
  return Advance(owner, bound, next);
}

// Code blocks are copied out of the outline before they run: their
// statements may allocate in the item's segment and move it.
BOOL ExecCode(HITEM item, BOOL wantTruth, BYTE* value) {
  WORD len = 0;
  const BYTE* rec = ItemFindAttr(item, DK_CODE, &len);
  BYTE small[512];
  std::vector<BYTE> large;
  BYTE* block = small;
  if (len > sizeof small) {
    large.resize(len);
    block = large.data();
  }
  if (rec) std::memcpy(block, rec, len);
  else len = 0;
  BOOL r = RunExecCode(block, len, wantTruth);
  if (value) std::memcpy(value, RunRootValue(block), 13);
  return r;
}

HITEM walkBound = 0;  // the bound of the innermost walk

BOOL Select(HITEM item, HITEM* next) {
  BYTE v[13];
  ExecCode(item, FALSE, v);
  int32_t value = 0;
  BOOL known = Tools().toLong(reinterpret_cast<const NUMBER*>(v), &value) == NUM_OK;
  HITEM def = 0;
  for (HITEM c = ItemFirstRealChild(item); c; c = ItemNextRealSibling(c)) {
    WORD t = ItemGetType(c);
    if (t == itype::JumpDefault) def = c;
    else if (t == itype::JumpCase && known && ItemGetLong(c) == value) {
      *next = c;
      return TRUE;
    }
  }
  if (def) return EnterOrAdvance(def, item, walkBound, next);
  return Advance(item, walkBound, next);
}

BOOL If(HITEM item, HITEM* next) {
  if (ExecCode(item, TRUE, nullptr)) return EnterOrAdvance(item, item, walkBound, next);
  HITEM s = ItemNextRealSibling(item);
  while (s && ItemGetType(s) == itype::ElseIfStmt) {
    if (ExecCode(s, TRUE, nullptr)) return EnterOrAdvance(s, item, walkBound, next);
    s = ItemNextRealSibling(s);
  }
  if (s && ItemGetType(s) == itype::ElseStmt) return EnterOrAdvance(s, item, walkBound, next);
  return Advance(item, walkBound, next);
}

// The Break's target is the loop or Select Case it leaves; one that does
// not enclose the Break (a damaged file) ends the run.
BOOL Break(HITEM item, HITEM* next) {
  HITEM target = static_cast<HITEM>(ItemGetLong(item));
  WORD t = TypeOf(target);
  if (!target || !(IsLoop(t) || t == itype::JumpStmt) || !ItemIsAncestorOf(target, item) ||
      (walkBound && !ItemIsAncestorOf(walkBound, target))) {
    RunFatalError(kErrDamagedCode, TRUE);
    return FALSE;
  }
  return Advance(target, walkBound, next);
}

}  // namespace

void RunSetAnimateHooks(const RunAnimateHooks& hooks) { animate = hooks; }

BOOL RunIsStatementType(WORD type) {
  switch (type) {
    case itype::BreakStmt:
    case itype::ElseIfStmt:
    case itype::ElseStmt:
    case itype::FunctionCall:
    case itype::IfStmt:
    case itype::JumpStmt:
    case itype::LoopStmt:
    case itype::OnSqlError:
    case itype::ReturnStmt:
    case itype::SetStmt:
    case itype::WhileStmt: return TRUE;
    default: return FALSE;
  }
}
BOOL RunIsStatementItem(HITEM item) { return RunIsStatementType(ItemGetType(item)); }

BOOL RunExecItemCode(HITEM item, BOOL wantTruth) { return ExecCode(item, wantTruth, nullptr); }

BOOL RunEvalSelectValue(HITEM item, BYTE out[13]) {
  ExecCode(item, FALSE, out);
  return TRUE;
}

BOOL RunEvalCondition(HITEM item, BOOL def) {
  if (!item || !ItemGetInt(item)) return def;
  BOOL r = def;
  if (RunGuarded([&] { r = ExecCode(item, TRUE, nullptr); })) return def;
  return r;
}

BOOL RunStatement(BOOL* returned, HITEM item, HITEM* next) {
  *returned = FALSE;
  RunState.currentStatement = item;
  BOOL markNext = FALSE;
  if (!RunState.executeOnly) {
    if (ItemHasBreakpoint(item) || (RunWalk.singleStep && !RunWalk.debuggerWindow) || ItemHasOneShotBreak(item)) {
      ItemSetOneShotBreak(item, FALSE);
      DbgStop(RunRegs.hWndForm);
    }
    if (RunWalk.stepOver) {
      RunWalk.stepOver = FALSE;
      markNext = TRUE;
    }
  }
  if (TevYieldQueryState()) LibYieldMessages();
  BOOL ok = FALSE;
  switch (ItemGetType(item)) {
    case itype::BreakStmt: ok = Break(item, next); break;
    case itype::FunctionCall:
    case itype::SetStmt:
      ExecCode(item, FALSE, nullptr);
      ok = Advance(item, walkBound, next);
      break;
    case itype::ReturnStmt:
      // A Return without a value has no code.
      if (ItemHasAttrRecord(item, DK_CODE)) ExecCode(item, FALSE, nullptr);
      *returned = TRUE;
      return FALSE;
    case itype::IfStmt: ok = If(item, next); break;
    case itype::WhileStmt:
      ok = ExecCode(item, TRUE, nullptr) ? EnterOrAdvance(item, item, walkBound, next) : Advance(item, walkBound, next);
      break;
    case itype::LoopStmt: ok = EnterOrAdvance(item, item, walkBound, next); break;
    case itype::JumpStmt: ok = Select(item, next); break;
    // A Default reached in sequence is the fall-through of the Case before
    // it: its statements run, as a following Case's do.
    case itype::JumpCase:
    case itype::JumpDefault: ok = EnterOrAdvance(item, item, walkBound, next); break;
    default: ok = Advance(item, walkBound, next); break;
  }
  if (ok && markNext) ItemSetOneShotBreak(*next, TRUE);
  return ok;
}

namespace {

BOOL Walk(HITEM first, HITEM stop, HITEM bound) {
  CheckStack();
  HITEM savedBound = walkBound;
  walkBound = bound;
  BOOL returned = FALSE;
  HITEM item = first;
  // The bound is restored on every way out, a throw included.
  struct Restore {
    HITEM v;
    ~Restore() { walkBound = v; }
  } restore{savedBound};
  while (item && !RunState.halted && !RunWalk.statementsHeld) {
    WORD t = ItemGetType(item);
    if (!RunIsStatementType(t) && !IsCaseOrDefault(t)) break;
    if (stop && item == stop) break;
    if (animate.animateOn && animate.showItem && !RunWalk.debuggerWindow && animate.animateOn()) animate.showItem(item);
    HITEM next = 0;
    if (!RunStatement(&returned, item, &next)) break;
    item = next;
  }
  return returned;
}

}  // namespace

BOOL RunStatements(HITEM first, HITEM stop) { return Walk(first, stop, 0); }

BOOL RunActions(HITEM item) {
  HITEM first = ItemFirstRealChild(item);
  return first ? Walk(first, 0, item) : FALSE;
}

BOOL RunChildStatements(HITEM item) {
  HITEM first = ItemFirstRealChild(item);
  return first ? Walk(first, ItemNextRealSibling(item), item) : FALSE;
}
