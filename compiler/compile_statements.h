// Statements compiled into code blocks stored with their items.
#pragma once

#include "model/item.h"

// Parses and checks one item's text as the construct of asType; the
// compile buffer's handle with the typed tree, 0 with *error 0 for an
// EnableWhen or CheckWhen without text, 0 with the thrown id otherwise.
HGLOBAL CmpCompileItem(HITEM item, WORD asType, UINT* error);
// Compiles the statements under parent (and their own children); FALSE at
// the first failure, after its error at its item.
BOOL CmpCompileStatements(HITEM parent);
// The loop or Select Case a Break leaves, stored as its LONG; FALSE after
// 3108 at the Break.
BOOL CmpResolveBreak(HITEM item);
// The block emitted for the item last compiled, copied out of the compile
// buffer and stored as its CODE and INT; FALSE after 3019 or 2112.
BOOL CmpEmitAndStore(HITEM item);

// Set by the driver: declarations are valid, so statements marked compiled
// are kept; the Cancel of the status box was pressed.
extern BOOL cmpDeclarationsValid;
BOOL CmpCancelled();
void CmpResetCancel();
// The last error of the compile (its id and item), for the driver.
extern UINT cmpLastErrorId;
extern HITEM cmpLastErrorItem;
// Records the error as the compile's last, reports it at the item; FALSE.
BOOL CmpFailAt(HITEM item, UINT id);
