/*
 * Turns a failed SQL call into an answer for the built-in that made it. DbSqlErrorPath fetches the
 * code through SqlError, keeps it in dbState.lastError for the dialog, and while the program runs
 * offers it to a handler and then to the actions. DbLayerErrorPath sends an error of the layer's
 * own the same way by overriding what SqlError reports.
 */
#include "data/sql_error_path.h"

#include "data/client_api.h"
#include "data/sql_handles.h"
#include "engine/debug_state.h"
#include "engine/engine.h"
#include "model/run_state.h"
#include "model/item_nav.h"
#include "platform/dbclient/dbapiw.h"

using namespace tarn::dbclient;

namespace {

DbErrorPathServices services{};

BOOL EngineRunHandler(HITEM handler, WPARAM wParam, LPARAM lParam, LONG* result) {
  BOOL returned = FALSE;
  // The handler runs with the failing statement's context saved; a throw
  // out of it restores the context and goes on to the next frame.
  RunPushContext();
  RunSetContextParams(wParam, lParam);
  RunStoreSystemVars();
  int code = RunGuarded([&] {
    returned = RunExecHandlerBlock(handler);
    if (returned) *result = RunReturnValueLong();
  });
  // The context is popped before a caught throw goes on, so the next frame finds the failing
  // statement's context. The system variables are stored again to match it.
  RunPopContext();
  RunStoreSystemVars();
  if (code) RunThrow(code);
  return returned;
}

}  // namespace

void DbSetErrorPathServices(const DbErrorPathServices* s) { services = s ? *s : DbErrorPathServices{}; }

LONG SqlError(WORD h) {
  if (dbState.layerError && h == dbState.layerErrorHandle) return dbState.layerError;
  DbCursorRecord* r = h != kDbNoHandle ? DbRecord(h) : nullptr;
  if (r) {
    WORD code = 0;
    // A cursor that cannot tell (busy in a waiting call) answers why.
    if (DbApi().ReturnCode(r->cursor, &code) == kErrCursorBusy) return kErrCursorBusy;
    return code;
  }
  // With no record, as after a failed connect, the last connect's result is the code; if that is 0
  // too, the no-handle number stands in.
  return dbState.lastConnectResult ? dbState.lastConnectResult : kDbNoHandle;
}

LONG DbLayerErrorPath(WORD h, WORD code) {
  // Put back on every way out, a throw out of the handler's statements too.
  struct Restore {
    // The old values are saved and not just cleared, so a path started inside another gives the
    // outer one its override back.
    WORD error = dbState.layerError, handle = dbState.layerErrorHandle;
    ~Restore() {
      dbState.layerError = error;
      dbState.layerErrorHandle = handle;
    }
  } restore;
  dbState.layerError = code;
  dbState.layerErrorHandle = h;
  return DbSqlErrorPath(h);
}

HITEM DbFindSqlErrorHandler(HITEM statement) {
  for (HITEM at = statement ? ItemPrevRealSibling(statement) : 0; at; at = ItemPrevRealSibling(at))
    if (ItemGetType(at) == kOnSqlErrorType) return at;
  return 0;
}

LONG DbSqlErrorPath(WORD h) {
  dbState.lastError = static_cast<SHORT>(SqlError(h));
  DbgTraceText(DbgTrace::Sql, "SQL Error", h, dbState.lastError, dbState.errorStatement.c_str());
  if (RunState.running) {
    WORD position = 0;
    if (DbCursorRecord* r = DbRecord(h)) {
      DbApi().ErrorPosition(r->cursor, &position);
      BYTE rolledBack = 0;
      DbApi().RollbackFlag(r->cursor, &rolledBack);
      // The negative code is how handlers, actions and the dialog learn of the rollback.
      if (rolledBack) dbState.lastError = static_cast<SHORT>(-dbState.lastError);
    }
    // Code in the low word, position in the high word: -5 at position 12 gives 0x000CFFFB. Without
    // the WORD cast the sign would spill into the position.
    LPARAM lParam = static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(dbState.lastError)) |
                                        (static_cast<DWORD>(position) << 16));
    WPARAM wParam = h;
    LONG result = kDbNoAnswer;
    bool answered = false;
    if (HITEM handler = DbFindSqlErrorHandler(RunState.currentStatement)) {
      auto run = services.runHandler ? services.runHandler : EngineRunHandler;
      answered = run(handler, wParam, lParam, &result);
    }
    // A handler that ends without a Return has not answered, so the actions are asked next.
    if (!answered) {
      LRESULT (*toActions)(UINT, WPARAM, LPARAM) = RunSendToActions;
      auto send = services.sendToActions ? services.sendToActions : toActions;
      result = static_cast<LONG>(send(kTvmSqlError, wParam, lParam));
    }
    // A handler that returns kDbNoAnswer itself also ends up at the dialog.
    if (result != kDbNoAnswer) return result;
  }
  auto dialog = services.dialog ? services.dialog : DbRunSqlErrorDialog;
  return dialog(h);
}
