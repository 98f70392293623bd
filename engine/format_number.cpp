// Numbers to and from the text of a field by its Format and Input Mask.
#include <cstring>
#include <string>

#include "engine/formats.h"
#include "engine/picture_block.h"
#include "engine/tools_library.h"
#include "platform/numlib/picture.h"

namespace {

// Numbers above this show in the fallback picture in a field.
const char* const kLargeNumber = "2147483647000000";

// Text of nothing but blanks counts as empty, as does the empty string.
bool Blank(const char* text) { return *Tools().skipBlanks(text) == 0; }

// Each call fills a fresh block from the field, so a failed attempt leaves nothing behind for the
// next one. The picture parser runs just for PIC_NUMBER_PICTURE with a picture; the rest goes to
// the plain parser. A nonzero answer copies the number out but only a positive one is success, so
// out may have changed when this returns false.
bool Parse(const FieldFormat& f, WORD kind, const char* picture, const char* text, NUMBER* out) {
  PICBLOCK pb = FmtPictureBlock(f, kind);
  pb.input = text;
  pb.picture = picture;
  int ok = picture && kind == PIC_NUMBER_PICTURE ? Tools().parseNumberPicture(&pb) : Tools().parseNumber(&pb);
  if (ok) *out = pb.number;
  return ok > 0;
}

bool Format(const FieldFormat& f, WORD kind, const char* picture, const NUMBER* value, char* out,
            int size = kValueTextBytes) {
  PICBLOCK pb = FmtPictureBlock(f, kind);
  pb.picture = picture;
  pb.number = *value;
  pb.output = out;
  pb.outSize = size;
  return Tools().formatNumber(&pb) > 0;
}

// The limit itself is not large: the comparison is strict, so 2147483647000000 still shows by the
// field's own format.
bool IsLarge(const NUMBER* value) {
  NUMBER limit;
  Tools().fromText(&limit, kLargeNumber);
  return Tools().compare(value, &limit) > 0;
}

// The library's plain text, or the fallback picture for values too large
// for a field and where the plain form would need an exponent.
bool DefaultText(const FieldFormat& f, const NUMBER* value, char* out) {
  // The order matters: out holds text to search for an 'E' only once NumToText has succeeded. On a
  // failure or an exponent the fallback picture overwrites out.
  if (!IsLarge(value) && NumToText(value, out, kValueTextBytes) >= 0 && !std::strchr(out, 'E')) return true;
  return Format(f, PIC_NUMBER_PICTURE, kFallbackNumberPicture, value, out);
}

// Blank is NULL; then plain text; then the fallback picture.
BOOL DefaultRule(NUMBER* out, const char* text, BOOL show) {
  if (Blank(text)) {
    Tools().setNull(out);
    return TRUE;
  }
  // A default FieldFormat has no country, so unformatted text is read by the default country's
  // settings, not by the field's own.
  FieldFormat plain;
  if (Parse(plain, PIC_NUMBER, nullptr, text, out)) return TRUE;
  if (Parse(plain, PIC_NUMBER_PICTURE, kFallbackNumberPicture, text, out)) return TRUE;
  FmtShowValueError(show, text, kErrInvalidNumber);
  return FALSE;
}

}  // namespace

