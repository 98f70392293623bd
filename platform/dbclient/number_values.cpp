#include "platform/dbclient/number_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dbclient/codes.h"
#include "platform/numlib/number.h"

namespace tarn::dbclient {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

WORD put_digits(const NUMBER& n, BYTE marks, BYTE* digits, BYTE room, BYTE* count) {
  int cnt = NumDigitCount(&n);
  if (cnt > room) return kErrBufferTooSmall;
  *count = static_cast<BYTE>(cnt == 0 ? 0 : (cnt | marks));
  if (room >= NUM_MAX_DIGIT_BYTES) {
    // A made value's bytes after its own are zero: one fixed-size move.
    std::memcpy(digits, n.b + 1, NUM_MAX_DIGIT_BYTES);
    return kOk;
  }
  // The bytes after the value's are cleared too, so that the caller's slot
  // holds the value's one byte form whatever it held before.
  int clear = std::min<int>(room, NUM_MAX_DIGIT_BYTES);
  int kept = std::min(cnt, clear);
  std::memcpy(digits, n.b + 1, static_cast<size_t>(kept));
  std::memset(digits + kept, 0, static_cast<size_t>(clear - kept));
  return kOk;
}

// Reads up to `width` digits; false when there are none.
bool read_int(std::string_view& s, int width, int& out) {
  int n = 0, got = 0;
  while (!s.empty() && got < width && std::isdigit(static_cast<unsigned char>(s.front()))) {
    n = n * 10 + (s.front() - '0');
    s.remove_prefix(1);
    ++got;
  }
  out = n;
  return got > 0;
}

bool read_time(std::string_view& s, DATEREC& r) {
  int h, m, sec = 0;
  if (!read_int(s, 2, h) || s.empty() || s.front() != ':') return false;
  s.remove_prefix(1);
  if (!read_int(s, 2, m)) return false;
  if (!s.empty() && s.front() == ':') {
    s.remove_prefix(1);
    if (!read_int(s, 2, sec)) return false;
    if (!s.empty() && s.front() == '.') {
      s.remove_prefix(1);
      int micros = 0, digits = 0;
      while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.front()))) {
        if (digits < 6) micros = micros * 10 + (s.front() - '0');
        ++digits;
        s.remove_prefix(1);
      }
      for (; digits < 6; ++digits) micros *= 10;
      r.microsecond = static_cast<DWORD>(micros);
    }
  }
  r.hour = static_cast<WORD>(h);
  r.minute = static_cast<WORD>(m);
  r.second = static_cast<WORD>(sec);
  return true;
}

// The engines' date and time texts: "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.f]]"
// (or with a T), "HH:MM[:SS[.f]]"; a time zone offset after the time is
// dropped.
bool parse_date_text(std::string_view s, DATEREC& r) {
  r = DATEREC{1, 1, 1, 0, 0, 0, 0};
  s = trim(s);
  if (s.size() >= 3 && s[2] == ':') return read_time(s, r);
  int y, mo, d;
  if (!read_int(s, 4, y) || s.empty() || s.front() != '-') return false;
  s.remove_prefix(1);
  if (!read_int(s, 2, mo) || s.empty() || s.front() != '-') return false;
  s.remove_prefix(1);
  if (!read_int(s, 2, d)) return false;
  r.year = static_cast<WORD>(y);
  r.month = static_cast<WORD>(mo);
  r.day = static_cast<WORD>(d);
  if (!s.empty() && (s.front() == ' ' || s.front() == 'T')) {
    s.remove_prefix(1);
    if (!read_time(s, r)) return false;
  }
  return s.empty() || s.front() == '+' || s.front() == '-' || s.front() == 'Z' || s.front() == ' ';
}

}  // namespace

