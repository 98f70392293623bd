/*
 * Maps the client library's exported ordinals and names to the addresses of the functions that
 * implement them. One constant table feeds both lookups and the full listing, so a function is
 * added by adding one row. The lookups scan from the top and return the first match, or nullptr
 * when there is none.
 */
#include "platform/dbclient/exports.h"

#include <cstring>
#include <iterator>

#include "platform/dbclient/dbapiw.h"

namespace tarn::dbclient {

namespace {

// Erases the function's type so that different signatures fit one table column. A caller must cast
// the address back to the exact signature before calling through it.
template <class F>
void* entry(F* f) {
  return reinterpret_cast<void*>(f);
}

// Ordinal 0 marks a row reachable by name alone. The exported name is what counts: "SQLCOM" finds
// DbwCompile, while "DbwCompile" finds nothing.
const Export kExports[] = {
    {4, "DbwBindLong", entry(&DbwBindLong)},
    {6, "DbwBind", entry(&DbwBind)},
    {12, "DbwEndResultSet", entry(&DbwEndResultSet)},
    {13, "DbwCommandType", entry(&DbwCommandType)},
    {14, "DbwDescribe", entry(&DbwDescribe)},
    {16, "DbwListDatabases", entry(&DbwListDatabases)},
    {17, "DbwDisconnect", entry(&DbwDisconnect)},
    {18, "DbwShutdown", entry(&DbwShutdown)},
    {20, "DbwDropStored", entry(&DbwDropStored)},
    {23, "DbwEndLong", entry(&DbwEndLong)},
    {24, "DbwErrorPosition", entry(&DbwErrorPosition)},
    {26, "DbwErrorText", entry(&DbwErrorText)},
    {28, "DbwExecute", entry(&DbwExecute)},
    {29, "DbwPlan", entry(&DbwPlan)},
    {32, "DbwFetch", entry(&DbwFetch)},
    {34, "DbwFetchedLength", entry(&DbwFetchedLength)},
    {35, "DbwLongLength", entry(&DbwLongLength)},
    {38, "DbwStartup", entry(&DbwStartup)},
    {42, "DbwResultSetCount", entry(&DbwResultSetCount)},
    {43, "DbwSelectCount", entry(&DbwSelectCount)},
    {44, "DbwPosition", entry(&DbwPosition)},
    {45, "DbwRollbackFlag", entry(&DbwRollbackFlag)},
    {46, "DbwRollback", entry(&DbwRollback)},
    {47, "DbwReturnCode", entry(&DbwReturnCode)},
    {50, "DbwRetrieve", entry(&DbwRetrieve)},
    {51, "DbwReadLong", entry(&DbwReadLong)},
    {52, "DbwRowsAffected", entry(&DbwRowsAffected)},
    {55, "DbwSetCursorName", entry(&DbwSetCursorName)},
    {56, "DbwSetIsolation", entry(&DbwSetIsolation)},
    {58, "DbwScrollResultSet", entry(&DbwScrollResultSet)},
    {60, "DbwStartResultSet", entry(&DbwStartResultSet)},
    {61, "DbwSetSelectBuffer", entry(&DbwSetSelectBuffer)},
    {64, "DbwStore", entry(&DbwStore)},
    {66, "DbwGetStatus", entry(&DbwGetStatus)},
    {67, "DbwSetLockTimeout", entry(&DbwSetLockTimeout)},
    {70, "DbwWriteLong", entry(&DbwWriteLong)},
    {80, "DbwConnect", entry(&DbwConnect)},
    {81, "DbwConnectNoRecovery", entry(&DbwConnectNoRecovery)},
    {82, "DbwSetInMessage", entry(&DbwSetInMessage)},
    {83, "DbwSetOutMessage", entry(&DbwSetOutMessage)},
    {85, "DbwDescribeColumn", entry(&DbwDescribeColumn)},
    {87, "DbwRelease", entry(&DbwRelease)},
    {99, "DbwListDatabasesOn", entry(&DbwListDatabasesOn)},
    {110, "DbwGetParameter", entry(&DbwGetParameter)},
    {128, "DbwSetParameter", entry(&DbwSetParameter)},
    {133, "DbwBindByName", entry(&DbwBindByName)},
    {137, "DbwErrorReasonRemedy", entry(&DbwErrorReasonRemedy)},
    {0, "SQLCOM", entry(&DbwCompile)},
    {0, "SQLCMT", entry(&DbwCommit)},
};

}  // namespace

const Export* exports(size_t* count) {
  // The count is optional here; a null pointer just skips it.
  if (count) *count = std::size(kExports);
  return kExports;
}

void* find_export(WORD ordinal) {
  // Without this test, 0 would match the first name-only row and return DbwCompile.
  if (ordinal == 0) return nullptr;
  for (const Export& e : kExports)
    if (e.ordinal == ordinal) return e.proc;
  return nullptr;
}

void* find_export(const char* name) {
  if (!name) return nullptr;
  // Names must match exactly, including case: "sqlcom" does not find "SQLCOM".
  for (const Export& e : kExports)
    if (std::strcmp(e.name, name) == 0) return e.proc;
  return nullptr;
}

}  // namespace tarn::dbclient
