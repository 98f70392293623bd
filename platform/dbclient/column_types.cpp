/*
 * Maps the type names that tables declare to the library's type codes, and those codes to catalog
 * names, client types and display lengths. describe_declared_type looks for fragments of the
 * upper-cased name, and the first test that matches decides.
 */
#include "platform/dbclient/column_types.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/dbclient/codes.h"

namespace tarn::dbclient {

namespace {
constexpr int kDefaultLength = 254;
}

void describe_declared_type(std::string_view decl, ColumnDesc& out) {
  std::string u;
  for (char c : decl) u.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  int args[2] = {-1, -1};
  size_t paren = u.find('(');
  if (paren != std::string::npos) {
    const char* p = u.c_str() + paren + 1;
    char* end = nullptr;
    // "VARCHAR(MAX)" has no number, so strtol gives 0, which later tests treat like a missing
    // length.
    args[0] = static_cast<int>(std::strtol(p, &end, 10));
    if (end && *end == ',') args[1] = static_cast<int>(std::strtol(end + 1, &end, 10));
    if (args[0] < 0) args[0] = -1;
    // Cuts off the arguments and all that follows: "TIMESTAMP(6) WITH TIME ZONE" is matched as
    // "TIMESTAMP".
    u.resize(paren);
  }
  // These are substring tests, so their order matters. "LONG VARCHAR" also holds CHAR, "SMALLINT"
  // and "BIGINT" hold INT, and "DATETIME" holds both DATE and TIME; the narrower test has to come
  // first.
  auto has = [&](const char* w) { return u.find(w) != std::string::npos; };
  out.precision = 0;
  out.scale = 0;
  if (u.empty()) {
    out.type = kTypeVarchar;
    out.length = kDefaultLength;
  } else if (has("LONG") || has("TEXT") || has("CLOB") || has("BLOB") || has("BYTEA") || has("BINARY")) {
    out.type = kTypeLong;
    out.length = 0;
  } else if (has("SMALLINT") || has("BOOL") || has("TINYINT")) {
    out.type = kTypeSmallint;
    out.length = 2;
  } else if (has("BIGINT") || has("INT8")) {
    // INTEGER is 4 bytes here, so a 64-bit integer is described as a decimal of 19 digits, enough
    // for its largest value.
    out.type = kTypeDecimal;
    out.length = 8;
    out.precision = 19;
  } else if (has("INT") && !has("INTERVAL") && !has("POINT")) {
    out.type = kTypeInteger;
    out.length = 4;
  } else if (has("CHAR")) {
    // Without a length, CHAR means 1 and VARCHAR 254. Anything longer than 254 becomes a long
    // value, so VARCHAR(300) is LONG with length 0.
    int n = args[0] > 0 ? args[0] : (has("VAR") ? kDefaultLength : 1);
    if (n > kDefaultLength) {
      out.type = kTypeLong;
      out.length = 0;
    } else {
      out.type = has("VAR") ? kTypeVarchar : kTypeChar;
      out.length = n;
    }
  } else if (has("DEC") || has("NUMERIC") || has("NUMBER") || has("MONEY")) {
    if (args[0] > 0) {
      out.type = kTypeDecimal;
      out.precision = args[0];
      out.scale = args[1] > 0 ? args[1] : 0;
      // Two digits to a byte plus room for one more: precision 10 gives 6, precision 9 gives 5.
      out.length = (args[0] + 2) / 2;
    } else {
      out.type = kTypeFloat;
      out.length = 8;
    }
  } else if (has("REAL") || has("FLOA") || has("DOUB")) {
    out.type = kTypeFloat;
    out.length = 8;
  } else if (has("TIMESTAMP") || has("DATETIME")) {
    out.type = kTypeTimestamp;
    out.length = 26;
  } else if (has("DATE")) {
    out.type = kTypeDate;
    out.length = 10;
  } else if (has("TIME")) {
    out.type = kTypeTime;
    out.length = 15;
  } else {
    out.type = kTypeVarchar;
    out.length = kDefaultLength;
  }
}

const char* column_type_name(BYTE type) {
  // Indexed by type code, so the order must follow ColumnType; code 0 has the empty name.
  static const char* const kNames[] = {"",       "INTEGER", "SMALLINT", "FLOAT", "CHAR",     "VARCHAR",
                                       "LONGVAR", "DECIMAL", "DATE",     "TIME",  "TIMESTMP"};
  return type <= kTypeTimestamp ? kNames[type] : "";
}

BYTE client_type_of(BYTE type) {
  switch (type) {
    case kTypeInteger:
    case kTypeSmallint:
    case kTypeFloat:
    case kTypeDecimal:
      return kClientNumber;
    case kTypeLong:
      return kClientLong;
    case kTypeDate:
    case kTypeTime:
    case kTypeTimestamp:
      return kClientDateTime;
    default:
      return kClientChar;
  }
}

int display_length(const ColumnDesc& d) {
  switch (d.type) {
    // Room for "-2147483648", as 6 below is for "-32768".
    case kTypeInteger: return 11;
    case kTypeSmallint: return 6;
    case kTypeFloat: return 27;
    case kTypeChar:
    case kTypeVarchar: return d.length;
    case kTypeLong: return 4;
    case kTypeDecimal: return d.precision + 1;
    case kTypeDate: return 10;
    case kTypeTime: return 15;
    case kTypeTimestamp: return 26;
  }
  return d.length;
}

}  // namespace tarn::dbclient