WORD column_to_number(const RowView& row, int col, VType type, BYTE* digits, BYTE room, BYTE* count) {
  *count = 0;
  NUMBER n;
  int st = NUM_OK;
  switch (type) {
    case VType::Null: return kOk;
    case VType::Int: st = NumFromInt64(&n, row.integer(col)); break;
    case VType::Real: {
      // The shortest text that reads back as the same double: 0.1, not
      // 0.10000000000000001. Below 10^15 both notations have the same
      // digits, which the number library finds without formatting.
      double v = row.real(col);
      if (std::fabs(v) < 1e15) {
        st = NumFromDouble(&n, v);
        break;
      }
      char buf[40];
      auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
      *res.ptr = 0;
      st = NumFromText(&n, buf);
      break;
    }
    case VType::Text: {
      std::string t(trim(row.bytes(col)));
      st = t.empty() ? NUM_ERR_SYNTAX : NumFromText(&n, t.c_str());
      break;
    }
    case VType::Blob: return kErrConversion;
  }
  if (st != NUM_OK) return kErrConversion;
  if (room >= NUM_MAX_DIGIT_BYTES) {
    // A made Number carries no marks and zero bytes after its own.
    std::memcpy(digits, n.b + 1, NUM_MAX_DIGIT_BYTES);
    *count = n.b[0];
    return kOk;
  }
  return put_digits(n, 0, digits, room, count);
}

WORD column_to_date(const RowView& row, int col, BYTE kind, BYTE* digits, BYTE room, BYTE* count) {
  *count = 0;
  if (row.type(col) == VType::Null) return kOk;
  if (row.type(col) != VType::Text) return kErrConversion;
  DATEREC r;
  if (!parse_date_text(row.bytes(col), r)) return kErrConversion;
  BYTE marks = 0;
  if (kind == kKindDate) {
    r.hour = r.minute = r.second = 0;
    r.microsecond = 0;
    marks = NUM_MARK_DATE_ONLY;
  } else if (kind == kKindTime) {
    r.year = r.month = r.day = 1;
    marks = NUM_MARK_TIME_ONLY;
  }
  NUMBER n;
  if (DateBuild(&n, &r) == 0) return kErrConversion;
  return put_digits(n, marks, digits, room, count);
}

namespace {

// The bound digit bytes as a value; a second spelling of a value (zero
// digit bytes at the end) is taken as the value.
bool bound_number(const BYTE* digits, BYTE count, NUMBER& n) {
  n = NUMBER{};
  n.b[0] = static_cast<BYTE>(count & NUM_COUNT_MASK);
  if (n.b[0] > NUM_MAX_DIGIT_BYTES) return false;
  std::memcpy(n.b + 1, digits, n.b[0]);
  return NumCanonical(&n) == NUM_OK;
}

}  // namespace

WORD number_to_value(const BYTE* digits, BYTE count, Dialect dialect, Value& out) {
  NUMBER n;
  if (!bound_number(digits, count, n)) return kErrConversion;
  if (NumIsNull(&n)) {
    out = Value::null();
    return kOk;
  }
  int64_t i = 0;
  NUMBER back;
  if (NumToInt64(&n, &i) == NUM_OK && NumFromInt64(&back, i) == NUM_OK && NumCompare(&back, &n) == 0) {
    out = Value::integer(i);
    return kOk;
  }
  if (dialect == Dialect::Sqlite) {
    double d = 0;
    if (NumToDouble(&n, &d) != NUM_OK) return kErrConversion;
    out = Value::real(d);
    return kOk;
  }
  char buf[64];
  if (NumToText(&n, buf, sizeof buf) < 0) return kErrConversion;
  out = Value::text(buf);
  return kOk;
}

WORD date_to_value(BYTE kind, const BYTE* digits, BYTE count, Value& out) {
  NUMBER n;
  if (!bound_number(digits, count, n)) return kErrConversion;
  if (NumIsNull(&n)) {
    out = Value::null();
    return kOk;
  }
  DATEREC r;
  if (!DateBreak(&n, &r)) return kErrConversion;
  char buf[64];  // wide enough for the widest numbers the fields can hold
  char frac[16] = "";
  if (r.microsecond) std::snprintf(frac, sizeof frac, ".%06u", static_cast<unsigned>(r.microsecond));
  if (kind == kKindDate)
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", r.year, r.month, r.day);
  else if (kind == kKindTime)
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u%s", r.hour, r.minute, r.second, frac);
  else
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u%s", r.year, r.month, r.day, r.hour, r.minute,
                  r.second, frac);
  out = Value::text(buf);
  return kOk;
}

}  // namespace tarn::dbclient
