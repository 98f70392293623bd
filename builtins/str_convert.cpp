#include "builtins/str_convert.h"

#include <cctype>
#include <cstring>

#include "builtins/num_math.h"
#include "builtins/num_values.h"
#include "builtins/str_result.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/numlib/picture.h"
#include "platform/numlib/text.h"

namespace {

constexpr DATEREC kBaseDate = {1, 1, 1899, 0, 0, 0, 0};  // the date of a time alone
constexpr int kNumberTextBytes = 128;

LPCSTR Or(LPCSTR s) { return s ? s : ""; }

// Parses the text as a number of the kind (decimal or currency) with the
// default country's settings: the parse's answer, the value in *out.
int ParseNumber(LPCSTR text, WORD kind, NUMBER* out) {
  PICBLOCK pb;
  PicClear(&pb);
  pb.kind = kind;
  pb.input = Or(text);
  pb.useDefaults = 1;
  pb.flags = PICF_NUMBER;
  int r = PicParseNumber(&pb);
  *out = pb.number;
  PicRelease(&pb);
  return r;
}

// Parses a date and time, else a time alone on 1 January 1899; the value
// carries the parts the text had.
BOOL ParseDate(LPCSTR text, NUMBER* out) {
  NumSetNull(out);
  for (WORD kind : {PIC_DATETIME, PIC_TIME}) {
    PICBLOCK pb;
    PicClear(&pb);
    pb.kind = kind;
    pb.input = Or(text);
    pb.useDefaults = 1;
    pb.date = kBaseDate;
    int r = PicParseDate(&pb);
    PicRelease(&pb);
    if (r != 1) continue;
    if (!DateBuild(out, &pb.date)) return FALSE;
    if (pb.hasDate && !pb.hasTime) out->b[0] |= NUM_MARK_DATE_ONLY;
    else if (pb.hasTime && !pb.hasDate) out->b[0] |= NUM_MARK_TIME_ONLY;
    return TRUE;
  }
  return FALSE;
}

BOOL ValidDigits(LPCSTR text, WORD kind, LONG precision, LONG scale) {
  NUMBER n;
  int r = ParseNumber(text, kind, &n);
  if (r != 1) return r;
  return LibNumberFitsDigits(n.b, precision, scale);
}

DWORD NumberText(const BYTE* number, LONG decimals, char* out, int size) {
  NUMBER n = LibNumberAt(number);
  out[0] = 0;
  if (!number || NumIsNull(&n)) return 0;
  PICBLOCK pb;
  PicClear(&pb);
  pb.kind = PIC_NUMBER;
  pb.number = n;
  pb.output = out;
  pb.outSize = size;
  COUNTRYFMT country;
  CountryRecordRead(&country, CountryRecordFind(COUNTRY_DEFAULT));
  pb.useDefaults = 0;
  pb.thousandSep = 0;
  pb.decimalSep = country.decimal;
  pb.leadZero = country.leadZero;
  pb.decimals = static_cast<WORD>(decimals < 0 ? 0 : decimals > 60 ? 60 : decimals);
  pb.flags = PICF_NUMBER;
  int ok = PicFormatNumber(&pb);
  PicRelease(&pb);
  if (!ok) out[0] = 0;
  return static_cast<DWORD>(std::strlen(out));
}

// A handle that names a live string: a constant, or a block someone holds
// (a made-up or freed handle has no count).
bool Live(HSTRING h) { return !h || HSGetRef(h) != 0; }

}  // namespace

BYTE* TevStrToNumber(LPCSTR text, BYTE* result) {
  NUMBER n;
  if (ParseNumber(text, PIC_NUMBER, &n) != 1 && ParseNumber(text, PIC_CURRENCY, &n) != 1) NumSetNull(&n);
  return LibNumberResult(result, n);
}

BYTE* TevStrToDate(LPCSTR text, BYTE* result) {
  NUMBER n;
  ParseDate(text, &n);
  return LibNumberResult(result, n);
}

BOOL TevStrIsValidNumber(LPCSTR text) {
  NUMBER n;
  return ParseNumber(text, PIC_NUMBER, &n);
}

BOOL TevStrIsValidDateTime(LPCSTR text) {
  NUMBER n;
  return ParseDate(text, &n);
}

BOOL TevStrIsValidDecimal(LPCSTR text, LONG precision, LONG scale) {
  return ValidDigits(text, PIC_NUMBER, precision, scale);
}
BOOL TevStrIsValidCurrency(LPCSTR text, LONG precision, LONG scale) {
  return ValidDigits(text, PIC_CURRENCY, precision, scale);
}

LONG TevNumberToStr(const BYTE* number, LONG decimals, HSTRING* out) {
  char text[kNumberTextBytes];
  DWORD n = NumberText(number, decimals, text, sizeof text);
  return LibStrGive(out, std::string(text, n), static_cast<LONG>(n));
}

HSTRING TevNumberToStrX(const BYTE* number, LONG decimals) {
  char text[kNumberTextBytes];
  DWORD n = NumberText(number, decimals, text, sizeof text);
  return LibStrGiveX(std::string(text, n));
}

HSTRING TevNumberToChar(const BYTE* code) {
  LONG c = 0;
  if (!LibNumberToLong(code, &c) || c == 0) return 0;
  // A double-byte code on a multi-byte system; else its low byte.
  std::string r;
  if (TxtIsMultiByte() && (c & 0xFF00)) r += static_cast<char>((c >> 8) & 0xFF);
  if (c & 0xFF) r += static_cast<char>(c & 0xFF);
  return LibStrGiveX(r);
}

HSTRING TevNumberToHString(const BYTE* number) {
  NUMBER n = LibNumberAt(number);
  uint32_t v = 0;
  int32_t s = 0;
  if (NumToULong(&n, &v) != NUM_OK) {
    if (NumToLong(&n, &s) != NUM_OK) return 0;
    v = static_cast<uint32_t>(s);
  }
  HSTRING h = v;
  if (!h || !Live(h)) return 0;
  HstrAddRef(h);
  return h;
}

LONG TevHStringToNumber(HSTRING string) {
  // The last reference stays, so that the number can name the string later.
  if (string && HSGetRef(string) > 1) HstrRelease(string);
  return static_cast<LONG>(string);
}

BYTE* TevNumberHigh(LONG value, BYTE* result) { return LibLongResult(result, HIWORD(static_cast<DWORD>(value))); }
BYTE* TevNumberLow(LONG value, BYTE* result) { return LibLongResult(result, LOWORD(static_cast<DWORD>(value))); }

LONG TevGetVersion() {
  char text[32] = {};
  if (LoadString(tarn::ProgramInstance(), kStrVersion, text, sizeof text) <= 0) return 0;
  LONG v = 0;
  for (const char* p = text; *p; ++p)
    if (std::isdigit(static_cast<unsigned char>(*p))) v = v * 10 + (*p - '0');
  return v;
}
