// The database client library: connections ("cursors"), statements with
// position binds, fetches into select buffers, long values in pieces,
// result sets, stored commands, plans, errors and parameters, over SQLite
// (the embedded default) and PostgreSQL.
//
// Every call returns 0 for success or one of the codes of codes.h, unless
// its comment says otherwise. Cursors are 16-bit numbers that connect
// returns. Texts are zero-terminated. A yield procedure given at start-up is
// called while a call waits; an exception thrown from it stops the waiting
// call, which then fails with kErrCancelled, and is thrown again from the
// call once the engine has returned.
#pragma once

#include "platform/dbclient/codes.h"
#include "platform/kernel/wintypes.h"

namespace tarn::dbclient {

WORD DbwStartup(FARPROC yield);                                         // 38
WORD DbwShutdown();                                                      // 18
WORD DbwConnect(WORD* cursor, LPCSTR connect_text, WORD reserved);       // 80
WORD DbwConnectNoRecovery(WORD* cursor, LPCSTR connect_text, WORD reserved);  // 81
// The same with the three parts given apart, so that no part's slash can
// move the others; the password is used for the connect only.
WORD DbwConnectParts(WORD* cursor, LPCSTR database, LPCSTR user, LPCSTR password, BOOL no_recovery);
WORD DbwDisconnect(WORD cursor);                                         // 17
// length 0: the text is zero-terminated.                                 // SQLCOM
WORD DbwCompile(WORD cursor, LPCSTR text, WORD length);
WORD DbwExecute(WORD cursor);                                            // 28
WORD DbwFetch(WORD cursor);                                              // 32: fetch code
WORD DbwPosition(WORD cursor, LONG row);                                 // 44
WORD DbwCommit(WORD cursor);                                             // SQLCMT
WORD DbwRollback(WORD cursor);                                           // 46
WORD DbwCommandType(WORD cursor, BYTE* type);                            // 13
WORD DbwSelectCount(WORD cursor, BYTE* count);                           // 43
// name: *name_length on entry is the name buffer's size (0: 32 bytes).
WORD DbwDescribeColumn(WORD cursor, BYTE column, BYTE* type, BYTE* length, LPSTR name,
                       BYTE* name_length, BYTE* precision, BYTE* scale);  // 85
WORD DbwDescribe(WORD cursor, BYTE column, BYTE* client_type, BYTE* length, LPSTR name,
                 BYTE* name_length, BYTE* precision, BYTE* scale);        // 14
WORD DbwSetSelectBuffer(WORD cursor, BYTE column, BYTE kind, void* buffer, BYTE length,
                        WORD r1 = 0, WORD r2 = 0, WORD r3 = 0, WORD r4 = 0, WORD r5 = 0);  // 61
// *length 0 means NULL; *status is 1 when the value was cut to the buffer.
WORD DbwFetchedLength(WORD cursor, BYTE column, BYTE* length, BYTE* status);  // 34
// The same for columns 1..count at once (count at most the select list).
WORD DbwFetchedLengths(WORD cursor, BYTE count, BYTE* lengths, BYTE* statuses);
WORD DbwBind(WORD cursor, BYTE number, const void* data, BYTE length, WORD reserved, BYTE kind);  // 6
WORD DbwBindByName(WORD cursor, LPCSTR name, WORD name_length, const void* data, BYTE length,
                   WORD reserved, BYTE kind, WORD reserved2);            // 133
WORD DbwBindLong(WORD cursor, BYTE number);                              // 4
WORD DbwWriteLong(WORD cursor, const void* data, WORD length);           // 70
WORD DbwEndLong(WORD cursor);                                            // 23
WORD DbwLongLength(WORD cursor, BYTE column, DWORD* length);             // 35
WORD DbwReadLong(WORD cursor, BYTE column, void* buffer, WORD asked, WORD* got);  // 51
WORD DbwSetInMessage(WORD cursor, WORD size);                            // 82
WORD DbwSetOutMessage(WORD cursor, WORD size);                           // 83
WORD DbwSetIsolation(WORD cursor, LPCSTR level);                         // 56
WORD DbwSetLockTimeout(WORD cursor, SHORT seconds);                      // 67
WORD DbwSetCursorName(WORD cursor, LPCSTR name, WORD length);            // 55
WORD DbwStartResultSet(WORD cursor);                                     // 60
WORD DbwScrollResultSet(WORD cursor);                                    // 58
WORD DbwEndResultSet(WORD cursor, LPCSTR reserved, WORD length);         // 12
WORD DbwResultSetCount(WORD cursor, LONG* count);                        // 42
WORD DbwRowsAffected(WORD cursor, LONG* count);                          // 52
WORD DbwReturnCode(WORD cursor, WORD* code);                             // 47
WORD DbwErrorPosition(WORD cursor, WORD* position);                      // 24
WORD DbwRollbackFlag(WORD cursor, BYTE* flag);                           // 45
// buffer of 512 bytes; 0 when the code has a text.
WORD DbwErrorText(WORD code, LPSTR buffer);                              // 26
WORD DbwErrorReasonRemedy(WORD code, WORD parts, LPSTR buffer, WORD size, WORD* length);  // 137
WORD DbwPlan(WORD cursor, LPSTR buffer, WORD size);                      // 29
WORD DbwStore(WORD cursor, LPCSTR name, WORD name_length, LPCSTR command, WORD command_length);  // 64
WORD DbwRetrieve(WORD cursor, LPCSTR name, WORD name_length);            // 50
WORD DbwDropStored(WORD cursor, LPCSTR name, WORD name_length);          // 20
// Text values (version, isolation) are written zero-terminated, at most 39
// characters; *length receives their length. Numbers are 32-bit.
WORD DbwGetParameter(WORD cursor, WORD parameter, void* value, WORD* length);  // 110
// length 0 or 4: value points to a 32-bit number; otherwise to text.
WORD DbwSetParameter(WORD cursor, WORD parameter, const void* value, WORD length);  // 128
WORD DbwListDatabases(WORD number, LPSTR buffer, WORD size);             // 16
WORD DbwListDatabasesOn(LPCSTR server, LPSTR buffer, WORD size);         // 99
WORD DbwRelease(WORD cursor);                                            // 87
// TRUE while a call of the cursor waits (and yields): calls made meanwhile
// are refused with kErrCursorBusy.
BOOL DbwCursorBusy(WORD cursor);
// 24-byte record: 0-1 last code, 2-5 rows affected, 6 command type,
// 7 select count, 22 transaction state (0 none, 1 reading, 2 writing, 3 failed).
WORD DbwGetStatus(WORD cursor, BYTE* record);                            // 66

}  // namespace tarn::dbclient
