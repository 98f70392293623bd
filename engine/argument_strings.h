// The text of a string argument as an external function sees it: a copy
// in a block of its own, with spare zeroed room behind it, so that a callee
// that writes more than the string holds writes into the copy and never
// into the string heap. The copy goes back into the handle after the call
// (receive strings) and is freed then.
#pragma once

#include "model/string_handles.h"
#include "platform/kernel/wintypes.h"

// Spare bytes behind the text: a callee that fills them to the end is
// taken to have run past its buffer.
constexpr DWORD kStringGuardBytes = 4096;

// A copy of the handle's `room` bytes (its text, zero-filled to room),
// keyed by the frame slot that holds the handle. Answers its far address,
// 0 when no memory is left.
FARADDR RunStringBufferMake(const BYTE* slot, HSTRING h, DWORD room);
// The copy keyed by the slot, or null; with `room` its size without the
// guard. `overrun` tells that the callee reached the copy's last byte.
char* RunStringBufferFind(const BYTE* slot, DWORD* room, bool* overrun);
void RunStringBufferFree(const BYTE* slot);
// A built-in is the system's own code and never writes into the text of a
// by-value argument: a string whose bytes lie in a global block of their
// own (the long ones) is lent to it as it stands, locked until the call
// ends, instead of copied. 0 when the string's bytes are not such a block
// (the caller then makes the copy).
FARADDR RunStringBufferLend(const BYTE* slot, HSTRING h);
// Whether the string arguments being converted go to a built-in; a call
// sets it around the evaluation of its own arguments.
bool RunArgumentsForBuiltin();
class RunArgumentsFor {
 public:
  explicit RunArgumentsFor(bool builtin);
  ~RunArgumentsFor();
  RunArgumentsFor(const RunArgumentsFor&) = delete;
  RunArgumentsFor& operator=(const RunArgumentsFor&) = delete;

 private:
  bool saved_;
};
// The number of copies alive, and freeing back to such a count: a call
// frees what its arguments made, also when it is left by a throw.
size_t RunStringBufferMark();
void RunStringBufferFreeTo(size_t mark);
