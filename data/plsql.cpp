// Stored procedure calls of the two brands that have them. The engines
// behind the client answer other brands, so the call stops at the brand.
#include <cstring>

#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "platform/dbclient/dbapiw.h"

using namespace tarn::dbclient;

namespace {
constexpr UINT kNotPlsqlDatabase = 3429;
constexpr UINT kNoLeftParenthesis = 3430;
constexpr UINT kNoRightParenthesis = 3431;
constexpr UINT kTooManyParameters = 3434;
constexpr UINT kNoFunctionMatch = 3435;
constexpr DWORD kBrandOracle = 4, kBrandOracle7 = 28;
constexpr int kMaxArguments = 255;
}  // namespace

BOOL SqlPLSQLCommand(WORD h, LPCSTR command) {
  if (!DbCheckHandle(h)) return FALSE;
  DWORD brand = 0;
  WORD length = 0;
  if (DbwGetParameter(DbRecord(h)->cursor, kParamBrand, &brand, &length) ||
      (brand != kBrandOracle && brand != kBrandOracle7))
    return DbFatalError(kNotPlsqlDatabase);
  SqlSetResultSet(h, FALSE);
  DbReleaseStatement(h);
  const char* text = command ? command : "";
  const char* open = std::strchr(text, '(');
  if (!open) return DbFatalError(kNoLeftParenthesis);
  int arguments = 0;
  for (const char* at = open + 1;;) {
    const char* comma = std::strchr(at, ',');
    const char* close = std::strchr(at, ')');
    if (!comma && !close) return DbFatalError(kNoRightParenthesis);
    if (++arguments > kMaxArguments) return DbFatalError(kTooManyParameters);
    if (!comma) break;
    at = comma + 1;
  }
  // The procedure description and the binds by name need a client brand
  // that describes procedures; none of ours does.
  return DbFatalError(kNoFunctionMatch);
}
