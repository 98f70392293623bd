/*
 * Routes the database client's calls through a table of function pointers. DbApi gives the table
 * that current points to, the client's own until DbSetClientApi installs another.
 */
#include "data/client_api.h"

using namespace tarn::dbclient;

namespace {
// Filled by position, so the order must follow the fields of DbClientApi; two swapped entries of
// the same signature would still compile.
const DbClientApi own = {
    &DbwBind,
    &DbwBindByName,
    &DbwBindLong,
    &DbwCommandType,
    &DbwCommit,
    &DbwCompile,
    &DbwCursorBusy,
    &DbwConnectParts,
    &DbwDisconnect,
    &DbwDropStored,
    &DbwEndLong,
    &DbwEndResultSet,
    &DbwErrorPosition,
    &DbwErrorReasonRemedy,
    &DbwErrorText,
    &DbwExecute,
    &DbwFetch,
    &DbwFetchedLength,
    &DbwFetchedLengths,
    &DbwGetParameter,
    &DbwListDatabases,
    &DbwListDatabasesOn,
    &DbwLongLength,
    &DbwPlan,
    &DbwPosition,
    &DbwReadLong,
    &DbwRelease,
    &DbwResultSetCount,
    &DbwRetrieve,
    &DbwReturnCode,
    &DbwRollback,
    &DbwRollbackFlag,
    &DbwRowsAffected,
    &DbwScrollResultSet,
    &DbwSetCursorName,
    &DbwSetInMessage,
    &DbwSetIsolation,
    &DbwSetLockTimeout,
    &DbwSetOutMessage,
    &DbwSetParameter,
    &DbwSetSelectBuffer,
    &DbwShutdown,
    &DbwStartResultSet,
    &DbwStartup,
    &DbwStore,
    &DbwWriteLong,
    &DbwDescribeColumn,
    &DbwSelectCount,
    &DbwGetStatus,
};
const DbClientApi* current = &own;
}  // namespace

const DbClientApi& DbApi() { return *current; }
const DbClientApi& DbClientOwnApi() { return own; }
// Only the pointer is kept, so an installed table must live as long as it is in use.
void DbSetClientApi(const DbClientApi* api) { current = api ? api : &own; }
