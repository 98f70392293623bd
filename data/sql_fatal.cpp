/*
 * Reports the SQL layer's own failures in a Yes/No box, where Yes halts the program and No lets
 * the caller go on with a failure.
 */
#include <cstdarg>
#include <cstring>

#include "builtins/tev.h"
#include "data/sql_handles.h"
#include "model/catch_frame.h"
#include "model/error_box.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/kernel/module.h"

namespace {
constexpr UINT kHaltFormat = 3422;
constexpr UINT kNoMemoryForHandles = 3302;

void LoadText(UINT id, char* out, int size) {
  if (LoadString(tarn::ProgramInstance(), id, out, size) <= 0) tarn::wsprintfn(out, size, "Error ID %u!", id);
}
}  // namespace

BOOL DbFatalError(DWORD id, ...) {
  char message[201];
  LoadText(id, message, sizeof message);
  char frame[256];
  LoadText(kHaltFormat, frame, sizeof frame);
  char once[512];
  // Formatting takes two passes: this one sets the message into the frame with its placeholders
  // untouched, the next fills them from the arguments.
  tarn::wsprintfn(once, sizeof once, frame, message);
  char text[640];
  va_list args;
  va_start(args, id);
  tarn::wvsprintfn(text, sizeof text, once, args);
  va_end(args);
  // A halt chosen here unwinds the run; the handles stay for the run's end,
  // which rolls back and disconnects them (the browser's stays connected).
  int code = RunGuarded([&] {
    if (ErrShowMessageBox(0, text, errProgramTitle, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) TevQuit();
  });
  if (code) {
    // Set before the throw goes on, because DbCloseHandle reads it to decide on a rollback.
    dbState.haltedBySql = TRUE;
    RunThrow(code);
  }
  return FALSE;
}

// After No this returns, and NewRecord then hands null to its caller.
void DbOutOfMemory() {
  if (ErrMessageBox(0, kNoMemoryForHandles, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) TevQuit();
}
