/*
 * Carries out the language's SQL calls on top of the database client, whose return code 0 means
 * success, and of the statement layer, which prepares, executes and fetches. A call typically
 * checks its handle, takes the client cursor from the handle's record and turns the code into TRUE
 * or FALSE. Some failures answer FALSE directly, while others go through the SQL error path, whose
 * answer becomes the result. The fetch calls and SqlSetResultSet share the row position kept in
 * the cursor record.
 */
#include "data/sql_builtins.h"

#include <cstring>
#include <string>

#include "data/client_api.h"
#include "builtins/string_buffers.h"
#include "data/sql_error_path.h"
#include "data/sql_handles.h"
#include "data/sql_scan.h"
#include "data/sql_statement.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"

using namespace tarn::dbclient;

namespace {

constexpr UINT kNotInErrorFile = 3404;

// Only the low word of the error path's answer counts: 0x00010000 would give FALSE.
BOOL PathResult(WORD h) { return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF); }
// The record is used unchecked, so the handle must have passed DbCheckHandle first.
WORD Cursor(WORD h) { return DbRecord(h)->cursor; }

// The language's DBP constants and the client's parameter numbers.
struct DbpRow {
  LONG constant;
  WORD parameter;
  bool text;
  bool settable;
};
// Brand and version can be read but not set: SqlSetParameter answers FALSE for 2 and 4.
constexpr DbpRow kDbp[] = {
    {1, kParamAutocommit, false, true},   {2, kParamBrand, false, false},
    {3, kParamPreserve, false, true},     {4, kParamVersion, true, false},
    {5, kParamLockTimeout, false, true},  {6, kParamRollbackOnTimeout, false, true},
    {7, kParamFetchThrough, false, true}, {8, kParamNoPrebuild, false, true},
};
const DbpRow* FindDbp(LONG constant) {
  for (const DbpRow& row : kDbp)
    if (row.constant == constant) return &row;
  return nullptr;
}

// A lock time-out of -1 arrives as its low word.
LONG LockTimeoutValue(DWORD v) { return v == 0x0000FFFF ? -1 : static_cast<LONG>(v); }

// The array bound in the parameter is not enforced by the language, so callers must really pass
// 512 bytes. Codes are looked up by magnitude, -805 as 805.
void ErrorTextOf(LONG error, char text[512], BOOL* found) {
  WORD code = static_cast<WORD>(error < 0 ? -error : error);
  *found = DbApi().ErrorText(code, text) == 0;
  // An unknown code still gets a text, from the program's resource or the built-in format, while
  // found stays FALSE so that the caller can tell.
  if (!*found) {
    char format[128];
    if (LoadString(tarn::ProgramInstance(), kNotInErrorFile, format, sizeof format) <= 0)
      std::strcpy(format, "SQL Error %d");
    tarn::wsprintfn(text, 512, format, static_cast<int>(code));
  }
}

// resultSetRow is -1 without a result set, otherwise the number of the next row, counted from 0.
// DbFetch takes no row argument, so a positioned fetch puts the wanted row in the record first.
// Success moves the position on by one: fetching row 5 leaves 6.
BOOL Fetch(WORD h, LONG* code, LONG row, bool positioned) {
  LONG ignored = 0;
  if (!code) code = &ignored;
  if (!DbCheckHandle(h)) return FALSE;
  DbCursorRecord* r = DbRecord(h);
  if (positioned) r->resultSetRow = row;
  BOOL ok = DbFetch(h, code, !positioned);
  if (ok && r->resultSetRow != -1) ++r->resultSetRow;
  return ok;
}

BOOL ImmediateThenFetch(LPCSTR text, DbImmediateKind kind, BOOL* exists) {
  WORD h = 0;
  // Cleared first, so a statement that fails also reports that no row exists.
  if (exists) *exists = FALSE;
  if (!DbImmediate(text, kind, &h)) return FALSE;
  if (DbIsQuery(h)) {
    LONG code = 0;
    BOOL row = DbFetch(h, &code, TRUE);
    if (exists) *exists = row;
  }
  // The result tells that the statement ran, not that it found a row; an empty result is TRUE with
  // exists FALSE.
  return TRUE;
}

}  // namespace

BOOL SqlImmediate(LPCSTR text) { return ImmediateThenFetch(text, kImmediatePlain, nullptr); }
BOOL SqlImmediateContext(LPCSTR text) { return ImmediateThenFetch(text, kImmediateContext, nullptr); }
BOOL SqlExists(LPCSTR text, BOOL* exists) { return ImmediateThenFetch(text, kImmediatePlain, exists); }

