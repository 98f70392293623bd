// A statement that is one call of a built-in whose arguments are plain
// variables (handles, Numbers as 32-bit integers by value or received):
// the call is made with the variables' values taken from their bytes, the
// received integers written back as the call's write-back nodes would, and
// none of the argument, write-back or result nodes walked. Anything else
// takes the tree walk.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/wintypes.h"

struct BuiltinCallForm {
  enum ArgKind : BYTE { kHandle, kLong, kReceiveLong };
  struct Arg {
    BYTE kind;
    BYTE mode;    // the variable's addressing mode (register-based)
    WORD offset;  // its offset in the mode's block
  };
  bool ok = false;
  WORD number = 0;     // the built-in
  BYTE resultBits = 0; // 16 or 32 when the root converts the result to a Number; 0: unread
  std::vector<Arg> args;
  DWORD span[16] = {};  // bytes of each mode's block that the variables reach
};

// The form of a checked block whose root is the call (or the call's result
// converted to a Number); ok is false when the block is of any other shape.
// wantTruth: the statement asks the root's truth.
BuiltinCallForm RunBuiltinCallFormOf(const BYTE* block, BOOL wantTruth);
// Runs the call in the current frame with the variables in memory: the
// root's truth (TRUE when unread), or -1 when a variable cannot be reached,
// having done nothing, so that the tree walk gives its fault.
int RunBuiltinCall(const BuiltinCallForm& f);
