// The SQL error dialog: the error's number, text, statement with the
// failing word selected, position, and the reason and remedy.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/client_api.h"
#include "builtins/tev.h"
#include "data/sql_builtins.h"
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
#include "platform/user/winhelp.h"
#include "model/string_handles.h"

using namespace tarn::dbclient;

namespace {

constexpr int kStatementBox = 3801, kNumberBox = 3802, kTextBox = 3803, kReasonBox = 3804, kHaltButton = 3806,
              kCopyButton = 3807, kPositionBox = 3808;
constexpr UINT kNotInErrorFile = 3404;
constexpr UINT kHelpMessage = 0x83FF;

constexpr int kErrorHelpContext = 38;
constexpr const char* kCaption = "Tarnwick - SQL Error";  // dialog 38's
// A code of exactly 20000 is still looked up through ErrorText; 20001 is the first one read again
// from the handle.
constexpr LONG kReadAgainAbove = 20000;
constexpr size_t kReadAgainTextMax = 199;

// The dialog procedure has no argument for the handle, so DbRunSqlErrorDialog leaves it here and
// ReadReport picks it up.
WORD reportedHandle = 0;
LONG dialogResult = 0;
// Fill works the selection out and the later WM_USER message applies it, so both ends have to
// outlive Fill.
WORD selectFrom = 0, selectTo = 0;

// The failing word: from the position to the end of its letters and digits.
void WordAt(const std::string& text, WORD position, WORD* from, WORD* to) {
  *from = *to = static_cast<WORD>(std::min<size_t>(position, text.size()));
  while (*to < text.size() && std::isalnum(static_cast<unsigned char>(text[*to]))) ++*to;
}

// What the dialog shows of the remembered handle's error.
struct ErrorReport {
  // An empty position or reason means there is nothing to show, and Fill then leaves that box
  // alone.
  std::string number, text, position, reason;
  WORD at = 0;
};

// Without a record, as after a failed connect, position and rolledBack keep their 0 and the text
// is looked up from lastError alone.
ErrorReport ReadReport() {
  ErrorReport report;
  WORD position = 0;
  BYTE rolledBack = 0;
  DbCursorRecord* r = DbRecord(reportedHandle);
  if (r) {
    DbApi().ErrorPosition(r->cursor, &position);
    DbApi().RollbackFlag(r->cursor, &rolledBack);
  }
  // A negative lastError, which DbSqlErrorPath stores for a rolled back transaction, takes the
  // other branch whatever its size.
  if (dbState.lastError > kReadAgainAbove && r) {
    // A code of the server's own range is read again from the handle, with
    // its text; it has no reason and remedy.
    LONG code = 0;
    HSTRING text = 0;
    SqlGetError(reportedHandle, &code, &text);
    dbState.lastError = static_cast<SHORT>(code);
    DWORD length = 0;
    if (LPSTR p = text ? HstrLock(text, &length) : nullptr) {
      report.text.assign(p, std::min(std::strlen(p), kReadAgainTextMax));
      HstrUnlock(text);
    }
    // The string handle from SqlGetError is given back here, after its text has been copied and
    // its lock undone.
    if (text) HstrRelease(text);
  } else {
    char text[512] = "";
    // The sign marks a rollback and the lookup goes by the bare code: -350 looks up 350.
    WORD code = static_cast<WORD>(dbState.lastError < 0 ? -dbState.lastError : dbState.lastError);
    // A nonzero answer means no text was obtained. The message is then built around the number,
    // with a fixed format if the string resource is missing as well.
    if (DbApi().ErrorText(code, text) != 0) {
      char format[128];
      if (LoadString(tarn::ProgramInstance(), kNotInErrorFile, format, sizeof format) <= 0)
        std::strcpy(format, "SQL Error %d");
      tarn::wsprintfn(text, sizeof text, format, static_cast<int>(code));
    }
    report.text = text;
    static char reason[2048];
    WORD length = 0;
    if (DbApi().ErrorReasonRemedy(code, kPartReason | kPartRemedy, reason, sizeof reason, &length) == 0 && length)
      report.reason = reason;
  }
  char number[40];
  // With the rollback flag set and lastError -350 the box reads "-350 (rolled back)".
  tarn::wsprintfn(number, sizeof number, rolledBack ? "%d (rolled back)" : "%d", static_cast<int>(dbState.lastError));
  report.number = number;
  if (position) report.position = std::to_string(position);
  // Position 0 leaves the position box alone but still serves as an offset, so the statement's
  // first word is selected.
  report.at = position;
  return report;
}

void Fill(HWND dialog) {
  ErrorReport report = ReadReport();
  // The outline shows the failing statement once the dialog is gone.
  if (RunState.running) RunGoToItemLater(RunState.currentStatement, 0);
  const std::string& statement = dbState.errorStatement;
  SetDlgItemText(dialog, kStatementBox, statement.c_str());
  // For the statement "SELECT nme FROM t" and position 7 this gives 7 and 10, the bounds of nme. A
  // position past the end is cut to the text's length and selects nothing.
  WordAt(statement, report.at, &selectFrom, &selectTo);
  SetDlgItemText(dialog, kNumberBox, report.number.c_str());
  SetDlgItemText(dialog, kTextBox, report.text.c_str());
  if (!report.position.empty()) SetDlgItemText(dialog, kPositionBox, report.position.c_str());
  if (!report.reason.empty()) SetDlgItemText(dialog, kReasonBox, report.reason.c_str());
  // Posted and not done here, because the dialog manager sets the focus after WM_INITDIALOG
  // returns TRUE, which could change a selection made now.
  PostMessage(dialog, WM_USER, 0, 0);
}

// Without a display nobody could answer: the error goes to the standard
// error as the dialog would show it, and Continue, its default, answers.
void PrintReport() {
  ErrorReport report = ReadReport();
  std::string text = "[" + std::string(kCaption) + "] " + report.number + ": " + report.text;
  if (!dbState.errorStatement.empty()) text += "\n" + dbState.errorStatement;
  if (!report.position.empty()) text += "\nposition " + report.position;
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

BOOL SQLDLGFNSQLERROR(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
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
    // EndDialog leads to this message, which resets the 1 that IDOK stored. The built-in's result
    // is therefore 0 after Continue too, and the two buttons are told apart by what DialogBox
    // returns.
    case WM_DESTROY: dialogResult = 0; return FALSE;
    case kHelpMessage:
      // The message brings the help function itself in lParam; a null one is passed over.
      if (auto help = reinterpret_cast<BOOL (*)(UINT, LPARAM)>(lParam)) help(HELP_CONTEXT, kErrorHelpContext);
      return TRUE;
    default: return FALSE;
  }
}

LONG DbRunSqlErrorDialog(WORD h) {
  reportedHandle = h;
  if (NobodyCanAnswer()) {
    PrintReport();
    return 0;
  }
  int answer = DialogBox(tarn::ProgramInstance(), MAKEINTRESOURCE(kSqlErrorDialog), GetActiveWindow(),
                         SQLDLGFNSQLERROR);
  // Halt ends the dialog with 0 and Continue with 1, so the local answer decides here and not
  // dialogResult.
  if (answer == 0 && RunState.running) TevQuit();
  return dialogResult;
}
