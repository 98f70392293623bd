// The dispatch table of the built-in functions, by built-in number
// (1..617 as the language tables number them; 227-240 stay empty), and
// the second table of numbers from 1001, which holds the test function.
// The built-in library fills the first table at start-up.
#pragma once

#include <cstdint>

#include "model/item.h"
#include "platform/kernel/wintypes.h"

constexpr WORD kBuiltinLast = 617;
constexpr WORD kUserFunctionTest = 1001;
constexpr UINT kMsgUserFunctionTest = 3000;  // "User Function test invoked."

// Sets the implementation of a number (null clears it); numbers outside
// 1..617, the empty range 227-240 and the engine's own 260 (ArrGetElement)
// and 261 (ArrPutElement) are refused.
BOOL RunSetBuiltin(WORD number, FARPROC proc);
// A built-in's form for whole Numbers of at most 15 digits: FALSE when it
// cannot answer them exactly as the built-in would (the built-in is called
// then). Set after the built-in's own implementation; setting that again
// drops it.
using RunWholeBuiltin = bool (*)(const int64_t* args, int count, int64_t* out);
BOOL RunSetWholeBuiltin(WORD number, RunWholeBuiltin proc);
RunWholeBuiltin RunGetWholeBuiltin(WORD number);
// Empties the table.
void RunClearBuiltins();

// Library item 0: the built-in of that number; otherwise the function of
// that ordinal in the module held by the library item. Null when none.
FARPROC RunGetFunctionAddress(HITEM library, WORD number);

// Built-in 1001: shows box 3000 with OK and answers TRUE.
BOOL RunUserFunctionTest();