// Strips the Input Mask, sends blank or unformatted text to DefaultRule, and otherwise tries the
// format's own parse before the fallback picture. A message quotes the text as it stands at that
// point, so after a successful strip it shows the unmasked text.
BOOL FmtTextToNumberAs(const FieldFormat& f, NUMBER* out, LPCSTR text, BOOL show) {
  Tools().setNull(out);
  char unmasked[kValueTextBytes];
  if (f.mask == FMT_Picture && f.maskPicture[0]) {
    // Text that does not fit the mask fails at once only for an unformatted field. With a Format
    // set, the text goes on as typed and the format's parse decides.
    if (Tools().maskRemove(f.maskPicture, text, unmasked, sizeof unmasked)) {
      text = unmasked;
    } else if (f.format == FMT_Unformatted) {
      FmtShowValueError(show, text, kErrInvalidNumber);
      return FALSE;
    }
  }
  // Blank text succeeds as NULL under every format, even one with no number conversion, because
  // this comes before the switch.
  if (Blank(text) || f.format == FMT_Unformatted) return DefaultRule(out, text, show);
  bool parsed = false;
  switch (f.format) {
    case FMT_Currency: parsed = Parse(f, PIC_CURRENCY, nullptr, text, out); break;
    case FMT_Decimal:
    case FMT_Picture:
      parsed = Parse(f, PIC_NUMBER, nullptr, text, out);
      // The field's picture is tried only after the plain form fails, so a user may type a bare
      // number into a picture field.
      if (!parsed && f.format == FMT_Picture && f.picture[0]) parsed = Parse(f, PIC_NUMBER_PICTURE, f.picture, text, out);
      break;
    case FMT_Percentage: {
      // Works on a copy because the caller's text is const. The sign is optional: "12.5%" and
      // "12.5" both parse as 12.5 and become 0.125 after the shift by -2.
      std::string s = text;
      size_t at = s.find('%');
      if (at != std::string::npos) s.erase(at, 1);
      parsed = Parse(f, PIC_NUMBER, nullptr, s.c_str(), out) && Tools().shift(out, -2) == NUM_OK;
      break;
    }
    default: FmtShowFormatError(show); return FALSE;
  }
  // FmtFormatNumberAs can show a large value in the fallback picture whatever the format, so that
  // form has to be readable here too.
  if (parsed || Parse(f, PIC_NUMBER_PICTURE, kFallbackNumberPicture, text, out)) return TRUE;
  FmtShowValueError(show, text, kErrInvalidNumber);
  return FALSE;
}

// NULL becomes the empty text and counts as success. FALSE means that no conversion applied or
// that the library failed.
BOOL FmtFormatNumberAs(const FieldFormat& f, LPSTR out, const NUMBER* value, BOOL large) {
  out[0] = 0;
  if (Tools().isNull(value)) return TRUE;
  // The mask shapes the output only when the field has no Format. The plain text goes to a buffer
  // of its own, so the mask never reads from the one it writes.
  if (f.mask == FMT_Picture && f.maskPicture[0] && f.format == FMT_Unformatted) {
    char plain[kValueTextBytes];
    if (!DefaultText(f, value, plain)) return FALSE;
    return Tools().maskApply(f.maskPicture, plain, out, kValueTextBytes);
  }
  if (f.format == FMT_Unformatted) return DefaultText(f, value, out);
  // Unformatted values have already left by now; DefaultText does its own size check whatever
  // large says.
  if (large && IsLarge(value)) return Format(f, PIC_NUMBER_PICTURE, kFallbackNumberPicture, value, out);
  switch (f.format) {
    case FMT_Currency: return Format(f, PIC_CURRENCY, nullptr, value, out);
    case FMT_Decimal: return Format(f, PIC_NUMBER, nullptr, value, out);
    case FMT_Percentage: {
      // Shifts a copy, since the caller's value is const: 0.125 becomes 12.5 and shows with the
      // percent sign appended.
      NUMBER scaled = *value;
      // The digits leave room for the sign within the field's text.
      if (Tools().shift(&scaled, 2) != NUM_OK || !Format(f, PIC_NUMBER, nullptr, &scaled, out, kValueTextBytes - 1))
        return FALSE;
      std::strcat(out, "%");
      return TRUE;
    }
    case FMT_Picture: return f.picture[0] && Format(f, PIC_NUMBER_PICTURE, f.picture, value, out);
    default: FmtShowFormatError(TRUE); return FALSE;
  }
}

