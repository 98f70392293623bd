// The Sql built-ins of the application language, in the calling contract
// of builtins/contract.h, and their registration by number.
#pragma once

#include "builtins/contract.h"
#include "model/string_handles.h"

BOOL SqlImmediate(LPCSTR text);
BOOL SqlImmediateContext(LPCSTR text);
BOOL SqlExists(LPCSTR text, BOOL* exists);
BOOL SqlPrepare(WORD h, LPCSTR text);
BOOL SqlPrepareAndExecute(WORD h, LPCSTR text);
BOOL SqlExecute(WORD h);
BOOL SqlFetchNext(WORD h, LONG* code);
BOOL SqlFetchPrevious(WORD h, LONG* code);
BOOL SqlFetchRow(WORD h, LONG row, LONG* code);
BOOL SqlCommit(WORD h);
BOOL SqlGetError(WORD h, LONG* error, HSTRING* text);
BOOL SqlGetErrorPosition(WORD h, LONG* position);
BOOL SqlGetRollbackFlag(WORD h, BOOL* flag);
BOOL SqlGetErrorText(LONG error, HSTRING* text);
HSTRING SqlGetErrorTextX(LONG error);
BOOL SqlErrorText(LONG error, LONG parts, HSTRING* text, LONG maximum, LONG* length);
BOOL SqlExecutionPlan(WORD h, HSTRING* text, LONG maximum);
BOOL SqlGetResultSetCount(WORD h, LONG* count);
BOOL SqlGetModifiedRows(WORD h, LONG* count);
BOOL SqlSetResultSet(WORD h, BOOL on);
BOOL SqlSetIsolationLevel(WORD h, LPCSTR level);
BOOL SqlSetLockTimeout(WORD h, LONG seconds);
BOOL SqlSetInMessage(WORD h, LONG size);
BOOL SqlSetOutMessage(WORD h, LONG size);
BOOL SqlGetParameter(WORD h, LONG parameter, LONG* value, HSTRING* text);
BOOL SqlSetParameter(WORD h, LONG parameter, LONG value, LPCSTR text);
BOOL SqlGetParameterAll(WORD h, LONG parameter, LONG* value, HSTRING* text, BOOL number);
BOOL SqlSetParameterAll(WORD h, LONG parameter, LONG value, LPCSTR text, BOOL number);
BOOL SqlStore(WORD h, LPCSTR name, LPCSTR command);
BOOL SqlRetrieve(WORD h, LPCSTR name, LPCSTR bindNames, LPCSTR intoNames);
BOOL SqlDropStoredCmd(WORD h, LPCSTR name);
BOOL SqlOpen(WORD h, LPCSTR cursorName);
BOOL SqlClose(WORD h);
BOOL SqlExtractArgs(LONG wParam, LONG lParam, WORD* h, LONG* error, LONG* position);
LONG SqlPLSQLExecute(LONG array);
BOOL SqlXDirectory(LONG number, LONG array);
BOOL SqlDirectoryByName(LPCSTR server, LONG array);
BOOL SqlPLSQLCommand(WORD h, LPCSTR command);

// The library cursor's name (at most 39 characters).
BOOL DbSetCursorName(WORD h, LPCSTR name);
// The unnamed entries 8, 10 and 201: the cursor's name set alone (the
// error path on failure); TRUE for any argument; the client's transaction
// status of the handle's connection (2, 1, 3, or 0 for none known).
BOOL DbSetCursorNameOnly(WORD h, LPCSTR name);
BOOL DbAnswerTrue(SHORT);
BOOL DbGetClientStatus(WORD h, LONG* status);

// The entries by number, ended by number 0; installed into the built-in
// registry by the cursor table's creation.
const LibBuiltin* DbSqlBuiltinTable();
