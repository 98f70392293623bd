// The SQL error dialog: the error's number, text, statement with the
// failing word selected, position, and the reason and remedy.
#include <cctype>
#include <cstring>
#include <string>

#include "data/client_api.h"
#include "builtins/tev.h"
#include "data/sql_error_path.h"
#include "data/sql_handles.h"
#include "model/error_at_item.h"
#include "model/run_state.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"

using namespace tarn::dbclient;

namespace {

constexpr int kStatementBox = 3801, kNumberBox = 3802, kTextBox = 3803, kReasonBox = 3804, kHaltButton = 3806,
              kCopyButton = 3807, kPositionBox = 3808;
constexpr UINT kNotInErrorFile = 3404;
constexpr UINT kHelpMessage = 0x83FF;

WORD reportedHandle = 0;
LONG dialogResult = 0;
WORD selectFrom = 0, selectTo = 0;

// The failing word: from the position to the end of its letters and digits.
void WordAt(const std::string& text, WORD position, WORD* from, WORD* to) {
  *from = *to = static_cast<WORD>(std::min<size_t>(position, text.size()));
  while (*to < text.size() && std::isalnum(static_cast<unsigned char>(text[*to]))) ++*to;
}

void Fill(HWND dialog) {
  WORD position = 0;
  BYTE rolledBack = 0;
  char text[512] = "";
  DbCursorRecord* r = DbRecord(reportedHandle);
  if (r) {
    DbApi().ErrorPosition(r->cursor, &position);
    DbApi().RollbackFlag(r->cursor, &rolledBack);
  }
  WORD code = static_cast<WORD>(dbState.lastError < 0 ? -dbState.lastError : dbState.lastError);
  if (DbApi().ErrorText(code, text) != 0) {
    char format[128];
    if (LoadString(tarn::ProgramInstance(), kNotInErrorFile, format, sizeof format) <= 0)
      std::strcpy(format, "SQL Error %d");
    tarn::wsprintfn(text, sizeof text, format, static_cast<int>(code));
  }
  // The outline shows the failing statement once the dialog is gone.
  if (RunState.running) RunGoToItemLater(RunState.currentStatement, 0);
  const std::string& statement = dbState.errorStatement;
  SetDlgItemText(dialog, kStatementBox, statement.c_str());
  WordAt(statement, position, &selectFrom, &selectTo);
  char number[40];
  tarn::wsprintfn(number, sizeof number, rolledBack ? "%d (rolled back)" : "%d", static_cast<int>(dbState.lastError));
  SetDlgItemText(dialog, kNumberBox, number);
  SetDlgItemText(dialog, kTextBox, text);
  if (position) {
    char at[16];
    tarn::wsprintfn(at, sizeof at, "%d", static_cast<int>(position));
    SetDlgItemText(dialog, kPositionBox, at);
  }
  static char reason[2048];
  WORD length = 0;
  if (DbApi().ErrorReasonRemedy(code, kPartReason | kPartRemedy, reason, sizeof reason, &length) == 0 && length)
    SetDlgItemText(dialog, kReasonBox, reason);
  PostMessage(dialog, WM_USER, 0, 0);
}

}  // namespace

BOOL SQLDLGFNSQLERROR(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: Fill(dialog); return TRUE;
    case WM_USER:
      SetActiveWindow(dialog);
      SendDlgItemMessage(dialog, kStatementBox, EM_SETSEL, 0, MAKELPARAM(selectFrom, selectTo));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: dialogResult = 1; EndDialog(dialog, 1); return TRUE;
        case kHaltButton: dialogResult = 0; EndDialog(dialog, 0); return TRUE;
        case kCopyButton: SendDlgItemMessage(dialog, kStatementBox, WM_COPY, 0, 0); return TRUE;
        default: return FALSE;
      }
    case WM_DESTROY: dialogResult = 0; return FALSE;
    default: return message == kHelpMessage;
  }
}

LONG DbRunSqlErrorDialog(WORD h) {
  reportedHandle = h;
  int answer = DialogBox(tarn::ProgramInstance(), MAKEINTRESOURCE(kSqlErrorDialog), GetActiveWindow(),
                         SQLDLGFNSQLERROR);
  if (answer == 0 && RunState.running) TevQuit();
  return dialogResult;
}
