// The choice of the object a class function runs on (the INTFUNSET
// opcodes) and late binding: the implementation chosen by the actual class
// of the object. A resolved late-bound call lives in the node's result for
// one evaluation; the stored code block is never written.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// The late-bound descriptor (slot 0 of INTFUNSETLATE): the 5-byte function
// reference, then the symbol number, the declared instance offsets 1 and
// 2, the result's value kind, the parameter count and kinds.
namespace latedesc {
constexpr int Symbol = 5;
constexpr int Offset1 = 7;
constexpr int Offset2 = 9;
constexpr int ResultKind = 11;
constexpr int Count = 12;
constexpr int Kinds = 13;
}  // namespace latedesc

constexpr UINT kErrLateReturnMismatch = 3127;
constexpr UINT kErrLateParamMismatch = 3169;
constexpr UINT kErrLateArgCount = 3110;

// Sets the window context and adds the offset of cls within the class of
// the window's item to instance base 1; FALSE when the item is no class
// reference or its class is not cls or derived from it.
BOOL RunBindWindowClass(HWND window, HITEM cls, BOOL asObject);

// The current window item of the run context (the object whose class a
// late-bound call asks); the run context saves and restores it.
HITEM RunCurrentWindowItem();
void RunSetCurrentWindowItem(HITEM item);
