// The reference checker: names, qualified and window-qualified references,
// table columns, array elements, members of user-defined variables and Set
// assignments become access nodes (a node code, the operands its
// addressing mode needs).
#pragma once

#include "compiler/symbol_table.h"

// Resolves a name node once: its qualifiers first, then the lookup; 3111,
// or 3112 for the name of a call (ownerCall given).
void CmpResolveName(WORD node, WORD ownerCall);
// The access node of a checked reference (a folded constant for a
// constant) and the write node of a Set assignment.
WORD CmpBuildReference(WORD node, BYTE expected);
WORD CmpBuildAccessNode(WORD node, BYTE expected, WORD value);
WORD CmpCheckArrayElement(WORD node, WORD value);
WORD CmpCheckObjectArrayMember(WORD node, WORD value);
// The offsets of a chain of members of user-defined variables summed from
// the member down (a member a base declares at that base's offset in its
// holder's class); end gets the first node that is no member (the
// variable, or an element of an array of objects).
WORD CmpMemberChainOffset(WORD node, WORD* end);
WORD CmpCheckAssignment(WORD setNode);

// The window of a symbol that lives in another window than the statement's
// (w: the checked handle qualifier, or 0).
WORD CmpWindowExpression(const struct RefContext& context, WORD w, WORD node);
// The handle qualifier checked as a window handle, checked at run time as
// well when the design options ask for it.
WORD CmpCheckedHandle(WORD w, const struct RefContext& context);

// TRUE while an expression is compiled inside the running application
// (SQL bind expressions).
extern BOOL cmpCompilingAtRunTime;

// The symbol part of a name node.
void CmpSetNodeSymbol(WORD node, const SymbolInfo& symbol);
SymbolInfo CmpNodeSymbol(WORD node);
// An array declaration's bounds and element size (isArray FALSE for a
// plain variable); FALSE after 3193 at the declaration item.
BOOL CmpArrayBounds(HITEM item, WORD* elementSize, BOOL* isArray, LONG* lower, LONG* upper);

// Bind and INTO placeholders ("__I..", "__B..") of SQL and report texts:
// their offset and value kind, set before the text's expressions compile.
void CmpPresetPlaceholder(LPCSTR name, WORD offset, BYTE valueKind);
void CmpClearPlaceholders();