BOOL FmtNormalizeNumberTextAs(const FieldFormat& f, LPSTR text) {
  if (!text[0]) return FALSE;
  // A masked String field goes through a NUMBER and back into the same buffer. This works because
  // parsing has finished before formatting clears the text.
  if (f.stringField && f.mask == FMT_Picture) {
    NUMBER n;
    return FmtTextToNumberAs(f, &n, text, FALSE) && FmtFormatNumberAs(f, text, &n, FALSE);
  }
  if (f.format != FMT_Currency && f.format != FMT_Decimal && f.format != FMT_Percentage && f.format != FMT_Picture)
    return FALSE;
  // Text with an exponent is left as it is and reported as normalized; the character filter below
  // handles only plain digits.
  if (std::strpbrk(text, "eE")) return TRUE;
  COUNTRYFMT c;
  CountryRecordRead(&c, f.country ? f.country : CountryRecordFind(COUNTRY_DEFAULT));
  char dec = c.decimal ? c.decimal : '.';
  bool negative = false;
  std::string digits;
  for (const char* p = text; *p; ++p) {
    char ch = *p;
    // Parentheses mean negative for Currency only. With ',' as thousands and '.' as decimal
    // character, "(1,234.50)" collects "1234.50" and ends as "-1234.5". A minus counts wherever it
    // stands, so "12-" gives "-12".
    if (ch == '-' || (ch == '(' && f.format == FMT_Currency)) negative = true;
    // The test against dec keeps the decimal character when a country record uses one character
    // for both separators.
    if (ch == '-' || ch == ' ' || (c.thousand && ch == c.thousand && ch != dec)) continue;
    if (f.format == FMT_Percentage && ch == '%') continue;
    if (f.format == FMT_Currency && (ch == '(' || ch == ')' || std::strchr(c.currency, ch))) continue;
    digits += ch == dec ? '.' : ch;
  }
  size_t point = digits.find('.');
  // Zeros are dropped only after a point, so "100" stays whole, while "12.00" shrinks to "12." and
  // then loses the point.
  if (point != std::string::npos) {
    while (digits.size() > point + 1 && digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  std::string plain = (negative ? "-" : "") + digits;
  // Leaves room for the terminator in the caller's buffer; text that is too long is refused with
  // the buffer untouched.
  if (plain.size() >= static_cast<size_t>(kValueTextBytes)) return FALSE;
  std::strcpy(text, plain.c_str());
  return TRUE;
}

// The mask is removed into a second buffer and copied back only on success. Without a valid mask,
// or when the text does not fit it, the text stays as it was and its present length is returned.
int RunUnmaskTextAs(const FieldFormat& f, LPSTR text) {
  if (f.mask == FMT_Picture && f.maskPicture[0] && Tools().maskIsValid(f.maskPicture)) {
    char out[kValueTextBytes];
    if (Tools().maskRemove(f.maskPicture, text, out, sizeof out)) std::strcpy(text, out);
  }
  return static_cast<int>(std::strlen(text));
}

BOOL FmtTextToNumber(HWND window, NUMBER* out, LPCSTR text, BOOL show) {
  FieldFormat f;
  FmtFieldFormatOf(window, FALSE, &f);
  return FmtTextToNumberAs(f, out, text, show);
}

BOOL FmtFormatNumber(HWND window, LPSTR out, const NUMBER* value, BOOL large) {
  FieldFormat f;
  FmtFieldFormatOf(window, TRUE, &f);
  return FmtFormatNumberAs(f, out, value, large);
}

BOOL FmtNormalizeNumberText(HWND window, LPSTR text) {
  if (!window) return FALSE;
  FieldFormat f;
  FmtFieldFormatOf(window, FALSE, &f);
  return FmtNormalizeNumberTextAs(f, text);
}

// With no window the field format is the unformatted default, so the text is unchanged and only
// its length is answered.
int RunUnmaskFieldText(HWND window, LPSTR text) {
  FieldFormat f;
  FmtFieldFormatOf(window, FALSE, &f);
  return RunUnmaskTextAs(f, text);
}
