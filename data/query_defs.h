// The two records a query table window item carries: its query definition
// (the SELECT, FROM, WHERE and key texts, connection values, flags, key
// columns) and its column list. Read whole and checked against their
// lengths: a short or damaged record reads as having less, never past its
// end.
#pragma once

#include <string>
#include <vector>

#include "model/item.h"

// Flag bits of the definition.
constexpr unsigned char kQryQueryBased = 0x01;  // no ROWID, the key columns are used
constexpr unsigned char kQryOwnWhere = 0x02;    // the WHERE text is joined with the conditions

struct QryTableDesc {
  std::string database, user, password;
  unsigned char flags = 0;
  std::vector<int> keyColumns;  // 1-based, at most 5
  // The SELECT, FROM, WHERE, key WHERE template and first further clause;
  // missing ones are empty.
  std::string text[5];
  const std::string& select() const { return text[0]; }
  const std::string& from() const { return text[1]; }
  const std::string& where() const { return text[2]; }
  const std::string& keyTemplate() const { return text[3]; }
  const std::string& further() const { return text[4]; }
};

struct QryColumn {
  long width = 0;  // thousandths of an inch
  int x = -1, y = -1;
  unsigned long flags = 0;
  unsigned short lastWord = 0;
  bool clearFirstBit = false;
  unsigned char dbType = 0;
  std::string title, sqlName, format;
  std::vector<unsigned char> block;
};

struct QryColumnList {
  std::vector<QryColumn> columns;  // W records, column k is columns[k - 1]
};

// Parses the records' bytes; FALSE when the fixed part is cut short.
BOOL QryParseTableDesc(const BYTE* bytes, size_t length, QryTableDesc* out);
BOOL QryParseColumnList(const BYTE* bytes, size_t length, QryColumnList* out);

// The records of a window item of the current outline; FALSE when it has
// none (or it is damaged).
BOOL QryReadTableDesc(HITEM item, QryTableDesc* out);
BOOL QryReadColumnList(HITEM item, QryColumnList* out);

// A column's value kind for the compiler and the engine: the hidden column
// (index W) is a Number, another column's from its database type (a Number
// when none is given). FALSE without a column list.
BOOL QryGetColumnDataType(int index, HITEM item, WORD* kind, WORD* second);
// The column's format text into the buffer (at most maxLength bytes and a
// zero); its length. Empty for the hidden column or without a list.
int QryGetColumnFormat(HITEM item, int index, LPSTR buffer, int maxLength);
