// A query table window fills itself from its query definition and writes
// its edited, new and deleted rows back with statements built from it.
#pragma once

#include "builtins/contract.h"
#include "platform/user/user.h"

// The SELECT built and run into the window; TRUE without a definition.
BOOL QryFill(HWND window);
// The window's deletes, inserts and updates, committed, then a new fill.
BOOL QryApplyEdits(HWND window);

BOOL TevVantorTblPopulate(HWND window);
BOOL TevVantorTblReset(HWND window);
BOOL TevVantorTblMaybeReset(HWND window);
BOOL TevVantorTblDiscardEdits(HWND window);
BOOL TevVantorTblApplyEdits(HWND window);

// The five built-ins by number.
const LibBuiltin* DbQueryBuiltinTable();
