/*
 * Turns a client code into its fixed English wording by looking it up in one constant array of
 * rows, each a code with a text, a reason and a remedy. The lookup by code is a binary search, so
 * it depends on the rows standing in ascending numeric order of their codes; a new row belongs
 * where its number falls, not at the end or beside a related message. The whole array can also be
 * handed out for walking. Both functions give pointers into the same read-only storage, so nothing
 * is allocated, no state changes between calls, and no start-up call has to come first.
 */
#include "platform/dbclient/error_table.h"

#include <algorithm>
#include <iterator>

#include "platform/dbclient/codes.h"

namespace tarn::dbclient {
namespace {

// Sorted by code.
constexpr ErrorMessage kMessages[] = {
    {kFetchEnd, "End of data", "The last row has been fetched.",
     "Nothing to do; stop fetching."},
    {kFetchUpdated, "Row updated since it was read", "Another cursor changed the row after the result set was built.",
     "Fetch the row again to see its current values."},
    {kFetchDeleted, "Row deleted since it was read", "Another cursor deleted the row after the result set was built.",
     "Skip the row."},
    {kErrTextNotFound, "Error text not found", "The code has no entry in the message table.",
     "Look the code up in the client's documentation."},
    {kPositionEnd, "End of result set", "The row number lies after the last row of the result set.",
     "Ask for the result set's row count and position within it."},
    {kErrDbNotFound, "Database not found",
     "The database name is neither in the client's settings file nor a database file in the data folder.",
     "Check the name, add it to the settings file, or create the database file."},
    {kErrDbCannotOpen, "Database cannot be opened",
     "The database file exists but cannot be opened: it is not a database, or access is denied.",
     "Check the file and its permissions."},
    {kErrServerUnavailable, "Database server not available",
     "The server named in the settings file could not be reached or refused the connection.",
     "Check that the server runs and that the settings entry names the right host, port and database."},
    {kErrInvalidPassword, "Invalid password", "The password does not match the user name.",
     "Enter the user's password."},
    {kErrInvalidUser, "Invalid user name", "The database knows no user of that name.",
     "Enter a user name that the database knows."},
    {kErrBadConnectText, "Invalid connect text",
     "The connect text is not of the form database/user/password, or a part is too long.",
     "Give the database name, user name and password separated by slashes."},
    {kErrBadSettingsEntry, "Invalid database settings entry",
     "The settings file's line for this database cannot be used (unknown engine, bad connection options, or a "
     "password written into the file).",
     "Correct the line; keep passwords out of the settings file."},
    {kErrNotStarted, "Client library not started", "A call came before the start-up call or after the shut-down.",
     "Start the client library first."},
    {kErrInvalidCursor, "Invalid cursor", "The cursor number names no open connection.",
     "Connect first, and use the cursor that the connect returned."},
    {kErrNotCompiled, "No statement compiled", "The cursor has no compiled statement for this operation.",
     "Compile a statement first."},
    {kErrNotExecuted, "Statement not executed", "Rows can be fetched only after the query has been executed.",
     "Execute the statement before fetching."},
    {kErrBadBindNumber, "Bind number out of range",
     "The bind number is 0 or larger than the number of bind variables of the statement.",
     "Bind only the positions :1, :2, ... that the statement uses."},
    {kErrBadColumnNumber, "Column number out of range",
     "The column number is 0 or larger than the number of select-list columns.",
     "Use column numbers from 1 to the select count."},
    {kErrBadDataKind, "Unsupported data kind", "The data kind of the bind or select buffer is not one the client knows.",
     "Use a text, String, integer, floating-point, Number or Date/Time kind."},
    {kErrConversion, "Data conversion error",
     "The value cannot be converted to or from the kind asked for (not a number, not a date, or out of range).",
     "Fetch the column as text, or change the value."},
    {kErrLongSequence, "Long operation out of sequence",
     "A long read or write was asked for without the call that starts it, or for another column.",
     "Bind the long value first (or fetch a row) and end each long operation."},
    {kErrNotResultSet, "Not in result set mode", "Positioning and row counts need result set mode.",
     "Start result set mode on the cursor."},
    {kErrBadRowNumber, "Invalid row number", "Row numbers count from 0 and cannot be negative.",
     "Give a row number of 0 or more."},
    {kErrUnknownParameter, "Unknown parameter", "The parameter number is not one the client knows.",
     "Use one of the documented parameter numbers."},
    {kErrReadOnlyParameter, "Parameter cannot be set", "The parameter can be read but not set.",
     "Read it only."},
    {kErrBadIsolation, "Invalid isolation level", "The level is not RR, CS, RL or RO.",
     "Use RR (repeatable read), CS (cursor stability), RL (release locks) or RO (read only)."},
    {kErrStoredNotFound, "Stored command not found", "The database holds no stored command of that name.",
     "Store the command first, or check its name."},
    {kErrBadCursorName, "Invalid cursor name", "Cursor names are 1 to 18 letters, digits or underscores.",
     "Use a shorter name of letters, digits and underscores."},
    {kErrBadStoredName, "Invalid stored command name",
     "Stored command names are 1 to 39 letters, digits, underscores, periods or dollar signs.",
     "Use a shorter name of those characters."},
    {kErrBadCatalog, "Invalid catalog command",
     "The CATALOG command names an unknown list or column, or its table is not given as \"creator\".\"table\".",
     "Use CATALOG TABLE SELECT ... or CATALOG COLUMN SELECT ... FROM \"creator\".\"table\"."},
    {kErrStatementTooLong, "Statement too long", "The statement text is longer than the client accepts.",
     "Shorten the statement."},
    {kErrNotSupported, "Operation not supported", "The database engine of this connection does not support it.",
     "Use another way to reach the same result."},
    {kErrBufferTooSmall, "Buffer too small", "The value does not fit into the buffer given.",
     "Give a larger buffer."},
    {kErrCancelled, "Operation cancelled", "The application stopped the operation while it waited.",
     "Run the operation again when it is wanted."},
    {kErrCursorBusy, "Cursor busy",
     "The cursor was used from inside the wait of a call of its own that has not returned yet.",
     "Use another cursor while a call waits, or wait until the call returns."},
    {kErrLockTimeout, "Lock time-out", "Another connection held a lock for longer than the lock time-out.",
     "Try again later, or raise the lock time-out."},
    {kErrDeadlock, "Deadlock", "Two connections waited for each other's locks; the transaction was rolled back.",
     "Run the transaction again."},
    {kErrConflict, "Transaction conflict",
     "Another connection changed the same rows since this transaction began; the transaction was rolled back.",
     "Run the transaction again."},
    {kErrSyntax, "SQL syntax error", "The statement text is not valid SQL for this database.",
     "Correct the statement near the error position."},
    {kErrNoSuchTable, "Table or view not found", "The statement names a table or view that does not exist.",
     "Check the name, or create the table."},
    {kErrNoSuchColumn, "Column not found", "The statement names a column that the table does not have.",
     "Check the column name."},
    {kErrUniqueViolation, "Duplicate key", "The row would repeat a value of a unique index or primary key.",
     "Change the key value, or update the existing row."},
    {kErrConstraint, "Constraint violation",
     "The row breaks a NOT NULL, CHECK or foreign key rule of the table.", "Change the values of the row."},
    {kErrPermission, "Permission denied", "The user may not do this with the object.",
     "Ask the database owner for the privilege."},
    {kErrTypeMismatch, "Data type mismatch", "A value or expression has a type that does not fit where it is used.",
     "Convert the value, or bind it with a matching kind."},
    {kErrReadOnly, "Database is read-only",
     "The connection cannot change data (read-only isolation or a read-only database file).",
     "Use another isolation level, or check the file's permissions."},
    {kErrBusy, "Database busy", "The database is locked by another connection.", "Try again later."},
    {kErrIo, "Database input/output error", "The database file or the server's storage could not be read or written.",
     "Check free disk space and the file system."},
    {kErrCorrupt, "Database file damaged", "The database file is not a well-formed database.",
     "Restore the database from a backup."},
    {kErrValueTooLong, "Value too long", "A value is longer than its column allows.",
     "Shorten the value, or widen the column."},
    {kErrArithmetic, "Arithmetic error", "A division by zero or a numeric overflow happened.",
     "Check the values used in the expression."},
    {kErrObjectExists, "Object already exists", "A table, index or view of that name exists already.",
     "Drop it first, or use another name."},
    {kErrEngine, "Database engine error", "The database engine reported an error that has no code of its own here.",
     "Read the engine's message, which follows the error text."},
};

}  // namespace

// Hands out the array itself rather than a copy, with its size through the out parameter, because
// a bare pointer carries no length and no closing row marks the end. A caller walks indexes 0 to
// count minus 1. The count is written unconditionally, so the argument must point to a real
// size_t; a caller that needs just one message can use find_error_message instead.
const ErrorMessage* error_messages(size_t* count) {
  *count = std::size(kMessages);
  // The array decays to a pointer to its first row. It has static storage and its strings are
  // literals, so the pointer and the texts behind it stay valid for the whole run of the program,
  // and the caller must neither free nor change them.
  return kMessages;
}

// Finds the row by binary search, which takes about six comparisons for the fifty-odd rows. The
// result points into the shared array, so it may be kept without copying and must not be freed. A
// code without a row is an ordinary outcome reported as nullptr, so a caller has to test the
// result before reading its text, reason or remedy. Were two rows to carry the same code, the
// first would be returned and the second could never be reached through here.
const ErrorMessage* find_error_message(WORD code) {
  // lower_bound gives the first row whose code is not less than the one asked for, which is not
  // yet a match. With rows for codes 1, 2 and 5, asking for 2 stops at 2, asking for 3 stops at 5,
  // and asking for 9 gives the end. The comparison takes a row on the left and a plain code on the
  // right, the order in which lower_bound passes them, so no dummy row has to be built for the
  // search.
  auto it = std::lower_bound(std::begin(kMessages), std::end(kMessages), code,
                             [](const ErrorMessage& m, WORD c) { return m.code < c; });
  // Both ways of missing are sorted out here: the end means that every row has a smaller code, and
  // a differing code means that the search stopped at the next larger one. The end test must come
  // first, since the end lies past the last row and must not be dereferenced. Without the second
  // test an unknown code would get the message of its larger neighbour.
  if (it == std::end(kMessages) || it->code != code) return nullptr;
  // For a built-in array the iterator is already a plain pointer to the row, so it can be returned
  // as it is.
  return it;
}

}  // namespace tarn::dbclient
