// The compile scopes: the stack of scope items (0 = the global scope)
// through which a name used in a statement is looked up, innermost first.
#pragma once

#include "compiler/symbol_table.h"

constexpr int kScopeStackEntries = 20;

void CmpResetScopes();
// A push past the 20 entries is refused with 3019 at the statement.
void CmpPushScope(HITEM item);
void CmpPopScope();
void CmpIsolateScopes();
void CmpRestoreScopes();
HITEM CmpCurrentScope();
int CmpScopeDepth();

// The scopes of a statement: the global scope, then the scope items given
// outermost first (the compile driver finds them from the outline).
void CmpEnterScopes(const HITEM* scopes, int count);
// The innermost declaration of the name; where = the scope it was found in.
BOOL CmpSearchScopeChain(LPCSTR name, SymbolInfo* out, HITEM* where);
// In the global scope alone.
BOOL CmpLookupName(LPCSTR name, SymbolInfo* out);
