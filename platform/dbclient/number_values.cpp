#include "platform/dbclient/number_values.h"

#include "platform/dbclient/codes.h"

namespace tarn::dbclient {

// The 13-byte form belongs to the number library; until it is linked these
// kinds are refused.
WORD column_to_number(const RowView&, int, BYTE*, BYTE, BYTE* count) {
  *count = 0;
  return kErrBadDataKind;
}
WORD column_to_date(const RowView&, int, BYTE, BYTE*, BYTE, BYTE* count) {
  *count = 0;
  return kErrBadDataKind;
}
WORD number_to_value(const BYTE*, BYTE, Dialect, Value&) { return kErrBadDataKind; }
WORD date_to_value(BYTE, const BYTE*, BYTE, Value&) { return kErrBadDataKind; }

}  // namespace tarn::dbclient
