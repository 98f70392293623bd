// The flat form of an action list: each statement reached from the list's
// first item, with the statements that follow it in each way resolved to
// entries once, so the walk does not climb the item tree again. Entries are
// made as the walk first reaches them; the tree does not change while one
// set of item records lasts, so an entry holds as long as they do.
#pragma once

#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/flat_target.h"
#include "engine/statement_cache.h"


enum FlatStmtKind : BYTE {
  FW_EXEC,     // Set, Call: the code, then on
  FW_RETURN,
  FW_IF,
  FW_WHILE,
  FW_ENTER,    // Loop, Case, Default: into the body
  FW_SELECT,
  FW_BREAK,
  FW_BAD_BREAK,  // a Break whose target does not enclose it
  FW_ADVANCE,  // Else If, Else, When and the rest reached in sequence
};

struct FlatArm {
  RunItemRecord* r;  // an Else If (its condition) or a Case
  LONG value;        // a Case's constant
  FlatTarget to;
};

struct FlatStmt {
  RunItemRecord* r = nullptr;
  BYTE kind = FW_ADVANCE;
  FlatTarget next;   // after the statement (a Break: after what it leaves)
  FlatTarget body;   // into the body, or on when it is empty
  FlatTarget other;  // If: the Else or on; Select: the Default or on
  int armBegin = 0, armCount = 0;
};

struct FlatWalk {
  std::deque<FlatStmt> stmts;  // entries never move
  std::deque<FlatArm> arms;  // never move either
  std::unordered_map<HITEM, int> indexOf;
  HITEM bound = 0;
};

// The entry a target leads to, made on first use (kFlatEnd when the item
// is not one the walk runs).
int RunFlatResolve(FlatWalk* w, FlatTarget* t);
// The walk of the statements under bound, starting at first.
FlatTarget RunFlatStart(FlatWalk* w, HITEM first);
// The flat form of the walk of owner's statements, made on first use.
FlatWalk* RunFlatWalkOf(RunItemRecord* owner);
// Walks owner's statements in the flat form from entry i, with every hook
// of the walk over items; TRUE when a Return ended it.
BOOL RunFlatWalkFrom(RunItemRecord* owner, int i);
