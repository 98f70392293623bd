// The SQL error path: a failed client call is offered to the nearest When
// SqlError statement before the failing one, then to the application's
// actions as TVM_SqlError, and when nobody answers the SQL error dialog
// shows it. The path's 32-bit result becomes the failing built-in's.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

constexpr UINT kTvmSqlError = 0x2003;
constexpr LONG kDbNoAnswer = 0x7FFFFFFF;
constexpr WORD kOnSqlErrorType = 175;
constexpr UINT kSqlErrorDialog = 38;

LONG DbSqlErrorPath(WORD h);
// The error path for what the layer itself finds wrong on a handle (a
// String value too long for its buffer): SqlError answers the code while
// the path runs.
LONG DbLayerErrorPath(WORD h, WORD code);
// The error code of a handle as SqlError answers it.
LONG SqlError(WORD h);

// The statement item of a When SqlError before the statement (same level,
// Remark and Insert items skipped), 0 when none.
HITEM DbFindSqlErrorHandler(HITEM statement);

// What the path needs of the run-time and the shell. Each slot left null
// takes the engine's or the dialog's own routine; tests install theirs.
struct DbErrorPathServices {
  // Runs the handler's statements with wParam and lParam in the system
  // variables; TRUE with the value when they ended with a Return.
  BOOL (*runHandler)(HITEM handler, WPARAM wParam, LPARAM lParam, LONG* result);
  LRESULT (*sendToActions)(UINT message, WPARAM wParam, LPARAM lParam);
  // The SQL error dialog for a handle: its result (always 0).
  LONG (*dialog)(WORD h);
};
void DbSetErrorPathServices(const DbErrorPathServices* services);

// The dialog: shows the last error of the remembered handle.
LONG DbRunSqlErrorDialog(WORD h);
BOOL SQLDLGFNSQLERROR(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
