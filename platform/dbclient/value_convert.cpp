/*
 * Moves values between engine columns and the application's raw buffers, choosing the conversion
 * by the caller's data kind, with the column's own type deciding how the value is read. On a
 * fetch, store_column settles NULL first, then copies text, converts through column_integer or
 * column_double, or hands numbers and dates to their own converters. In the other direction
 * bind_value builds an engine Value from the bytes it is given. Failures come back as return
 * codes, and no state is kept between calls.
 */
#include "platform/dbclient/value_convert.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/dbclient/codes.h"
#include "platform/dbclient/number_values.h"
#include "platform/kernel/bytes.h"

namespace tarn::dbclient {

namespace {

// The column as a 64-bit integer; false when it is not a whole number.
bool column_integer(const RowView& row, int col, VType type, int64_t& out) {
  switch (type) {
    case VType::Int: out = row.integer(col); return true;
    case VType::Real: {
      double d = row.real(col);
      // The bound lies just under 2^63 (about 9.223e18), so the cast below cannot overflow. 3.0
      // passes as 3; 3.5, NaN and the infinities fail.
      if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) >= 9.2e18) return false;
      out = static_cast<int64_t>(d);
      return true;
    }
    case VType::Text: {
      std::string_view s = row.bytes(col);
      while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
      while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
      if (ec == std::errc() && p == s.data() + s.size()) return true;
      // Text that is no plain integer gets a second try as a double: "12.0" stops the first parse
      // at the point and then gives 12, while "12.5" and blank text fail. The integer parse comes
      // first because a double loses digits above 2^53.
      double d = 0;
      auto [q, ec2] = std::from_chars(s.data(), s.data() + s.size(), d);
      if (ec2 != std::errc() || q != s.data() + s.size() || d != std::floor(d) || std::fabs(d) >= 9.2e18)
        return false;
      out = static_cast<int64_t>(d);
      return true;
    }
    default: return false;
  }
}

bool column_double(const RowView& row, int col, VType type, double& out) {
  switch (type) {
    case VType::Int: out = static_cast<double>(row.integer(col)); return true;
    case VType::Real: out = row.real(col); return true;
    case VType::Text: {
      std::string_view s = row.bytes(col);
      while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
      while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
      return ec == std::errc() && p == s.data() + s.size() && !s.empty();
    }
    default: return false;
  }
}

}  // namespace

WORD store_column(const RowView& row, int col, const SelectBuffer& sb, BYTE* length, BYTE* status) {
  *length = 0;
  *status = 0;
  auto* out = static_cast<BYTE*>(sb.buffer);
  VType type = row.type(col);
  if (type == VType::Null) {
    // For NULL only the text kinds touch the buffer, and only if it has room for the zero; other
    // kinds keep their old bytes, so the caller must look at the length.
    if (sb.length && (sb.kind == kKindText || sb.kind == kKindString)) out[0] = 0;
    return kOk;
  }
  switch (sb.kind) {
    case kKindText:
    case kKindString: {
      std::string_view s = row.bytes(col);
      size_t n = s.size();
      if (n > sb.length) {
        n = sb.length;
        *status = 1;
      }
      if (n) std::memcpy(out, s.data(), n);  // an empty text may have no bytes at all
      // The zero is written only when a byte is left. "ABCDE" in a buffer of 5 fills it with no
      // zero and status 0; in a buffer of 3 it becomes "ABC" with status 1.
      if (n < sb.length) out[n] = 0;
      *length = static_cast<BYTE>(n);
      return kOk;
    }
    case kKindInt32:
    case kKindInt64: {
      size_t size = sb.kind == kKindInt32 ? 4 : 8;
      if (sb.length < size) return kErrBufferTooSmall;
      int64_t v = 0;
      if (!column_integer(row, col, type, v)) return kErrConversion;
      if (size == 4) {
        // A value outside 32 bits is refused rather than cut: 2147483648 gives kErrConversion.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return kErrConversion;
        put32(out, static_cast<uint32_t>(static_cast<int32_t>(v)));
      } else {
        // The low half goes first, the order in which bind_value reads it back.
        put32(out, static_cast<uint32_t>(v));
        put32(out + 4, static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
      }
      *length = static_cast<BYTE>(size);
      return kOk;
    }
    case kKindDouble: {
      if (sb.length < 8) return kErrBufferTooSmall;
      double d = 0;
      if (!column_double(row, col, type, d)) return kErrConversion;
      std::memcpy(out, &d, 8);
      *length = 8;
      return kOk;
    }
    case kKindNumber:
      return column_to_number(row, col, type, out, sb.length, length);
    case kKindDateTime:
    case kKindDate:
    case kKindTime:
      return column_to_date(row, col, sb.kind, out, sb.length, length);
  }
  return kErrBadDataKind;
}

WORD bind_value(BYTE kind, const void* data, BYTE length, Dialect dialect, Value& out) {
  const auto* p = static_cast<const BYTE*>(data);
  // A null pointer passes only with length 0, which every known kind below turns into NULL before
  // reading any data.
  if (!p && length) return kErrConversion;
  switch (kind) {
    case kKindText:
    case kKindString: {
      // The length counts the terminating zero; the text ends at the first zero.
      size_t n = p ? strnlen(reinterpret_cast<const char*>(p), length) : 0;
      out = n == 0 ? Value::null() : Value::text(std::string(reinterpret_cast<const char*>(p), n));
      return kOk;
    }
    case kKindInt32:
      if (length == 0) { out = Value::null(); return kOk; }
      if (length < 4) return kErrConversion;
      out = Value::integer(gets32(p));
      return kOk;
    case kKindInt64:
      if (length == 0) { out = Value::null(); return kOk; }
      if (length < 8) return kErrConversion;
      // The high half is widened before the shift, since shifting a 32-bit value by 32 is
      // undefined.
      out = Value::integer(static_cast<int64_t>(get32(p) | (static_cast<uint64_t>(get32(p + 4)) << 32)));
      return kOk;
    case kKindDouble: {
      if (length == 0) { out = Value::null(); return kOk; }
      if (length < 8) return kErrConversion;
      double d;
      // Copied bytewise because the application's data need not be aligned for a double.
      std::memcpy(&d, p, 8);
      out = Value::real(d);
      return kOk;
    }
    case kKindNumber:
      if (length == 0) { out = Value::null(); return kOk; }
      return number_to_value(p, length, dialect, out);
    case kKindDateTime:
    case kKindDate:
    case kKindTime:
      if (length == 0) { out = Value::null(); return kOk; }
      return date_to_value(kind, p, length, out);
  }
  return kErrBadDataKind;
}

}  // namespace tarn::dbclient
