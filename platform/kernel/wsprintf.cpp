// wsprintf and its bounded form. The format syntax is
//   %[-][#][0][width][.precision][F|N][l|h]type
// with types c d i u x X s; "%%" gives '%', an unknown type gives itself.
// Precision bounds a string's length and gives a number's minimum digits.
#include "platform/kernel/strings.h"

#include <cstdint>
#include <cstring>

namespace {

// Bounded writer: one byte of the buffer is held back for the terminator, and characters past the
// capacity are dropped. finish must come last; it answers the characters stored, not those a
// larger buffer would have taken.
class Out {
 public:
  Out(char* dst, size_t size) : dst_(dst), cap_(size ? size - 1 : 0), has_room_(size > 0) {}
  void put(char c) {
    if (n_ < cap_) dst_[n_++] = c;
  }
  void fill(char c, int count) {
    for (int i = 0; i < count; ++i) put(c);
  }
  void write(const char* s, size_t len) {
    for (size_t i = 0; i < len; ++i) put(s[i]);
  }
  int finish() {
    if (has_room_) dst_[n_] = 0;
    return static_cast<int>(n_);
  }

 private:
  char* dst_;
  size_t cap_;
  size_t n_ = 0;
  bool has_room_;
};

struct Conversion {
  bool left = false, alt = false, zero = false, is_long = false;
  int width = 0;
  // -1 means no precision was given, which differs from 0: "%.0s" prints nothing, "%s" the whole
  // string.
  int precision = -1;
};

// Zeros go between prefix and digits, while spaces go outside both: -42 in width 6 gives "-00042"
// or "   -42". Left alignment wins over the zero flag, and text wider than the width is never cut.
void Padded(Out& out, const Conversion& sp, const char* prefix, const char* body, size_t len) {
  size_t plen = std::strlen(prefix);
  int pad = sp.width - static_cast<int>(plen + len);
  if (pad < 0) pad = 0;
  if (sp.left) {
    out.write(prefix, plen);
    out.write(body, len);
    out.fill(' ', pad);
  } else if (sp.zero) {
    out.write(prefix, plen);
    out.fill('0', pad);
    out.write(body, len);
  } else {
    out.fill(' ', pad);
    out.write(prefix, plen);
    out.write(body, len);
  }
}

void Number(Out& out, Conversion sp, char type, va_list& ap) {
  int32_t raw = va_arg(ap, int32_t);
  bool negative = false;
  uint32_t mag;
  if (type == 'd' || type == 'i') {
    // Without 'l' the low 16 bits are sign-extended, so 40000 prints as -25536 with %d and as
    // 40000 with %ld.
    int32_t v = sp.is_long ? raw : static_cast<int16_t>(raw);
    negative = v < 0;
    // Negating as unsigned avoids overflow for the lowest value: -2147483648 has no positive
    // int32_t, but its magnitude fits uint32_t.
    mag = negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  } else {
    mag = sp.is_long ? static_cast<uint32_t>(raw) : static_cast<uint16_t>(raw);
  }
  unsigned base = (type == 'x' || type == 'X') ? 16 : 10;
  const char* digits = type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  char buf[40];
  int len = 0;
  char tmp[16];
  int t = 0;
  // Digits come out lowest first and are reversed into buf below. Testing at the end makes zero
  // yield one digit.
  do {
    tmp[t++] = digits[mag % base];
    mag /= base;
  } while (mag);
  // The cap keeps the leading zeros within buf, however large the precision asked for.
  int minimum = sp.precision > 32 ? 32 : sp.precision;
  for (int i = t; i < minimum; ++i) buf[len++] = '0';
  while (t) buf[len++] = tmp[--t];
  // A given precision turns zero padding off: 5 with "%08.3d" becomes "005" after five spaces.
  if (sp.precision >= 0) sp.zero = false;
  const char* prefix = "";
  if (negative) prefix = "-";
  else if (sp.alt && base == 16) prefix = type == 'X' ? "0X" : "0x";
  Padded(out, sp, prefix, buf, static_cast<size_t>(len));
}

}  // namespace

namespace tarn {

int wvsprintfn(char* dst, size_t size, const char* fmt, va_list args) {
  Out out(dst, size);
  if (!fmt) return out.finish();
  va_list ap;
  // Number takes the list by reference to advance it for the next conversion. On targets where
  // va_list is an array type a parameter of it is really a pointer and could not bind, so a local
  // copy is needed.
  va_copy(ap, args);
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') {
      out.put(*p);
      continue;
    }
    const char* start = p++;
    Conversion sp;
    for (;; ++p) {
      if (*p == '-') sp.left = true;
      else if (*p == '#') sp.alt = true;
      else if (*p == '0') sp.zero = true;
      else break;
    }
    while (*p >= '0' && *p <= '9' && sp.width < 10000) sp.width = sp.width * 10 + (*p++ - '0');
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      // A '.' without digits means precision 0.
      sp.precision = 0;
      while (*p >= '0' && *p <= '9' && sp.precision < 10000) sp.precision = sp.precision * 10 + (*p++ - '0');
      while (*p >= '0' && *p <= '9') ++p;
    }
    if (*p == 'F' || *p == 'N') ++p;
    if (*p == 'l') sp.is_long = true, ++p;
    else if (*p == 'h') ++p;
    switch (*p) {
      case 'd': case 'i': case 'u': case 'x': case 'X':
        Number(out, sp, *p, ap);
        break;
      case 'c': {
        char c = static_cast<char>(va_arg(ap, int));
        sp.zero = false;
        Padded(out, sp, "", &c, 1);
        break;
      }
      case 's': {
        const char* s = va_arg(ap, const char*);
        if (!s) s = "(null)";
        size_t len = 0;
        while (s[len] && (sp.precision < 0 || len < static_cast<size_t>(sp.precision))) ++len;
        sp.zero = false;
        Padded(out, sp, "", s, len);
        break;
      }
      case 0:
        // A lone '%' at the end: keep what was written of the conversion.
        out.write(start, static_cast<size_t>(p - start));
        // Steps back so that the loop's own ++p lands on the terminator again and ends there
        // instead of running past it.
        --p;
        break;
      // Takes no argument and drops any flags and width; "%%" also ends up here.
      default:
        out.put(*p);
        break;
    }
  }
  va_end(ap);
  return out.finish();
}

int wsprintfn(char* dst, size_t size, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = wvsprintfn(dst, size, fmt, ap);
  va_end(ap);
  return n;
}

}  // namespace tarn

int wvsprintf(LPSTR dst, LPCSTR fmt, va_list args) {
  // The limit includes the terminator, so at most 1023 characters are stored, and dst must have
  // room for them.
  return tarn::wvsprintfn(dst, tarn::kWsprintfLimit, fmt, args);
}

int wsprintf(LPSTR dst, LPCSTR fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = tarn::wvsprintfn(dst, tarn::kWsprintfLimit, fmt, ap);
  va_end(ap);
  return n;
}
