/*
 * Turns the raw bytes of a window item's two query records into structures. The readers copy an
 * attribute's bytes out of the item and hand the copy to a parser, which moves a position forward
 * and checks the remaining length before each step. The type and format lookups parse the whole
 * column list again on each call and keep nothing between calls.
 */
#include "data/query_defs.h"

#include <cstring>

#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "platform/kernel/bytes.h"

namespace {

// Three 20-byte fields start at 0, 20 and 40, the flags are at 118, the keys at 120 to 124, and
// the texts start at 160.
constexpr size_t kDescFixed = 160, kFlags = 118, kKeys = 120, kMaxKeys = 5, kField = 20;
constexpr size_t kListFixed = 6, kRecordFixed = 48;

// A zero-ended text that may not reach its zero inside the record.
std::string Text(const BYTE* at, size_t room) {
  size_t n = 0;
  while (n < room && at[n]) ++n;
  return std::string(reinterpret_cast<const char*>(at), n);
}

// Reads the next zero-ended string; FALSE when the record ends first.
bool NextString(const BYTE* bytes, size_t length, size_t* pos, std::string* out) {
  if (*pos >= length) return false;
  const BYTE* at = bytes + *pos;
  const void* end = std::memchr(at, 0, length - *pos);
  if (!end) return false;
  // Stepping past the zero leaves pos at most equal to length, so a caller's length - pos cannot
  // wrap.
  size_t n = static_cast<const BYTE*>(end) - at;
  out->assign(reinterpret_cast<const char*>(at), n);
  *pos += n + 1;
  return true;
}

BOOL ReadRecord(HITEM item, BYTE kind, std::vector<BYTE>* out) {
  WORD len = 0;
  BYTE* d = item ? ItemFindAttr(item, kind, &len) : nullptr;
  if (!d) return FALSE;
  out->assign(d, d + len);
  return TRUE;
}

// The library's column type codes as the value kinds of query columns.
WORD ApiTypeToKind(BYTE type) {
  if (type == 0 || type >= 20) return 0;
  if ((type >= 4 && type <= 6) || (type >= 13 && type <= 18)) return 2;
  if (type >= 8 && type <= 10) return 4;
  return 1;
}

}  // namespace

BOOL QryParseTableDesc(const BYTE* b, size_t length, QryTableDesc* out) {
  *out = QryTableDesc{};
  if (!b || length < kDescFixed) return FALSE;
  out->database = Text(b, kField);
  out->user = Text(b + kField, kField);
  out->password = Text(b + 2 * kField, kField);
  out->flags = b[kFlags];
  // Bytes 2, 3, 0, 7 give keys 2 and 3: the first zero ends the list.
  for (size_t i = 0; i < kMaxKeys && b[kKeys + i]; ++i) out->keyColumns.push_back(b[kKeys + i]);
  size_t pos = kDescFixed;
  // A text without its closing zero stays empty, as do those after it, and the record still counts
  // as read.
  for (std::string& t : out->text)
    if (!NextString(b, length, &pos, &t)) break;
  return TRUE;
}

// A failure inside the loop leaves the columns read so far in out, so the answer must be checked
// first.
BOOL QryParseColumnList(const BYTE* b, size_t length, QryColumnList* out) {
  *out = QryColumnList{};
  if (!b || length < kListFixed) return FALSE;
  WORD count = tarn::get16(b + 4);
  size_t pos = kListFixed;
  for (WORD i = 0; i < count; ++i) {
    if (length - pos < kRecordFixed) return FALSE;
    const BYTE* r = b + pos;
    QryColumn c;
    c.width = static_cast<long>(static_cast<int32_t>(tarn::get32(r + 2)));
    c.x = static_cast<int16_t>(tarn::get16(r + 12));
    c.y = static_cast<int16_t>(tarn::get16(r + 14));
    WORD blockLength = tarn::get16(r + 16);
    c.flags = tarn::get32(r + 18);
    c.lastWord = tarn::get16(r + 22);
    c.clearFirstBit = tarn::get16(r + 24) != 0;
    c.dbType = r[28];
    pos += kRecordFixed;
    if (!NextString(b, length, &pos, &c.title) || !NextString(b, length, &pos, &c.sqlName) ||
        !NextString(b, length, &pos, &c.format) || length - pos < blockLength)
      return FALSE;
    c.block.assign(b + pos, b + pos + blockLength);
    pos += blockLength;
    out->columns.push_back(std::move(c));
  }
  return TRUE;
}

BOOL QryReadTableDesc(HITEM item, QryTableDesc* out) {
  std::vector<BYTE> r;
  return ReadRecord(item, DK_VANTORQUERYDEF, &r) && QryParseTableDesc(r.data(), r.size(), out);
}

BOOL QryReadColumnList(HITEM item, QryColumnList* out) {
  std::vector<BYTE> r;
  return ReadRecord(item, DK_VANTORCOLUMNINFO, &r) && QryParseColumnList(r.data(), r.size(), out);
}

BOOL QryGetColumnDataType(int index, HITEM item, WORD* kind, WORD* second) {
  QryColumnList list;
  if (!QryReadColumnList(item, &list)) return FALSE;
  int w = static_cast<int>(list.columns.size());
  // One past the end is accepted: with 3 columns, 0 to 2 are columns, 3 is the hidden one and 4
  // fails.
  if (index < 0 || index > w) return FALSE;
  WORD k = 2;
  if (index < w && list.columns[index].dbType) k = ApiTypeToKind(list.columns[index].dbType);
  if (kind) *kind = k;
  if (second) *second = 0;
  return TRUE;
}

int QryGetColumnFormat(HITEM item, int index, LPSTR buffer, int maxLength) {
  if (!buffer || maxLength < 0) return 0;
  buffer[0] = 0;
  QryColumnList list;
  if (!QryReadColumnList(item, &list) || index < 0 || index >= static_cast<int>(list.columns.size())) return 0;
  const std::string& f = list.columns[index].format;
  // The buffer needs maxLength + 1 bytes: a 10-byte format with maxLength 4 copies 4 and puts the
  // zero at buffer[4].
  int n = static_cast<int>(f.size()) < maxLength ? static_cast<int>(f.size()) : maxLength;
  std::memcpy(buffer, f.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}
