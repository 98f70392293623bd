// What the shell needs of the data access layer: the database client, the
// SQL cursor table and the database browser. Until the data access layer
// exists no client runs: stores and loads from databases fail.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr WORD kCursorBlockBytes = 430;
constexpr WORD kDbMessageBufferBytes = 128;
extern LPBYTE DbCursorBlock;
BOOL DbAllocCursorBlock();
void DbFreeCursorBlock();
BOOL DbCursorBlockReady();
void DbCursorCleanup();
// Starts the database client. While it fails, "DBMS not available" offers
// Abort, Retry and Ignore: Retry tries again, Ignore goes on without a
// client (TRUE), Abort answers FALSE so that the start-up ends.
constexpr UINT kDbNotAvailableId = 3405;
BOOL DbStartClient();
// Test seam: what starts the client (its return code, 0 for success); null
// restores the database client's own start.
void DbSetClientStarter(WORD (*starter)());
void DbShutdown();
// The client's yield procedure: the yield pump while yielding is on.
BOOL SQLYIELDPROC();
// Fetches the library kept in the table under `name` into the file
// `fileName` (the caller's private copy). FALSE when it cannot.
BOOL DbLoadAppFromDb(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPCSTR fileName);
// Test seam: what fetches a library (null: the database layer's own).
void DbSetLibraryLoader(BOOL (*loader)(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password,
                                       LPCSTR fileName));
BOOL DbStoreLibrary(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPCSTR fileName,
                    int a, int b);
void DbShowDatabaseBrowser();
extern HWND dbBrowserWindow;  // the open database browser, 0 when none
