// The statement scanner: finds and removes a SELECT's INTO list and turns
// every bind variable (a colon and a variable name) into its position
// number, so that the text the client compiles holds only :1, :2, ...
// The names travel apart from the text and their values are bound, never
// written into the statement.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/wintypes.h"

constexpr size_t kDbMaxNameChars = 97;    // longer names are refused
// The client numbers columns and binds in one byte.
constexpr size_t kDbMaxIntoNames = 255;
constexpr size_t kDbMaxBindNames = 255;

// TRUE when, after leading white space, the text starts with SELECT or
// CATALOG (any case); the test looks at the characters only.
BOOL DbIsSelectText(LPCSTR text);
BOOL DbIsCreateText(LPCSTR text);

// The offset of the separator before an INTO keyword outside quotes, 0
// when there is none.
size_t DbFindInto(const std::string& text, char separator);

// The next ':'-prefixed name at text[at]: skips the characters of `skip`,
// then wants ':' and reads the name up to a delimiter (blank, comma, line
// break, tab, ')' or quote). Answers the characters consumed (0 when no
// name follows) and the name without its colon.
size_t DbNextColonName(const std::string& text, size_t at, const char* skip, std::string* name);

struct DbScannedStatement {
  std::string text;  // what the client compiles
  std::vector<std::string> into;
  std::vector<std::string> binds;
};

enum DbScanResult { kScanOk = 0, kScanNameTooLong, kScanTooManyNames };

// Scans a statement (carriage returns become blanks): the INTO list of a
// SELECT is read and blanked; outside quoted literals every ':' followed
// by a name becomes ':N'. A CREATE statement gets no bind scan.
DbScanResult DbScanStatement(LPCSTR statement, DbScannedStatement* out);

// Names of a bind-names or INTO-names text, as a stored command's
// retrieve reads them (every colon not followed by a digit starts a name),
// refused as a statement's are.
DbScanResult DbScanBindNames(const std::string& text, std::vector<std::string>* names);
DbScanResult DbScanIntoNames(const std::string& text, std::vector<std::string>* names);
