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
BOOL DbStartClient();
void DbShutdown();
BOOL DbLoadAppFromDb(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password);
BOOL DbStoreLibrary(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPCSTR fileName,
                    int a, int b);
void DbShowDatabaseBrowser();
extern HWND dbBrowserWindow;  // the open database browser, 0 when none
