// The calling contract of the built-ins and their registration table, keyed
// by built-in number, from which the engine's dispatch table is built.
//
// What each signature type passes (the engine converts before and after):
//   Boolean  BOOL (nonzero TRUE; results 0 or 1)    Long/Int/Word  LONG
//   Number   const BYTE* to the 13-byte value        String   LPCSTR, the caller's
//   HString  HSTRING with one reference for the callee (released or handed on)
//   Window   HWND      Template  HITEM
//   &Long LONG*   &Boolean BOOL*   &Number/&DateTime BYTE* to 13 bytes
//   &String HSTRING* (the slot; the callee may replace the handle)  &Window HWND*
//   SqlHandle WORD   &SqlHandle WORD*   String[] Number[] LONG, the array's id
// A Number or Date/Time result is written into a 13-byte buffer passed as a
// hidden last argument; the built-in answers its address. The four window
// creation built-ins take their trailing window parameters as one pointer.
#pragma once

#include "engine/builtin_family.h"
#include "platform/kernel/wintypes.h"


// The entries in ascending number order, ended by one with number 0.
const LibBuiltin* LibBuiltinTable();
// The implementation of a number, null when none is built yet.
LIBPROC LibFindBuiltin(WORD number);
// Adds the entries of a family built above the registry (the data access
// layer's Sql built-ins), in the same form; installed at start-up.
void LibInstallBuiltins(const LibBuiltin* family);

// Fills the engine's dispatch table from the registration table (start-up).
void LibInstallDispatchTable();

// Calls the built-in of a number with the forms above; the signature is the
// implementation's own. Answers R{} when the number has no implementation.
template <class R, class... Args>
R LibCallBuiltin(WORD number, Args... args) {
  LIBPROC proc = LibFindBuiltin(number);
  if (!proc) return R{};
  return reinterpret_cast<R (*)(Args...)>(proc)(args...);
}
