/*
 * Builds the entries of a flat statement walk on demand. RunFlatStart makes an unresolved target
 * for the first item, and RunFlatResolve looks a target's item up in the walk's index, calling
 * Make on a miss. Make computes where the walk can go from the statement but leaves those targets
 * unresolved, so building one entry never builds the next, and a loop back finds the entry already
 * indexed. The walk's bound must be set before the first entry is made, since successors are
 * computed against it.
 */
#include "engine/flat_walk.h"

#include "engine/statement_links.h"
#include "engine/statements.h"
#include "model/type_info.h"

namespace {

// A failed step and a step to item 0 both give the default target, kFlatEnd. Otherwise the item
// waits under kFlatUnresolved until RunFlatResolve replaces the index.
FlatTarget To(BOOL ok, HITEM item) {
  FlatTarget t;
  if (ok && item) {
    t.index = kFlatUnresolved;
    t.item = item;
  }
  return t;
}

FlatTarget Advance(const RunItemRecord* x, HITEM bound) {
  HITEM next = 0;
  BOOL ok = RunAdvance(x, bound, &next);
  return To(ok, next);
}

FlatTarget Enter(const RunItemRecord* x, const RunItemRecord* owner, HITEM bound) {
  HITEM next = 0;
  BOOL ok = RunEnterOrAdvance(x, owner, bound, &next);
  return To(ok, next);
}

void BuildIf(FlatWalk* w, FlatStmt& s) {
  RunItemRecord* r = s.r;
  s.body = Enter(r, r, w->bound);
  s.armBegin = static_cast<int>(w->arms.size());
  RunItemRecord* e = RunItemRecordOf(r->next);
  // Else If and Else are later siblings of the If, so the chain ends at the first sibling of
  // another type.
  while (e && e->type == itype::ElseIfStmt) {
    w->arms.push_back(FlatArm{e, 0, Enter(e, r, w->bound)});
    e = RunItemRecordOf(e->next);
  }
  s.armCount = static_cast<int>(w->arms.size()) - s.armBegin;
  s.other = e && e->type == itype::ElseStmt ? Enter(e, r, w->bound) : Advance(r, w->bound);
}

// A Case arm leads to the Case item itself, whose own FW_ENTER entry goes into the body; the
// Default is entered directly from here.
void BuildSelect(FlatWalk* w, FlatStmt& s) {
  RunItemRecord* r = s.r;
  s.armBegin = static_cast<int>(w->arms.size());
  const RunItemRecord* def = nullptr;
  for (HITEM c = r->firstChild; c;) {
    RunItemRecord* cr = RunItemRecordOf(c);
    if (cr->type == itype::JumpDefault) def = cr;  // the last one counts
    else if (cr->type == itype::JumpCase) w->arms.push_back(FlatArm{cr, cr->value, To(TRUE, c)});
    c = cr->next;
  }
  s.armCount = static_cast<int>(w->arms.size()) - s.armBegin;
  s.other = def ? Enter(def, r, w->bound) : Advance(r, w->bound);
}

int Make(FlatWalk* w, RunItemRecord* r) {
  FlatStmt s;
  s.r = r;
  const HITEM bound = w->bound;
  switch (r->type) {
    case itype::FunctionCall:
    case itype::SetStmt:
      s.kind = FW_EXEC;
      s.next = Advance(r, bound);
      break;
    case itype::ReturnStmt: s.kind = FW_RETURN; break;
    case itype::IfStmt: s.kind = FW_IF; break;
    case itype::WhileStmt:
      s.kind = FW_WHILE;
      s.body = Enter(r, r, bound);
      s.next = Advance(r, bound);
      break;
    case itype::LoopStmt:
    case itype::JumpCase:
    case itype::JumpDefault:
      s.kind = FW_ENTER;
      s.body = Enter(r, r, bound);
      break;
    case itype::JumpStmt: s.kind = FW_SELECT; break;
    case itype::BreakStmt:
      // The value of a Break names the item it leaves; it is followed only after the check has
      // accepted it.
      if (RunBreakTargetSound(r, bound)) {
        s.kind = FW_BREAK;
        s.next = Advance(RunItemRecordOf(static_cast<HITEM>(r->value)), bound);
      } else {
        s.kind = FW_BAD_BREAK;
      }
      break;
    default:
      s.kind = FW_ADVANCE;
      s.next = Advance(r, bound);
      break;
  }
  w->stmts.push_back(s);
  FlatStmt& made = w->stmts.back();
  if (made.kind == FW_IF) BuildIf(w, made);
  else if (made.kind == FW_SELECT) BuildSelect(w, made);
  return static_cast<int>(w->stmts.size()) - 1;
}

}  // namespace

int RunFlatResolve(FlatWalk* w, FlatTarget* t) {
  if (t->index != kFlatUnresolved) return t->index;
  auto found = w->indexOf.find(t->item);
  if (found != w->indexOf.end()) return t->index = found->second;
  RunItemRecord* r = RunItemRecordOf(t->item);
  int index = r && RunIsWalkType(r->type) ? Make(w, r) : kFlatEnd;
  // Items the walk does not run are indexed too, as kFlatEnd, so they are examined once.
  w->indexOf.emplace(t->item, index);
  return t->index = index;
}

FlatTarget RunFlatStart(FlatWalk* w, HITEM first) {
  FlatTarget t = To(TRUE, first);
  RunFlatResolve(w, &t);
  return t;
}