BOOL SqlPrepare(WORD h, LPCSTR text) { return DbPrepare(h, text, FALSE); }
BOOL SqlPrepareAndExecute(WORD h, LPCSTR text) { return DbPrepare(h, text, TRUE); }
BOOL SqlExecute(WORD h) { return DbExecute(h, FALSE); }

BOOL SqlFetchNext(WORD h, LONG* code) { return Fetch(h, code, 0, false); }
BOOL SqlFetchPrevious(WORD h, LONG* code) {
  if (!DbCheckHandle(h)) return FALSE;
  DbCursorRecord* r = DbRecord(h);
  // Covers three cases: no result set (-1), nothing fetched yet (0), and standing on the first row
  // (1). None has a row before it.
  if (r->resultSetRow < 2) {
    if (code) *code = kFetchEnd;
    return FALSE;
  }
  // The position is already one past the current row, so the previous row is two back. After two
  // fetches it is 2: row 0 is fetched and the position becomes 1.
  return Fetch(h, code, r->resultSetRow - 2, true);
}
BOOL SqlFetchRow(WORD h, LONG row, LONG* code) { return Fetch(h, code, row, true); }


BOOL SqlCommit(WORD h) { return DbCheckHandle(h) && DbApi().Commit(Cursor(h)) == 0; }


BOOL SqlGetErrorText(LONG error, HSTRING* text) {
  char buffer[512];
  BOOL found = FALSE;
  ErrorTextOf(error, buffer, &found);
  // The text handed out ends after 255 characters at most, although the buffer holds 512.
  buffer[255] = 0;
  LibStrSetText(text, buffer, 0);
  return found;
}
HSTRING SqlGetErrorTextX(LONG error) {
  char buffer[512];
  BOOL found = FALSE;
  ErrorTextOf(error, buffer, &found);
  buffer[255] = 0;
  HSTRING s = LibStrFromText(buffer, 0);
  // The handle goes back to the caller with a reference added here, unlike SqlGetErrorText, which
  // sets the caller's own string.
  if (s) HstrAddRef(s);
  return s;
}
BOOL SqlGetError(WORD h, LONG* error, HSTRING* text) {
  *error = SqlError(h);
  // Whether the text was found is not passed on; the result is TRUE either way.
  SqlGetErrorText(*error, text);
  return TRUE;
}
BOOL SqlGetErrorPosition(WORD h, LONG* position) {
  if (!DbCheckHandle(h)) return FALSE;
  WORD p = 0;
  DbApi().ErrorPosition(Cursor(h), &p);
  *position = p;
  return TRUE;
}
BOOL SqlGetRollbackFlag(WORD h, BOOL* flag) {
  if (!DbCheckHandle(h)) return FALSE;
  BYTE b = 0;
  DbApi().RollbackFlag(Cursor(h), &b);
  *flag = b != 0;
  return TRUE;
}
BOOL SqlErrorText(LONG error, LONG parts, HSTRING* text, LONG maximum, LONG* length) {
  // The limit keeps the size with its closing zero within a WORD: 0xFFFE + 1 is 0xFFFF.
  if (maximum < 0 || maximum > 0xFFFE) return FALSE;
  std::string buffer(static_cast<size_t>(maximum) + 1, '\0');
  WORD got = 0;
  // Only bits 2 and 4 of parts reach the client: 7 is sent as 6, and 1 as 0.
  WORD rc = DbApi().ErrorReasonRemedy(static_cast<WORD>(error < 0 ? -error : error), static_cast<WORD>(parts & 6),
                                 buffer.data(), static_cast<WORD>(maximum), &got);
  *length = got;
  LibStrSetText(text, buffer.c_str(), 0);
  return rc == 0;
}
BOOL SqlExecutionPlan(WORD h, HSTRING* text, LONG maximum) {
  if (!DbCheckHandle(h)) return FALSE;
  if (maximum < 0 || maximum > 0xFFFE) return FALSE;
  std::string buffer(static_cast<size_t>(maximum) + 1, '\0');
  // The size passed here counts the closing zero, while SqlErrorText passes the maximum without
  // it.
  WORD rc = DbApi().Plan(Cursor(h), buffer.data(), static_cast<WORD>(maximum + 1));
  LibStrSetText(text, buffer.c_str(), 0);
  return rc == 0;
}

BOOL SqlGetResultSetCount(WORD h, LONG* count) {
  if (!DbCheckHandle(h)) return FALSE;
  if (DbApi().ResultSetCount(Cursor(h), count)) return PathResult(h);
  return TRUE;
}
BOOL SqlGetModifiedRows(WORD h, LONG* count) { return DbCheckHandle(h) && DbApi().RowsAffected(Cursor(h), count) == 0; }

