// Applications kept in a database table, one row per stored application:
// TQNAME (the row key), TQAPP (the whole application file, a long value)
// and TQLASTMOD (when the row was last written). The table name is the
// caller's and must be an identifier; the stored name is always bound.
#pragma once

#include "platform/kernel/wintypes.h"

// The 13-byte Date/Time value of a row's time stamp.
constexpr WORD kLibTimestampBytes = 13;

// TRUE for a table name that may stand in a statement as it is: one or two
// dot-separated names of letters, digits and _ $ #, not starting with a
// digit, at most 100 characters.
BOOL DbLibTableNameValid(LPCSTR table);

// Writes the stored application of the named row into fileName. With
// headerOnly, reads its first headerLength bytes into header instead and
// writes no file: TRUE exactly when the value is longer than that and all
// of them were read. FALSE after an error box otherwise.
BOOL DbLoadAppFromDb(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPCSTR fileName,
                     BOOL headerOnly = FALSE, WORD headerLength = 0, LPBYTE header = nullptr);
// Stores the file's contents into the named row and sets its time stamp;
// a name with no row changes nothing and answers FALSE after a box.
BOOL DbSaveAppToDb(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPCSTR fileName);
// Reads the row's TQLASTMOD into value (kLibTimestampBytes) and its fetched
// length; failures are reported at item.
BOOL DbGetAppTimestamp(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPBYTE value,
                       BYTE* length, DWORD item);
// TRUE when a connection with these values succeeds; it is closed at once.
BOOL DbTestConnect(LPCSTR database, LPCSTR user, LPCSTR password);

// Test seam: what fetches a stored application into a file (null: the
// table's own).
using DbLibraryLoader = BOOL (*)(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password,
                                 LPCSTR fileName);
void DbSetLibraryLoader(DbLibraryLoader loader);
// Test seam: what stores a file into a row (null: the table's own).
void DbSetLibrarySaver(DbLibraryLoader saver);
