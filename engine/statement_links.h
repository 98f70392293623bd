// How the statement walk moves through the item tree, shared by the walk
// over items and its flat form.
#pragma once

#include "engine/statement_cache.h"

// The item after x: its next sibling, the loop to re-enter, or the
// statement after the enclosing structure, never above bound. FALSE when
// the walk ends.
BOOL RunAdvance(const RunItemRecord* x, HITEM bound, HITEM* next);
// The body of x, or the item after owner when the body is empty.
BOOL RunEnterOrAdvance(const RunItemRecord* x, const RunItemRecord* owner, HITEM bound, HITEM* next);
// The Break's target encloses it (and lies under bound when one is given).
BOOL RunBreakTargetSound(const RunItemRecord* r, HITEM bound);
// A statement, a Case or a Default: what the walk runs.
BOOL RunIsWalkType(WORD type);
