/*
 * Connects the language's SQL function numbers with the functions that carry them out, in one
 * constant table. The numbers ascend with gaps, 16 being followed by 43, so a number has to be
 * searched for and cannot serve as an index. Rows named "-" have a working procedure too. A row of
 * zero and nulls ends the table, so a reader needs no count.
 */
#include "data/sql_builtins.h"
#include "data/sql_error_path.h"
#include "data/sql_handles.h"

namespace {

// Deduces the function's type, so one helper takes signatures as different as those of SqlCommit
// and SqlGetParameterAll.
template <class F>
LIBPROC P(F* f) {
  // The cast drops the parameter types. Nothing checks them afterwards, so whoever calls through
  // the table must use the function's real signature, and a changed parameter list has to be
  // matched there.
  return reinterpret_cast<LIBPROC>(f);
}

// Ascending by number; the numbers are those of the language tables.
const LibBuiltin kSqlTable[] = {
    {1, "SqlImmediate", P(SqlImmediate)},
    {2, "SqlPrepare", P(SqlPrepare)},
    {3, "SqlExecute", P(SqlExecute)},
    {4, "SqlFetchNext", P(SqlFetchNext)},
    {5, "SqlExists", P(SqlExists)},
    {6, "SqlFetchPrevious", P(SqlFetchPrevious)},
    {7, "SqlFetchRow", P(SqlFetchRow)},
    {8, "-", P(DbSetCursorNameOnly)},
    {9, "SqlDisconnect", P(SqlDisconnect)},
    {10, "-", P(DbAnswerTrue)},
    {11, "SqlError", P(SqlError)},
    {12, "SqlGetErrorText", P(SqlGetErrorText)},
    {13, "SqlConnect", P(SqlConnect)},
    {14, "SqlGetErrorPosition", P(SqlGetErrorPosition)},
    {15, "SqlGetRollbackFlag", P(SqlGetRollbackFlag)},
    {16, "SqlSetIsolationLevel", P(SqlSetIsolationLevel)},
    {43, "SqlExtractArgs", P(SqlExtractArgs)},
    {93, "SqlClearImmediate", P(SqlClearImmediate)},
    {102, "SqlClose", P(SqlClose)},
    {103, "SqlOpen", P(SqlOpen)},
    {117, "SqlXDirectory", P(SqlXDirectory)},
    {197, "SqlGetCursor", P(SqlGetCursor)},
    {201, "-", P(DbGetClientStatus)},
    {202, "SqlSetResultSet", P(SqlSetResultSet)},
    {212, "SqlSetLockTimeout", P(SqlSetLockTimeout)},
    {213, "SqlGetResultSetCount", P(SqlGetResultSetCount)},
    {214, "SqlGetModifiedRows", P(SqlGetModifiedRows)},
    {241, "SqlStore", P(SqlStore)},
    {242, "SqlRetrieve", P(SqlRetrieve)},
    {243, "SqlDirectoryByName", P(SqlDirectoryByName)},
    {244, "SqlGetParameter", P(SqlGetParameter)},
    {245, "SqlSetParameter", P(SqlSetParameter)},
    {250, "SqlDropStoredCmd", P(SqlDropStoredCmd)},
    {264, "SqlCommit", P(SqlCommit)},
    {269, "SqlGetParameterAll", P(SqlGetParameterAll)},
    {270, "SqlSetParameterAll", P(SqlSetParameterAll)},
    {446, "SqlSetInMessage", P(SqlSetInMessage)},
    {447, "SqlSetOutMessage", P(SqlSetOutMessage)},
    {448, "SqlPrepareAndExecute", P(SqlPrepareAndExecute)},
    {476, "SqlGetErrorTextX", P(SqlGetErrorTextX)},
    {522, "SqlContextClear", P(SqlContextClear)},
    {523, "SqlContextSet", P(SqlContextSet)},
    {524, "SqlImmediateContext", P(SqlImmediateContext)},
    {534, "SqlErrorText", P(SqlErrorText)},
    {535, "SqlExecutionPlan", P(SqlExecutionPlan)},
    {587, "SqlPLSQLExecute", P(SqlPLSQLExecute)},
    {588, "SqlPLSQLCommand", P(SqlPLSQLCommand)},
    {607, "SqlGetError", P(SqlGetError)},
    {0, nullptr, nullptr},
};

}  // namespace

// The table is static: it stays valid for the whole run and is not the caller's to free.
const LibBuiltin* DbSqlBuiltinTable() { return kSqlTable; }
