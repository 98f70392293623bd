// The expression checker: types a parse tree in place, bottom-up. Each node
// gets its value kind and result slot, operators their typed node code,
// names their access node or folded constant; truth values are converted
// where a Boolean is wanted. Errors are reported at the node and thrown.
#pragma once

#include "model/item.h"

// Checks the tree at *node and stores back the node that replaces it.
void CmpCheckExpr(WORD* node, BYTE expected, BOOL wantBoolean);
WORD CmpCheckBoolean(WORD node);
// Checks the parsed tree in the compile buffer and rewrites its header's
// root; the root's value kind.
BYTE CmpCheckTree(BOOL wantBoolean);

// The value kind a Return value must have (the enclosing function's return
// type; Number outside functions). Set by the compile driver.
extern BYTE cmpReturnKind;

// The value of a user constant, once the driver has evaluated it.
void CmpSetConstantValue(HITEM item, const BYTE* bytes, BYTE size);
// Forgets every evaluated value, and the size records on the constants.
void CmpClearConstantValues();