BOOL SqlSetResultSet(WORD h, BOOL on) {
  if (!DbCheckHandle(h)) return FALSE;
  DbCursorRecord* r = DbRecord(h);
  if (!on) {
    // Marked off before the client is asked, so the record no longer counts rows even if the
    // client call fails.
    r->resultSetRow = -1;
    return DbApi().EndResultSet(r->cursor, "", 0) == 0;
  }
  // Turning on a result set that is already on keeps the current position.
  if (r->resultSetRow != -1) return TRUE;
  // Both client calls have to succeed; otherwise the position stays at -1 and the result is FALSE.
  BOOL ok = DbApi().StartResultSet(r->cursor) == 0 && DbApi().ScrollResultSet(r->cursor) == 0;
  r->resultSetRow = ok ? 0 : -1;
  return ok;
}

BOOL SqlSetIsolationLevel(WORD h, LPCSTR level) {
  if (!DbCheckHandle(h)) return FALSE;
  char current[40] = "";
  WORD length = 0;
  std::string wanted = level ? level : "";
  // A level equal to the current one in length and bytes is not sent to the client again. The
  // comparison respects case.
  if (DbApi().GetParameter(Cursor(h), kParamIsolation, current, &length) == 0 && length &&
      wanted.compare(0, length, current, length) == 0 && wanted.size() == length)
    return TRUE;
  if (wanted.size() > 39) wanted.resize(39);
  if (DbApi().SetIsolation(Cursor(h), wanted.c_str())) return PathResult(h);
  return TRUE;
}
BOOL SqlSetLockTimeout(WORD h, LONG seconds) {
  // The client takes a SHORT, so only the low 16 bits are sent; -1 stays -1.
  return DbCheckHandle(h) && DbApi().SetLockTimeout(Cursor(h), static_cast<SHORT>(seconds)) == 0;
}
BOOL SqlSetInMessage(WORD h, LONG size) {
  return DbCheckHandle(h) && DbApi().SetInMessage(Cursor(h), static_cast<WORD>(size)) == 0;
}
BOOL SqlSetOutMessage(WORD h, LONG size) {
  return DbCheckHandle(h) && DbApi().SetOutMessage(Cursor(h), static_cast<WORD>(size)) == 0;
}

BOOL SqlGetParameterAll(WORD h, LONG parameter, LONG* value, HSTRING* text, BOOL number) {
  if (!DbCheckHandle(h)) return FALSE;
  if (number) {
    // Starts at zero because the client may fill only the low word. A lock time-out of -1 then
    // reads 0x0000FFFF, which LockTimeoutValue turns back into -1.
    DWORD v = 0;
    WORD length = 0;
    if (DbApi().GetParameter(Cursor(h), static_cast<WORD>(parameter), &v, &length)) return FALSE;
    *value = parameter == kParamLockTimeout ? LockTimeoutValue(v) : static_cast<LONG>(v);
    return TRUE;
  }
  char buffer[50] = "";
  WORD length = 0;
  if (DbApi().GetParameter(Cursor(h), static_cast<WORD>(parameter), buffer, &length)) return FALSE;
  // The closing zero goes where the client's length says, at the buffer's last index 49 at the
  // latest.
  buffer[std::min<WORD>(length, 49)] = 0;
  return LibStrSetText(text, buffer, 0);
}
BOOL SqlGetParameter(WORD h, LONG parameter, LONG* value, HSTRING* text) {
  if (!DbCheckHandle(h)) return FALSE;
  const DbpRow* row = FindDbp(parameter);
  if (!row) return FALSE;
  // The table row, not the caller, decides whether value or text is filled; the other one is left
  // untouched.
  return SqlGetParameterAll(h, row->parameter, value, text, !row->text);
}
BOOL SqlSetParameterAll(WORD h, LONG parameter, LONG value, LPCSTR text, BOOL number) {
  if (!DbCheckHandle(h)) return FALSE;
  if (number) {
    DWORD v = static_cast<DWORD>(value);
    return DbApi().SetParameter(Cursor(h), static_cast<WORD>(parameter), &v, 4) == 0;
  }
  const char* t = text ? text : "";
  WORD length = static_cast<WORD>(std::strlen(t));
  // Length 0 would read as a number: an empty text goes as its zero.
  return DbApi().SetParameter(Cursor(h), static_cast<WORD>(parameter), t, length ? length : 1) == 0;
}
BOOL SqlSetParameter(WORD h, LONG parameter, LONG value, LPCSTR) {
  if (!DbCheckHandle(h)) return FALSE;
  const DbpRow* row = FindDbp(parameter);
  if (!row || !row->settable) return FALSE;
  DWORD v = static_cast<DWORD>(value);
  // Length 0 marks the value as a number. No settable row holds text, so the text argument is not
  // used.
  return DbApi().SetParameter(Cursor(h), row->parameter, &v, 0) == 0;
}

