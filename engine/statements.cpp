/*
 * Runs the statements below an outline item and evaluates the code of single items. RunActions and
 * RunChildStatements lead into Walk, which uses compiled or flat statements when the list has an
 * owner and no stop item, and otherwise goes from item to item through Statement. The walks over
 * items and over flat statements end on RunState.halted or RunWalk.statementsHeld, and walkBound
 * holds the item that a walk may not climb past. Item records hold only within a RunRecordScope,
 * so work that starts from an item opens one.
 */
#include "engine/statements.h"

#include <pthread.h>

#include <cstring>

#include "engine/upper_routines.h"
#include "model/catch_frame.h"
#include "engine/engine.h"
#include "engine/evaluator.h"
#include "engine/fatal_error.h"
#include "engine/compiled_actions.h"
#include "engine/flat_walk.h"
#include "model/run_state.h"
#include "engine/statement_cache.h"
#include "engine/statement_links.h"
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
  // Each thread has its own stack, hence one value per thread. It stays null when the attributes
  // cannot be read, and the callers then do without the check.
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

}  // namespace

// Deep recursion through calls and messages ends the run before the
// machine stack does.
void RunCheckStack() {
  // Once a stop is requested nothing more is raised here, so the run can wind down on the little
  // stack that is left.
  if (RunState.stopRequested) return;
  char here = 0;
  const char* limit = StackLimit();
  if (!limit || static_cast<DWORD>(&here - limit) >= kRunLowStackBytes) return;
  // The stop is requested before the box, because a message box handles messages that can bring
  // further calls here. Without a catch frame nothing is thrown and the stop request alone has to
  // end the run.
  RunBuiltins().requestStop();
  ErrMessageBox(0, kErrStackLow, MB_OK | MB_ICONEXCLAMATION);
  if (RunInCatchFrame()) RunThrow(kErrStackLow);
}

const char* RunStackFloor() {
  const char* limit = StackLimit();
  return limit ? limit + kRunLowStackBytes : reinterpret_cast<const char*>(1);
}

namespace {

void CheckStack() { RunCheckStack(); }

WORD TypeOf(HITEM item) { return item ? ItemGetType(item) : 0; }
bool IsCaseOrDefault(WORD t) { return t == itype::JumpCase || t == itype::JumpDefault; }
bool IsLoop(WORD t) { return t == itype::LoopStmt || t == itype::WhileStmt; }

BOOL Advance(const RunItemRecord* x, HITEM bound, HITEM* next) { return RunAdvance(x, bound, next); }
BOOL EnterOrAdvance(const RunItemRecord* x, const RunItemRecord* owner, HITEM bound, HITEM* next) {
  return RunEnterOrAdvance(x, owner, bound, next);
}

// Code blocks run from the item's record, a copy taken from the outline:
// their statements may allocate in the item's segment and move it.
BOOL ExecCode(RunItemRecord* r, BOOL wantTruth, BYTE* value) {
  RunLoadItemCode(r);
  const BYTE* block = r->code.data();
  BOOL result = RunExecKeptCode(block, r->codeLength, wantTruth, &r->check, &r->flat);
  if (value) std::memcpy(value, RunRootValue(block), 13);
  return result;
}

}  // namespace

BOOL RunExecRecordCode(RunItemRecord* r, BOOL wantTruth, BYTE* value) { return ExecCode(r, wantTruth, value); }

