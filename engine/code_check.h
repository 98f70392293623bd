// The check of a code block before it runs: a block comes from an
// application file, so a damaged or crafted one must give a run-time error
// and never make the evaluator read or write outside the block and its
// frame, loop, or call an empty handler.
#pragma once

#include "platform/kernel/wintypes.h"

// Nodes nest at most this deep (the evaluator recurses once per level).
constexpr int kMaxNodeNesting = 512;

// TRUE when the block of `length` bytes is sound: its header fits, every
// node reached from the root lies inside the block, has an opcode with a
// handler and a result inside the temporaries, operands of the kinds and
// counts its opcode takes, and the nodes form a tree (no more visits than a
// tree of the block's size can have). With wantTruth the root's
// value must be a Number.
BOOL RunCheckCode(const BYTE* block, DWORD length, BOOL wantTruth);

// RunCheckCode for a block that may have run before: the same bytes at the
// same place as a block found sound are sound. RunForgetCheckedCode drops
// what it remembers (the opcode table changed).
BOOL RunCheckCodeCached(const BYTE* block, DWORD length, BOOL wantTruth);
void RunForgetCheckedCode();
// Changes whenever RunForgetCheckedCode runs: a block found sound under
// one epoch is sound while it lasts. Never 0.
DWORD RunCheckEpoch();

// What the check found for a block kept unchanged, for each of the two
// ways it runs (as a value, as a truth), valid while its epoch lasts.
struct RunCheckMemo {
  DWORD epoch[2] = {0, 0};  // 0 = not checked
  bool sound[2] = {false, false};
};

// TRUE when the computed node's result is a string handle (a temporary
// that owns one reference).
BOOL RunNodeLeavesString(const BYTE* node);