BOOL SqlStore(WORD h, LPCSTR name, LPCSTR command) {
  if (!DbCheckHandle(h)) return FALSE;
  std::string text = command ? command : "";
  // Each carriage return becomes one space and line feeds stay, so the length of the command does
  // not change.
  for (char& c : text)
    if (c == '\r') c = ' ';
  const char* n = name ? name : "";
  if (DbApi().Store(Cursor(h), n, 0, text.c_str(), 0)) return PathResult(h);
  return TRUE;
}

BOOL SqlRetrieve(WORD h, LPCSTR name, LPCSTR bindNames, LPCSTR intoNames) {
  if (!DbCheckHandle(h)) return FALSE;
  BOOL refused = FALSE;
  // When the handle is busy, the answer for the caller comes back in refused and the current
  // statement is kept.
  if (DbRefuseBusy(h, &refused)) return refused;
  // Releasing after the retrieve would release the retrieved statement.
  DbReleaseStatement(h);
  if (DbApi().Retrieve(Cursor(h), name ? name : "", 0)) return PathResult(h);
  std::vector<std::string> into, binds;
  // Has to follow the retrieve, because the question is whether the retrieved command is a query.
  // Only then are INTO names read; bind names are read for any command.
  DbScanResult scan = DbIsQuery(h) ? DbScanIntoNames(intoNames ? intoNames : "", &into) : kScanOk;
  DbScanResult bindScan = DbScanBindNames(bindNames ? bindNames : "", &binds);
  // When both lists are wrong, the INTO list's error is the one reported.
  if (scan == kScanOk) scan = bindScan;
  if (scan != kScanOk) return DbRefuseNames(scan);
  return DbCompileNamedColumns(h, into, binds);
}

BOOL SqlDropStoredCmd(WORD h, LPCSTR name) {
  return DbCheckHandle(h) && DbApi().DropStored(Cursor(h), name ? name : "", 0) == 0;
}

BOOL DbSetCursorName(WORD h, LPCSTR name) {
  char buffer[40] = "";
  // Copies at most 39 characters into a zeroed buffer of 40, so a longer name is cut and still
  // ends in a zero.
  std::strncpy(buffer, name ? name : "", 39);
  return DbApi().SetCursorName(Cursor(h), buffer, static_cast<WORD>(std::strlen(buffer))) == 0;
}
BOOL SqlOpen(WORD h, LPCSTR cursorName) {
  if (!DbCheckHandle(h)) return FALSE;
  // A statement that is no query is refused before its cursor is named or anything is executed.
  if (!DbIsQuery(h)) return FALSE;
  DbSetCursorName(h, cursorName);
  return DbExecute(h, FALSE);
}
BOOL SqlClose(WORD h) { return DbCheckHandle(h) && DbSetCursorName(h, ""); }

BOOL DbSetCursorNameOnly(WORD h, LPCSTR name) {
  if (!DbCheckHandle(h)) return FALSE;
  // Differs from SqlClose in that a client failure goes through the error path, which decides the
  // result.
  return DbSetCursorName(h, name) ? TRUE : PathResult(h);
}

BOOL DbAnswerTrue(SHORT) { return TRUE; }

BOOL DbGetClientStatus(WORD h, LONG* status) {
  if (!DbCheckHandle(h)) return FALSE;
  BYTE record[24] = {};
  BOOL ok = DbApi().GetStatus(Cursor(h), record) == 0;
  // Translates the client's status byte: 1 becomes 2, 2 becomes 1, and 0 and 3 stay. Any value
  // above 3 is reported as 0.
  static const LONG kStatus[] = {0, 2, 1, 3};
  *status = record[22] < 4 ? kStatus[record[22]] : 0;
  return ok;
}


// Unpacks a message's parameters: an lParam of 0x000CFCDB gives error -805 from the signed low
// word and position 12 from the high word. The outputs are filled even when the handle is not
// valid; the result tells which it was.
BOOL SqlExtractArgs(LONG wParam, LONG lParam, WORD* h, LONG* error, LONG* position) {
  *h = static_cast<WORD>(wParam);
  *error = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
  *position = HIWORD(static_cast<DWORD>(lParam));
  return DbIsValidHandle(static_cast<WORD>(wParam));
}

LONG SqlPLSQLExecute(LONG array) { return array; }
