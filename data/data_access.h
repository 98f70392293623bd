// What the shell needs of the data access layer: the database client, the
// SQL cursor table, the database browser and the applications kept in a
// database (lib_store.h).
#pragma once

#include "data/lib_store.h"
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
BOOL DbStoreLibrary(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPCSTR fileName,
                    int a, int b);
extern HWND dbBrowserWindow;  // the open database browser, 0 when none
