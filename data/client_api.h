// The database client's calls as the layer makes them: one entry per
// operation, the client's own unless a test back end is installed (a back
// end of another brand, for what neither engine offers).
#pragma once

#include "platform/dbclient/dbapiw.h"

// A table of function pointers, each typed by decltype from the client function it stands for, so
// a changed prototype there changes the field with it and an entry that no longer fits fails to
// compile. Callers write DbApi().Commit(cursor) and are not bound to the library function itself.
// A back end that replaces a few operations copies DbClientOwnApi(), overwrites those fields and
// passes its table to DbSetClientApi. The decltype form needs client functions that are not
// overloaded.
struct DbClientApi {
  // The client's own table is initialised by position, so a field added here needs its entry at
  // the same place there. Initialisers that run short leave the last fields null, and calling one
  // of those would crash.
  decltype(&tarn::dbclient::DbwBind) Bind;
  decltype(&tarn::dbclient::DbwBindByName) BindByName;
  decltype(&tarn::dbclient::DbwBindLong) BindLong;
  decltype(&tarn::dbclient::DbwCommandType) CommandType;
  decltype(&tarn::dbclient::DbwCommit) Commit;
  decltype(&tarn::dbclient::DbwCompile) Compile;
  decltype(&tarn::dbclient::DbwCursorBusy) CursorBusy;
  decltype(&tarn::dbclient::DbwConnectParts) ConnectParts;
  decltype(&tarn::dbclient::DbwDisconnect) Disconnect;
  decltype(&tarn::dbclient::DbwDropStored) DropStored;
  decltype(&tarn::dbclient::DbwEndLong) EndLong;
  decltype(&tarn::dbclient::DbwEndResultSet) EndResultSet;
  decltype(&tarn::dbclient::DbwErrorPosition) ErrorPosition;
  decltype(&tarn::dbclient::DbwErrorReasonRemedy) ErrorReasonRemedy;
  decltype(&tarn::dbclient::DbwErrorText) ErrorText;
  decltype(&tarn::dbclient::DbwExecute) Execute;
  decltype(&tarn::dbclient::DbwFetch) Fetch;
  decltype(&tarn::dbclient::DbwFetchedLength) FetchedLength;
  decltype(&tarn::dbclient::DbwFetchedLengths) FetchedLengths;
  decltype(&tarn::dbclient::DbwGetParameter) GetParameter;
  decltype(&tarn::dbclient::DbwListDatabases) ListDatabases;
  decltype(&tarn::dbclient::DbwListDatabasesOn) ListDatabasesOn;
  decltype(&tarn::dbclient::DbwLongLength) LongLength;
  decltype(&tarn::dbclient::DbwPlan) Plan;
  decltype(&tarn::dbclient::DbwPosition) Position;
  decltype(&tarn::dbclient::DbwReadLong) ReadLong;
  decltype(&tarn::dbclient::DbwRelease) Release;
  decltype(&tarn::dbclient::DbwResultSetCount) ResultSetCount;
  decltype(&tarn::dbclient::DbwRetrieve) Retrieve;
  decltype(&tarn::dbclient::DbwReturnCode) ReturnCode;
  decltype(&tarn::dbclient::DbwRollback) Rollback;
  decltype(&tarn::dbclient::DbwRollbackFlag) RollbackFlag;
  decltype(&tarn::dbclient::DbwRowsAffected) RowsAffected;
  decltype(&tarn::dbclient::DbwScrollResultSet) ScrollResultSet;
  decltype(&tarn::dbclient::DbwSetCursorName) SetCursorName;
  decltype(&tarn::dbclient::DbwSetInMessage) SetInMessage;
  decltype(&tarn::dbclient::DbwSetIsolation) SetIsolation;
  decltype(&tarn::dbclient::DbwSetLockTimeout) SetLockTimeout;
  decltype(&tarn::dbclient::DbwSetOutMessage) SetOutMessage;
  decltype(&tarn::dbclient::DbwSetParameter) SetParameter;
  decltype(&tarn::dbclient::DbwSetSelectBuffer) SetSelectBuffer;
  decltype(&tarn::dbclient::DbwShutdown) Shutdown;
  decltype(&tarn::dbclient::DbwStartResultSet) StartResultSet;
  decltype(&tarn::dbclient::DbwStartup) Startup;
  decltype(&tarn::dbclient::DbwStore) Store;
  decltype(&tarn::dbclient::DbwWriteLong) WriteLong;
  decltype(&tarn::dbclient::DbwDescribeColumn) DescribeColumn;
  decltype(&tarn::dbclient::DbwSelectCount) SelectCount;
  decltype(&tarn::dbclient::DbwGetStatus) GetStatus;
};

// Ask for the table at each call instead of keeping the reference: after DbSetClientApi a kept one
// still names the former table.
const DbClientApi& DbApi();
// The client's own entries, for a back end that changes only some.
const DbClientApi& DbClientOwnApi();
// Installs a back end (null: the client's own again).
void DbSetClientApi(const DbClientApi* api);