namespace {

BOOL ExecItemCode(HITEM item, BOOL wantTruth, BYTE* value) {
  RunRecordScope scope;
  return ExecCode(RunItemRecordOf(item), wantTruth, value);
}

HITEM walkBound = 0;  // the bound of the innermost walk

BOOL Select(RunItemRecord* r, HITEM* next) {
  BYTE v[13];
  ExecCode(r, FALSE, v);
  int32_t value = 0;
  BOOL known = Tools().toLong(reinterpret_cast<const NUMBER*>(v), &value) == NUM_OK;
  const RunItemRecord* def = nullptr;
  // All Cases are tried before the Default, wherever it stands, and the first equal one wins. With
  // Cases 1 and 2, the value 3 takes the Default, as does a value that does not convert to a long.
  // A chosen Case enters its body on its own turn.
  for (HITEM c = r->firstChild; c;) {
    const RunItemRecord* cr = RunItemRecordOf(c);
    if (cr->type == itype::JumpDefault) def = cr;
    else if (cr->type == itype::JumpCase && known && cr->value == value) {
      *next = c;
      return TRUE;
    }
    c = cr->next;
  }
  // The Default is entered here without a turn of its own; when it is empty the walk goes on after
  // the Select Case.
  if (def) return EnterOrAdvance(def, r, walkBound, next);
  return Advance(r, walkBound, next);
}

BOOL If(RunItemRecord* r, HITEM* next) {
  if (ExecCode(r, TRUE, nullptr)) return EnterOrAdvance(r, r, walkBound, next);
  RunItemRecord* s = RunItemRecordOf(r->next);
  // Else If and Else are siblings that follow the If. Conditions run in order until one is true,
  // so later ones are not evaluated. An empty arm goes on from r, the If, not from the arm.
  while (s && s->type == itype::ElseIfStmt) {
    if (ExecCode(s, TRUE, nullptr)) return EnterOrAdvance(s, r, walkBound, next);
    s = RunItemRecordOf(s->next);
  }
  if (s && s->type == itype::ElseStmt) return EnterOrAdvance(s, r, walkBound, next);
  return Advance(r, walkBound, next);
}

// The Break's target is the loop or Select Case it leaves; one that does
// not enclose the Break (a damaged file) ends the run.
BOOL Break(const RunItemRecord* r, HITEM* next) {
  if (!RunBreakTargetSound(r, walkBound)) {
    RunFatalError(kErrDamagedCode, TRUE);
    return FALSE;
  }
  // Starting from the target's record means its next sibling is tried first, so the loop being
  // left is not entered again. A loop further out is, when the target was its last statement.
  return Advance(RunItemRecordOf(static_cast<HITEM>(r->value)), walkBound, next);
}

}  // namespace

BOOL RunAdvance(const RunItemRecord* x, HITEM bound, HITEM* next) {
  for (;;) {
    if (x->next) {
      *next = x->next;
      return TRUE;
    }
    // Climbing to bound, or running out of parents, ends the walk. Otherwise the last statement of
    // an If that ends a While climbs to the If, finds no next sibling, then climbs to the While
    // and returns that, so its condition is tested again.
    if (!x->parent || x->parent == bound) return FALSE;
    x = RunItemRecordOf(x->parent);
    WORD t = x->type;
    if (!RunIsWalkType(t)) return FALSE;
    if (IsLoop(t)) {
      *next = x->item;
      return TRUE;
    }
    if (IsCaseOrDefault(t)) {
      // Falls through into the following Case or Default; after the last
      // one, on after the Select Case.
      if (x->next) {
        *next = x->next;
        return TRUE;
      }
      if (!x->parent || x->parent == bound) return FALSE;
      x = RunItemRecordOf(x->parent);
    }
  }
}

BOOL RunEnterOrAdvance(const RunItemRecord* x, const RunItemRecord* owner, HITEM bound, HITEM* next) {
  if (x->firstChild) {
    *next = x->firstChild;
    return TRUE;
  }
  return RunAdvance(owner, bound, next);
}

BOOL RunBreakTargetSound(const RunItemRecord* r, HITEM bound) {
  HITEM item = r->item;
  HITEM target = static_cast<HITEM>(r->value);
  WORD t = TypeOf(target);
  return target && (IsLoop(t) || t == itype::JumpStmt) && ItemIsAncestorOf(target, item) &&
         (!bound || ItemIsAncestorOf(bound, target));
}

BOOL RunIsWalkType(WORD t) { return RunIsStatementType(t) || IsCaseOrDefault(t); }

void RunSetAnimateHooks(const RunAnimateHooks& hooks) { animate = hooks; }


BOOL RunExecItemCode(HITEM item, BOOL wantTruth) { return ExecItemCode(item, wantTruth, nullptr); }

BOOL RunEvalSelectValue(HITEM item, BYTE out[13]) {
  ExecItemCode(item, FALSE, out);
  return TRUE;
}

