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

// A copy of the handle's `room` bytes (its text, zero-filled to room) with
// `guard` zeroed bytes behind, keyed by the frame slot that holds the
// handle. Answers its far address, 0 when no memory is left.
FARADDR RunStringBufferMake(const BYTE* slot, HSTRING h, DWORD room, DWORD guard = kStringGuardBytes);
// The copy keyed by the slot, or null; with `room` its size without the
// guard. `overrun` tells that the callee reached the copy's last byte.
char* RunStringBufferFind(const BYTE* slot, DWORD* room, bool* overrun);
void RunStringBufferFree(const BYTE* slot);
// A built-in is the system's own code and never writes into the text of a
// by-value argument: the string is lent to it as it stands, locked until
// the call ends (a locked block never moves), instead of copied. 0 when
// its bytes cannot be lent (no terminator where its length ends, or no
// far address, as for the empty string): the caller then makes the copy.
FARADDR RunStringBufferLend(const BYTE* slot, HSTRING h);
// What the running built-in may learn of a by-value String argument from
// the address of its text, when that text was lent: its handle, the bytes
// before the terminator its length places, and the bytes before its first
// zero (kHstrUnknownText when not known yet). FALSE for any other text.
BOOL RunLentText(const char* text, HSTRING* h, DWORD* bytes, DWORD* known);
// Records the bytes before the first zero that the callee counted in the
// lent text at `text` (a long string keeps the count until written).
void RunKeepLentKnown(const char* text, DWORD known);
// Ends the lending of the strings lent since `mark` once the callee has
// returned, before by-reference results are written back: a string both
// lent and written back must not be locked then.
void RunStringBufferEndLends(size_t mark);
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
