// The flat form of a checked code block: its nodes in evaluation order as
// pre-decoded operations, run by one loop. Whole Numbers stay in a fast
// form (a 64-bit value) between operations of the block and are written in
// the 13-byte form wherever a handler, a call, a variable or the block's
// root value shows them; a node the flat form does not handle runs with its
// whole subtree through the tree walk.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kernel/wintypes.h"

enum FlatKind : BYTE {
  FK_TREE,     // the node and its subtree through the tree walk
  FK_CONST,    // a constant leaf
  FK_GETNUM,   // GETVNUM of a register-based variable
  FK_PUTNUM,   // PUTVNUM of one
  FK_PLUS,
  FK_SUBTRACT,
  FK_TIMES,
  FK_COMPARE,  // LESSN .. NOTEQN
  FK_RETNUM,   // PUTRETURNNUM
  FK_INTFUN,   // a call whose arguments the flat form evaluates
  FK_BUILTIN,  // a built-in of Numbers (EXTFUN)
  FK_TAG13,    // CNVNUMNUMBER: a Number argument with its tag
  FK_BACK13,   // CNVNUMBERNUM: a Number result
  FK_ARRAY,    // GETARRAYNUM, PUTARRAYNUM: the id a handle variable (mode, offset) or constant (value)
};

constexpr int kFlatMaxOps = 96;
constexpr int kFlatMaxBuiltinArgs = 11;

struct FlatOp {
  BYTE kind = 0;
  BYTE opcode = 0;
  BYTE mode = 0;      // addressing mode of a variable
  BYTE fastConst = 0; // a constant that reads as a whole Number
  WORD a = 0, b = 0;  // operand operations
  WORD offset = 0;    // a variable's offset in its block
  WORD argBegin = 0, argCount = 0;  // a call's argument operations in FlatExpr::args
  const BYTE* node = nullptr;
  int64_t value = 0;  // a fast constant's value
};

struct FlatExpr {
  std::vector<FlatOp> ops;   // in evaluation order; the root last
  std::vector<WORD> args;    // argument operations of calls
  bool fastAny = false;      // at least one operation is not the tree walk
  bool clearFrame = false;   // handlers run that find their temporaries cleared
  DWORD span[16] = {};       // bytes of each addressing mode's block that variables reach
};

// What a record keeps: tried once, null when the block has no flat form.
struct FlatExprSlot {
  bool tried = false;
  std::unique_ptr<FlatExpr> expr;
};

// The flat form of a block that the check found sound (made on first use);
// null when nothing of it would run faster than the tree walk.
const FlatExpr* RunFlatExprOf(FlatExprSlot* slot, const BYTE* block);
// Runs the block's operations in the current frame (the registers set as
// for RunEvalNode of its root); the root's value is in the frame after.
// Answers the root's truth when its value was a whole Number, else -1.
int RunFlatEval(const FlatExpr& expr);
