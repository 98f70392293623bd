// Entering the scopes of an item of the outline: the scope items that
// enclose it, pushed outermost first, and the items a statement is
// compiled in (its object, form, MDI window and class).
#pragma once

#include "model/item.h"

struct CmpItemContext {
  HITEM statement = 0;  // the item being compiled
  HITEM object = 0;     // nearest design object or functional-class object, the item included
  HITEM form = 0;       // nearest form, table, child table, dialog or query table
  HITEM mdi = 0;        // nearest MDI window
  HITEM cls = 0;        // the outermost scope when it is a class definition
};
extern CmpItemContext cmpContext;

// With Use40ScopeRules No an object made from a class is a scope of its
// own, through which its class's symbols are found. Read once a compile.
extern BOOL cmpObjectsAreScopes;

// Resets the scopes, pushes the scope items that enclose the item and sets
// cmpContext. More than 19 enclosing scopes throw 3019 at the item.
void CmpEnterItemScope(HITEM item);
// Enters the item's scopes and looks the name up from there.
BOOL CmpLookupAtCurrentItem(LPCSTR name, struct SymbolInfo* out);