BOOL RunEvalCondition(HITEM item, BOOL def) {
  if (!item || !ItemGetInt(item)) return def;
  BOOL r = def;
  if (RunGuarded([&] { r = ExecItemCode(item, TRUE, nullptr); })) return def;
  return r;
}

namespace {

// What runs before every statement: the current statement, the
// debugger's tests and the yield pump. TRUE when the statement chosen next
// gets the step-over mark.
BOOL BeforeStatement(HITEM item) {
  RunState.currentStatement = item;
  BOOL markNext = FALSE;
  if (!RunState.executeOnly) {
    if ((RunWalk.singleStep && !RunWalk.debuggerWindow) || ItemHasAnyBreak(item)) {
      ItemSetOneShotBreak(item, FALSE);
      DbgStop(RunRegs.hWndForm);
    }
    // Tested after DbgStop, so a step over asked for during that stop takes effect at once: the
    // request is used up here and the next statement chosen gets the one-shot mark.
    if (RunWalk.stepOver) {
      RunWalk.stepOver = FALSE;
      markNext = TRUE;
    }
  }
  if (RunBuiltins().yieldQueryState()) RunBuiltins().yieldMessages();
  return markNext;
}

BOOL Statement(BOOL* returned, RunItemRecord* r, HITEM* next) {
  *returned = FALSE;
  BOOL markNext = BeforeStatement(r->item);
  BOOL ok = FALSE;
  switch (r->type) {
    case itype::BreakStmt: ok = Break(r, next); break;
    case itype::FunctionCall:
    case itype::SetStmt:
      ExecCode(r, FALSE, nullptr);
      ok = Advance(r, walkBound, next);
      break;
    case itype::ReturnStmt:
      // A Return without a value has no code.
      RunLoadItemCode(r);
      if (r->hasCode) ExecCode(r, FALSE, nullptr);
      *returned = TRUE;
      return FALSE;
    case itype::IfStmt: ok = If(r, next); break;
    case itype::WhileStmt:
      // An empty While body goes on to the next statement even when the condition is true, so the
      // condition is tested once rather than forever.
      ok = ExecCode(r, TRUE, nullptr) ? EnterOrAdvance(r, r, walkBound, next) : Advance(r, walkBound, next);
      break;
    case itype::LoopStmt: ok = EnterOrAdvance(r, r, walkBound, next); break;
    case itype::JumpStmt: ok = Select(r, next); break;
    // A Default reached in sequence is the fall-through of the Case before
    // it: its statements run, as a following Case's do.
    case itype::JumpCase:
    case itype::JumpDefault: ok = EnterOrAdvance(r, r, walkBound, next); break;
    // An Else If or Else reached from the If before it comes here and is passed over, since If has
    // already chosen among the arms.
    default: ok = Advance(r, walkBound, next); break;
  }
  if (ok && markNext) ItemSetOneShotBreak(*next, TRUE);
  return ok;
}

}  // namespace

bool RunAnimating() {
  return animate.animateOn && animate.showItem && !RunWalk.debuggerWindow && animate.animateOn();
}

FlatWalk* RunFlatWalkOf(RunItemRecord* owner) {
  if (!owner->walk) {
    owner->walk = std::make_shared<FlatWalk>();
    owner->walk->bound = owner->item;
    owner->walkStart = RunFlatStart(owner->walk.get(), owner->firstChild);
  }
  return owner->walk.get();
}

