/*
 * Sets up and takes down the database side of the program. DbAllocCursorBlock installs the SQL
 * builtins and creates the cursor storage, which DbFreeCursorBlock releases; DbStartClient and
 * DbShutdown do the same for the client and its message buffer. The client receives SQLYIELDPROC
 * at its start and calls back through it, so that messages can be handled during database work.
 */
#include "data/data_access.h"

#include <cstdio>

#include "data/client_api.h"
#include "data/db_browser.h"
#include "builtins/contract.h"
#include "builtins/yield.h"
#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "data/query_columns.h"
#include "data/query_fill.h"
#include "data/table_fill.h"
#include "model/app_record.h"
#include "platform/kernel/bytes.h"

#include "model/error_box.h"
#include "model/memory.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/kernel/msgbox.h"

LPBYTE DbCursorBlock = nullptr;
HWND dbBrowserWindow = 0;

namespace {
LPBYTE messageBuffer = nullptr;
// True only after a start that returned 0, so DbShutdown leaves alone a client that Ignore
// skipped.
bool clientStarted = false;
WORD StartOwnClient() { return DbApi().Startup(SQLYIELDPROC); }
WORD (*startClient)() = StartOwnClient;
}  // namespace

void DbSetClientStarter(WORD (*starter)()) {
  startClient = starter ? starter : StartOwnClient;
}

BOOL SQLYIELDPROC() {
  if (!TevYieldQueryState()) return 0;
  // Tells the shell that the run waits in the database while the pump
  // runs; cleared on every way out, a stop thrown from an action too.
  struct InDatabaseYield {
    InDatabaseYield() { Mark(1); }
    ~InDatabaseYield() { Mark(0); }
    static void Mark(WORD on) {
      // Tested anew at both marks, so nothing is written when no record exists at that moment.
      if (RunAppRecord) tarn::put16(RunAppRecord + arInDatabaseYield, on);
    }
  } waiting;
  return LibYieldMessages();
}

BOOL DbAllocCursorBlock() {
  LibInstallBuiltins(DbSqlBuiltinTable());
  DbInstallTableBuiltins();
  LibInstallBuiltins(DbQueryBuiltinTable());
  QryInstallWindowHooks();
  DbCursorTableCreate();
  // Kept when it already exists, so a repeated call does not leak the block.
  if (!DbCursorBlock) DbCursorBlock = static_cast<LPBYTE>(MemAllocFar(kCursorBlockBytes));
  return DbCursorBlock != nullptr;
}
void DbFreeCursorBlock() {
  // The browser disconnects first, while the cursor table still exists.
  DbBrowserShutdown();
  DbCursorTableFree();
  MemFarFree(DbCursorBlock);
  DbCursorBlock = nullptr;
}
BOOL DbCursorBlockReady() { return TRUE; }
void DbCursorCleanup() { DbCloseAll(); }

BOOL DbStartClient() {
  if (!messageBuffer) messageBuffer = static_cast<LPBYTE>(MemAllocFar(kDbMessageBufferBytes));
  if (!messageBuffer) return FALSE;
  for (;;) {
    WORD code = startClient();
    if (code == 0) {
      clientStarted = true;
      return TRUE;
    }
    char text[512] = "";
    // If the client cannot explain the code, the box shows it with an empty text.
    if (DbApi().ErrorText(code, text) != 0) text[0] = 0;
    int answer = ErrMessageBox(0, kDbNotAvailableId, MB_ABORTRETRYIGNORE | MB_ICONSTOP, static_cast<int>(code),
                               static_cast<LPCSTR>(text));
    if (answer == IDRETRY) continue;
    // Ignore goes on without a client; Abort ends the start.
    return answer == IDABORT ? FALSE : TRUE;
  }
}
void DbShutdown() {
  if (clientStarted) DbApi().Shutdown();
  clientStarted = false;
  MemFarFree(messageBuffer);
  messageBuffer = nullptr;
}
BOOL DbStoreLibrary(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPCSTR fileName, int,
                    int) {
  return DbSaveAppToDb(table, name, database, user, password, fileName);
}