// The walk of an action list in its flat form: the same statements, hooks
// and choices as the walk over items, each next statement found once.
BOOL RunFlatWalkFrom(RunItemRecord* owner, int i) {
  FlatWalk* w = RunFlatWalkOf(owner);
  BOOL returned = FALSE;
  while (i >= 0 && !RunState.halted && !RunWalk.statementsHeld) {
    FlatStmt& s = w->stmts[i];
    RunItemRecord* r = s.r;
    if (RunAnimating()) animate.showItem(r->item);
    BOOL markNext = BeforeStatement(r->item);
    FlatTarget* to = nullptr;
    switch (s.kind) {
      case FW_EXEC:
        ExecCode(r, FALSE, nullptr);
        to = &s.next;
        break;
      case FW_RETURN:
        RunLoadItemCode(r);
        if (r->hasCode) ExecCode(r, FALSE, nullptr);
        return TRUE;
      case FW_IF:
        if (ExecCode(r, TRUE, nullptr)) {
          to = &s.body;
          break;
        }
        // The arms of one statement lie together in w->arms: with armBegin 4 and armCount 2,
        // entries 4 and 5 are tried in that order. The condition of entry 5 does not run when that
        // of 4 is true.
        for (int k = 0; k < s.armCount && !to; ++k) {
          FlatArm& arm = w->arms[s.armBegin + k];
          if (ExecCode(arm.r, TRUE, nullptr)) to = &arm.to;
        }
        if (!to) to = &s.other;
        break;
      case FW_WHILE: to = ExecCode(r, TRUE, nullptr) ? &s.body : &s.next; break;
      case FW_ENTER: to = &s.body; break;
      case FW_SELECT: {
        BYTE v[13];
        ExecCode(r, FALSE, v);
        int32_t value = 0;
        BOOL known = Tools().toLong(reinterpret_cast<const NUMBER*>(v), &value) == NUM_OK;
        for (int k = 0; k < s.armCount && known && !to; ++k) {
          FlatArm& arm = w->arms[s.armBegin + k];
          if (arm.value == value) to = &arm.to;
        }
        if (!to) to = &s.other;
        break;
      }
      case FW_BAD_BREAK: RunFatalError(kErrDamagedCode, TRUE); return returned;
      default: to = &s.next; break;
    }
    if (!to->item) break;
    if (markNext) ItemSetOneShotBreak(to->item, TRUE);
    // A target not yet resolved is resolved when the walk gets to it, and an index below 0 ends
    // the loop at its test.
    i = to->index != kFlatUnresolved ? to->index : RunFlatResolve(w, to);
  }
  return returned;
}

namespace {

bool Animating() { return RunAnimating(); }

BOOL Walk(HITEM first, HITEM stop, HITEM bound) {
  CheckStack();
  RunRecordScope scope;
  HITEM savedBound = walkBound;
  walkBound = bound;
  BOOL returned = FALSE;
  HITEM item = first;
  // The bound is restored on every way out, a throw included.
  struct Restore {
    HITEM v;
    ~Restore() { walkBound = v; }
  } restore{savedBound};
  // The flat form starts at the owner's first child and knows no stop item. This fits because the
  // callers that give a bound pass exactly that child as first.
  if (!stop && bound) {
    RunItemRecord* owner = RunItemRecordOf(bound);
    RunFlatWalkOf(owner);
    BOOL returned = FALSE;
    if (RunCompiledActions(owner, &returned)) return returned;
    return RunFlatWalkFrom(owner, owner->walkStart.index);
  }
  while (item && !RunState.halted && !RunWalk.statementsHeld) {
    RunItemRecord* r = RunItemRecordOf(item);
    WORD t = r->type;
    if (!RunIsStatementType(t) && !IsCaseOrDefault(t)) break;
    if (stop && item == stop) break;
    if (Animating()) animate.showItem(item);
    HITEM next = 0;
    if (!Statement(&returned, r, &next)) break;
    item = next;
  }
  return returned;
}

}  // namespace

BOOL RunStatement(BOOL* returned, HITEM item, HITEM* next) {
  RunRecordScope scope;
  return Statement(returned, RunItemRecordOf(item), next);
}

BOOL RunStatements(HITEM first, HITEM stop) { return Walk(first, stop, 0); }

BOOL RunActions(HITEM item) {
  RunRecordScope scope;
  const RunItemRecord* r = RunItemRecordOf(item);
  // TRUE only when a Return ended the list; item 0 and an item without children give FALSE. The
  // scope opened here keeps r valid into Walk.
  return r && r->firstChild ? Walk(r->firstChild, 0, item) : FALSE;
}

BOOL RunChildStatements(HITEM item) {
  RunRecordScope scope;
  const RunItemRecord* r = RunItemRecordOf(item);
  // The item's next sibling serves as stop, which takes the walk over items. For the last sibling
  // that is 0, so the same call then runs in the compiled or flat form.
  return r && r->firstChild ? Walk(r->firstChild, r->next, item) : FALSE;
}
