// Number pictures, plain decimal and currency formatting and parsing.
#include <cstring>
#include <string>
#include <vector>

#include "platform/numlib/decimal.h"
#include "platform/numlib/picture.h"
#include "platform/numlib/picture_settings.h"

using numlib::Dec;
using numlib::Decoded;

namespace {

// Formats and parses numbers by pictures, as plain decimals and as currency, and converts pictures
// between their stored and displayed separators. parsePicture turns a picture into one to three
// Sections, and both directions work from these. Formatting decodes a NUMBER into a Dec, a
// coefficient with a power of ten, and builds digit strings from it. Parsing strips literals,
// signs, symbols and thousands separators, then gives the bare digits to readPlain. The block
// calls choose the rules by kind, and formatted text leaves through putOut, which writes it whole
// or not at all.
constexpr char kCurrencyMark = '\x01';
// Control characters mark the unquoted '$' and '%', so a quoted one stays plain text and literal
// can fill in the currency of the country in use.
constexpr char kPercentMark = '\x02';

struct Section {
  std::string prefix, suffix;  // literals, with the currency and percent marks
  // '0' raises both counts, '#' only the maximum. "#,##0.0#" gives intMin 1, intMax 4, fracMin 1
  // and fracMax 2. Outside exponent form intMax does not limit the digits shown.
  int intMin = 0, intMax = 0;
  bool group = false;
  bool point = false;
  int fracMin = 0, fracMax = 0;
  bool sci = false, expPlus = false;
  char expChar = 'E';
  int expMin = 0;
  bool percent = false;
};

// Splits a picture into its sections (positive; negative; zero).
bool parsePicture(const char* pic, std::vector<Section>* out) {
  if (!pic || !*pic || std::strlen(pic) > 199) return false;
  std::vector<Section> secs(1);
  // Within a section the state only moves forward; a ';' starts again at 0.
  int state = 0;  // 0 prefix, 1 integer, 2 fraction, 3 exponent, 4 suffix
  for (const char* p = pic; *p; ++p) {
    Section& s = secs.back();
    std::string& lit = state == 0 ? s.prefix : s.suffix;
    char c = *p;
    if (c == ';') {
      if (secs.size() == 3) return false;
      // Growing the vector can leave s and lit dangling, so the loop must continue at once without
      // touching them.
      secs.emplace_back();
      state = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      const char* e = std::strchr(p + 1, c);
      if (!e) return false;
      // Any literal after the digits ends the number; later '0' and '#' characters are then suffix
      // text.
      if (state >= 1 && state <= 3) state = 4;
      (state == 0 ? s.prefix : s.suffix).append(p + 1, e);
      p = e;
      continue;
    }
    if (c == '\\') {
      if (!p[1]) return false;
      if (state >= 1 && state <= 3) state = 4;
      (state == 0 ? s.prefix : s.suffix) += p[1];
      ++p;
      continue;
    }
    if (c == '$' || c == '%') {
      if (state >= 1 && state <= 3) state = 4;
      (state == 0 ? s.prefix : s.suffix) += c == '$' ? kCurrencyMark : kPercentMark;
      // Only an unquoted '%' turns on scaling by 100.
      if (c == '%') s.percent = true;
      continue;
    }
    bool digit = c == '0' || c == '#';
    // Before the digits a '.' starts a number only if a digit mark follows, so the one in "No. 0"
    // belongs to the prefix.
    if (state <= 1 && (digit || c == ',' || (c == '.' && (state == 1 || p[1] == '0' || p[1] == '#')))) {
      if (state == 0 && c == ',') {
        lit += c;
        continue;
      }
      state = 1;
      if (c == '0') ++s.intMin, ++s.intMax;
      else if (c == '#') ++s.intMax;
      else if (c == ',') s.group = true;
      else s.point = true, state = 2;
      continue;
    }
    if (state == 2 && digit) {
      ++s.fracMax;
      // The last '0' sets the minimum, so ".0#0" always shows three places.
      if (c == '0') s.fracMin = s.fracMax;
      continue;
    }
    // An 'E' is an exponent only with a sign and a digit mark after it; otherwise it is literal
    // text. The extra ++p steps over the sign.
    if ((state == 1 || state == 2) && (c == 'E' || c == 'e') && (p[1] == '+' || p[1] == '-') &&
        (p[2] == '0' || p[2] == '#')) {
      s.sci = true;
      s.expChar = c;
      s.expPlus = p[1] == '+';
      state = 3;
      ++p;
      continue;
    }
    if (state == 3 && digit) {
      if (c == '0') ++s.expMin;
      continue;
    }
    if (state >= 1) state = 4;
    (state == 0 ? s.prefix : s.suffix) += c;
  }
  // The first section shows the digits; the others may be plain texts.
  if (secs[0].intMax + secs[0].fracMax == 0) return false;
  *out = secs;
  return true;
}

// A separator goes in wherever the digits still to come are a multiple of three: "1234567" gets
// one before index 1 and one before index 4.
std::string group(const std::string& digits, char sep) {
  if (!sep) return digits;
  std::string r;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) r += sep;
    r += digits[static_cast<size_t>(i)];
  }
  return r;
}

// Integer and fraction digits of |d| rounded half up to `places`.
void fixedDigits(Dec d, int places, std::string* intPart, std::string* frac) {
  d.neg = false;
  d = numlib::roundToPlaces(d, places, true);
  // Zero is given exponent 0 whatever it was decoded with, so no stray zeros are added to it.
  std::string s = d.coef == 0 ? "0" : numlib::coefDigits(d.coef);
  int exp = d.coef == 0 ? 0 : d.exp;
  if (exp >= 0) {
    *intPart = s + std::string(static_cast<size_t>(exp), '0');
    frac->clear();
  } else {
    int fd = -exp;
    // Fills up so that one integer digit remains: coefficient 5 with exponent -3 becomes "0005",
    // split into "0" and "005".
    if (static_cast<int>(s.size()) <= fd) s = std::string(static_cast<size_t>(fd - s.size() + 1), '0') + s;
    *intPart = s.substr(0, s.size() - static_cast<size_t>(fd));
    *frac = s.substr(s.size() - static_cast<size_t>(fd));
  }
  while (!frac->empty() && static_cast<int>(frac->size()) > places) frac->pop_back();
  // An integer part of zero is returned empty, which leaves each caller to decide whether a
  // leading zero is shown.
  if (*intPart == "0") intPart->clear();
}

std::string literal(const std::string& lit, const COUNTRYFMT& c) {
  std::string r;
  for (char ch : lit) {
    if (ch == kCurrencyMark) r += c.currency;
    else if (ch == kPercentMark) r += '%';
    else r += ch;
  }
  return r;
}

// Expects a value without sign; the caller adds the minus or picks the negative section.
std::string formatSection(const Section& s, Dec v, const COUNTRYFMT& c) {
  // A section without digit marks shows only its text, as a zero section may.
  if (s.intMax + s.fracMax == 0) return literal(s.prefix, c) + literal(s.suffix, c);
  // Raising the exponent multiplies by 100 without touching the digits: 0.25 is shown as 25.
  if (s.percent) v.exp += 2;
  char dec = c.decimal ? c.decimal : '.';
  char thou = s.group ? (c.thousand ? c.thousand : ',') : 0;
  std::string ip, fp, exp;
  if (s.sci) {
    int e = 0;
    int intDigits = s.intMax > 0 ? s.intMax : 1;
    if (v.coef != 0) {
      // lead is the power of ten of the first digit. For 12345 with "0.00E+00" lead is 4 and
      // intDigits 1, so e is 4 and the mantissa 1.2345 is shown as "1.23E+04".
      int lead = v.exp + numlib::digitsOf(v.coef) - 1;
      e = lead - (intDigits - 1);
      Dec m = v;
      m.exp -= e;
      fixedDigits(m, s.fracMax, &ip, &fp);
      // 9.999 with two places rounds to "10.00", one digit too many. The mantissa is taken again
      // from v with e one higher, giving "1.00E+01" without rounding twice.
      if (static_cast<int>(ip.size()) > intDigits) {  // rounding carried a digit
        ++e;
        m = v;
        m.exp -= e;
        fixedDigits(m, s.fracMax, &ip, &fp);
      }
    } else {
      fixedDigits(v, s.fracMax, &ip, &fp);
    }
    std::string ed = std::to_string(e < 0 ? -e : e);
    while (static_cast<int>(ed.size()) < s.expMin) ed = "0" + ed;
    exp = std::string(1, s.expChar) + (e < 0 ? "-" : (s.expPlus ? "+" : "")) + ed;
  } else {
    fixedDigits(v, s.fracMax, &ip, &fp);
  }
  while (static_cast<int>(ip.size()) < s.intMin) ip = "0" + ip;
  while (static_cast<int>(fp.size()) > s.fracMin && fp.back() == '0') fp.pop_back();
  while (static_cast<int>(fp.size()) < s.fracMin) fp += '0';
  // Grouping follows the zero filling, so filled zeros are grouped too: 5 with "0,000" gives
  // "0,005".
  std::string num = group(ip, thou);
  // The separator appears only with fraction digits, so 5 with "#.##" gives "5".
  if (!fp.empty()) num += dec + fp;
  // Keeps a zero visible with a picture such as "#", where no digit is left.
  if (num.empty()) num = "0";
  return literal(s.prefix, c) + num + exp + literal(s.suffix, c);
}

// Tells callers that no digit from 1 to 9 is shown, so that a small negative rounded away does not
// print as "-0.00".
bool allZero(const std::string& s) {
  for (char ch : s)
    if (ch >= '1' && ch <= '9') return false;
  return true;
}

// size counts the terminating null; on failure out is not touched.
int putOut(const std::string& s, char* out, int size) {
  if (!out || size <= 0 || static_cast<int>(s.size()) >= size) return 0;
  std::memcpy(out, s.c_str(), s.size() + 1);
  return 1;
}

// Reads a plain number whose decimal separator is dec after the caller has
// removed everything else; the exponent is allowed.
bool readPlain(const std::string& body, char dec, bool neg, NUMBER* out) {
  std::string t;
  for (char ch : body) t += ch == dec ? '.' : (ch == '.' ? '\x7f' : ch);  // a '.' that is no separator is refused
  if (t.empty() || t.find('\x7f') != std::string::npos) return false;
  // Callers have already taken the sign, so a second one makes the text invalid.
  if (t[0] == '+' || t[0] == '-') return false;
  NUMBER n;
  if (NumFromText(&n, t.c_str()) != NUM_OK) return false;
  if (neg) NumNegate(&n);
  *out = n;
  return true;
}

// Strips a sign given as '-' or parentheses at either end of s.
bool takeSign(std::string* s) {
  // Takes one sign at most: parentheses at both ends, a leading '-' or '+', or a trailing '-'.
  // Spaces are trimmed before and after, so "- 5" leaves "5".
  bool neg = false;
  auto trim = [](std::string& x) {
    while (!x.empty() && x.front() == ' ') x.erase(0, 1);
    while (!x.empty() && x.back() == ' ') x.pop_back();
  };
  trim(*s);
  if (!s->empty() && s->front() == '(' && s->back() == ')') {
    *s = s->substr(1, s->size() - 2);
    neg = true;
  } else if (!s->empty() && (s->front() == '-' || s->front() == '+')) {
    neg = s->front() == '-';
    s->erase(0, 1);
  } else if (!s->empty() && s->back() == '-') {
    s->pop_back();
    neg = true;
  }
  trim(*s);
  return neg;
}

std::string removeAll(std::string s, const std::string& what) {
  // An empty text is found at position 0 again and again, so without this test the loop would not
  // end.
  if (what.empty()) return s;
  for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
  return s;
}

std::string removeChar(std::string s, char ch) {
  // A zero character means there is no separator to remove.
  if (!ch) return s;
  std::string r;
  for (char x : s)
    if (x != ch) r += x;
  return r;
}

bool valueOf(const NUMBER* n, Dec* d) { return numlib::decode(n, d) == Decoded::Value; }

}  // namespace

int PicFormatNumberText(const NUMBER* n, const char* picture, const COUNTRYFMT* c, char* out, int size) {
  std::vector<Section> secs;
  if (!parsePicture(picture, &secs)) return 0;
  // A null number is a success with empty text, but only after the picture has been found valid.
  if (NumIsNull(n)) return putOut("", out, size);
  Dec v;
  if (!valueOf(n, &v)) return 0;
  std::string r;
  // Zero is judged before rounding: 0.001 with "0;-0;'nil'" shows "0", not "nil".
  if (v.coef == 0 && secs.size() == 3) {
    r = formatSection(secs[2], v, *c);
  } else if (v.neg && secs.size() >= 2) {
    // The negative section brings its own sign in its text, so -5 with "0;(0)" gives "(5)".
    v.neg = false;
    r = formatSection(secs[1], v, *c);
  } else {
    bool neg = v.neg;
    v.neg = false;
    r = formatSection(secs[0], v, *c);
    // The minus goes before the prefix, as in "-$5", and is dropped when only zeros are shown.
    if (neg && !allZero(r)) r = "-" + r;
  }
  return putOut(r, out, size);
}

int PicParseNumberText(const char* text, const char* picture, const COUNTRYFMT* c, NUMBER* out) {
  std::vector<Section> secs;
  if (!text || !parsePicture(picture, &secs)) return 0;
  auto trim = [](std::string x) {
    while (!x.empty() && x.front() == ' ') x.erase(0, 1);
    while (!x.empty() && x.back() == ' ') x.pop_back();
    return x;
  };
  std::string s = trim(text);
  char dec = c->decimal ? c->decimal : '.';
  // The section whose literal texts surround the digits: the negative one
  // first, then the positive one (which takes a plain sign).
  bool neg = false, percent = false, matched = false;
  int order[] = {1, 0};
  for (int i : order) {
    if (i >= static_cast<int>(secs.size())) continue;
    // The literals are trimmed like the text, so spaces at their outer or inner edge need not be
    // typed.
    std::string pre = trim(literal(secs[i].prefix, *c)), suf = trim(literal(secs[i].suffix, *c));
    std::string body = s;
    bool sign = false;
    // With a single section the formatter writes the minus before the prefix, so it is taken off
    // here before the prefix is compared.
    if (i == 0 && secs.size() == 1 && !body.empty() && body[0] == '-' && pre.rfind("-", 0) != 0) {
      sign = true;
      body = trim(body.substr(1));
    }
    // Keeps prefix and suffix from overlapping in a short text; the substr lengths below depend on
    // it.
    if (body.size() < pre.size() + suf.size()) continue;
    if (body.compare(0, pre.size(), pre) != 0) continue;
    if (body.compare(body.size() - suf.size(), suf.size(), suf) != 0) continue;
    if (i == 1 && pre.empty() && suf.empty()) continue;  // nothing tells it apart
    s = trim(body.substr(pre.size(), body.size() - pre.size() - suf.size()));
    neg = i == 1 || sign;
    percent = secs[i].percent;
    matched = true;
    break;
  }
  if (!matched) {
    // Loose text: a sign or parentheses, the currency symbol, a percent sign.
    s = removeAll(s, c->currency);
    if (s.find('%') != std::string::npos) percent = true;
    s = removeChar(s, '%');
    neg = takeSign(&s);
    // A percent picture applies even when the sign is not typed: "25" with "0%" reads as 0.25.
    for (const Section& sec : secs) percent = percent || sec.percent;
  }
  // Accepts a minus between prefix and digits, as in "$-5".
  if (!s.empty() && s[0] == '-' && !neg) {
    neg = true;
    s = trim(s.substr(1));
  }
  char thou = c->thousand ? c->thousand : ',';
  // Must come before the test for spaces, because a country's thousands separator may itself be a
  // space. If it equals the decimal separator it is kept, or the decimal point would be lost.
  if (thou != dec) s = removeChar(s, thou);
  if (s.find(' ') != std::string::npos) return 0;
  NUMBER n;
  if (!readPlain(s, dec, neg, &n)) return 0;
  // Undoes the scaling by 100 that formatSection applies.
  if (percent) NumShift(&n, -2);
  *out = n;
  return 1;
}

namespace {

// Plain decimal text by the settings: `places` digits after the separator
// (PIC_ALL_DECIMALS: as many as the value has).
std::string decimalText(const NUMBER* n, const COUNTRYFMT& c, char thousand, int places, bool leadZero) {
  Dec v;
  if (!valueOf(n, &v)) return "";
  bool neg = v.neg;
  v.neg = false;
  std::string ip, fp;
  if (places == PIC_ALL_DECIMALS) {
    int lead = v.coef == 0 ? 0 : v.exp + numlib::digitsOf(v.coef) - 1;
    // Larger numbers are written out by plainText, with the country's decimal separator but
    // without grouping.
    if (lead >= NUM_PRECISION) {  // beyond the plain form
      std::string t = numlib::plainText(v);
      for (char& ch : t)
        if (ch == '.') ch = c.decimal ? c.decimal : '.';
      return (neg ? "-" : "") + t;
    }
    // Takes exactly the places the exponent calls for, so nothing is rounded away.
    int fd = v.exp < 0 ? -v.exp : 0;
    fixedDigits(v, fd, &ip, &fp);
  } else {
    fixedDigits(v, places, &ip, &fp);
    while (static_cast<int>(fp.size()) < places) fp += '0';
  }
  // Without leadZero 0.5 gives ".5", but a zero is still written when there are no fraction digits
  // either.
  if (ip.empty() && (leadZero || fp.empty())) ip = "0";
  std::string r = group(ip, thousand);
  if (!fp.empty()) r += (c.decimal ? c.decimal : '.') + fp;
  if (neg && !allZero(r)) r = "-" + r;
  return r;
}

std::string currencyText(const NUMBER* n, const COUNTRYFMT& c) {
  Dec v;
  if (!valueOf(n, &v)) return "";
  // The amount is built from a positive copy, because the position of the minus is chosen below by
  // negCurr.
  NUMBER a = *n;
  bool neg = v.neg;
  if (neg) NumNegate(&a);
  std::string amount = decimalText(&a, c, c.thousand, c.currDigits, true);
  std::string sym = c.currency, sp = c.currSeparated ? " " : "";
  // An amount that rounds to zero is shown by the positive form.
  if (neg && allZero(amount)) neg = false;
  if (!neg) return c.currAfter ? amount + sp + sym : sym + sp + amount;
  // For negative amounts negCurr alone places symbol and sign; currAfter is not consulted. With
  // "$", two digits and no gap, -5 gives "($5.00)" for 0 and "-5.00$" for 5.
  switch (c.negCurr) {
    case 0: return "(" + sym + sp + amount + ")";
    case 1: return "-" + sym + sp + amount;
    case 2: return sym + sp + "-" + amount;
    case 3: return sym + sp + amount + "-";
    case 4: return "(" + amount + sp + sym + ")";
    case 5: return "-" + amount + sp + sym;
    case 6: return amount + "-" + sp + sym;
    default: return amount + sp + sym + "-";
  }
}

int parseDecimalText(const char* text, const COUNTRYFMT& c, bool currency, NUMBER* out) {
  if (!text) return 0;
  std::string s = text;
  if (currency) s = removeAll(s, c.currency);
  bool neg = takeSign(&s);
  if (currency) {
    // "$-1.5" and "1.5- DM" put the sign between symbol and amount.
    bool neg2 = takeSign(&s);
    neg = neg != neg2;
  }
  char dec = c.decimal ? c.decimal : '.';
  // Done before the test for spaces, so that a space used as thousands separator is allowed.
  // Unlike with pictures, no ',' is assumed when the country has none.
  if (c.thousand && c.thousand != dec) s = removeChar(s, c.thousand);
  if (s.find(' ') != std::string::npos) return 0;
  NUMBER n;
  if (!readPlain(s, dec, neg, &n)) return 0;
  *out = n;
  return 1;
}

}  // namespace

BOOL PicIsValidNumberPicture(PICBLOCK* pb) {
  std::vector<Section> secs;
  return parsePicture(pb->picture, &secs);
}

int PicFormatNumber(PICBLOCK* pb) {
  if (!pb->output) return 0;
  COUNTRYFMT c = numlib::settingsOf(pb);
  int size = pb->outSize > 0 ? pb->outSize : PIC_DEFAULT_OUT;
  // Answered before the validity test, so a null number always yields empty text rather than a
  // failure.
  if (NumIsNull(&pb->number)) return putOut("", pb->output, size);
  if (!NumIsValid(&pb->number)) return 0;
  switch (pb->kind) {
    case PIC_NUMBER:
      return putOut(decimalText(&pb->number, c, c.thousand, pb->decimals, c.leadZero != 0), pb->output, size);
    case PIC_CURRENCY: {
      COUNTRYFMT cc;
      // Currency is read straight from the country record, so the block's own separators have no
      // effect on it.
      CountryRecordRead(&cc, pb->country ? pb->country : CountryRecordFind(COUNTRY_DEFAULT));
      return putOut(currencyText(&pb->number, cc), pb->output, size);
    }
    case PIC_NUMBER_PICTURE:
      return PicFormatNumberText(&pb->number, pb->picture, &c, pb->output, size);
    default:
      return 0;
  }
}

int PicParseNumber(PICBLOCK* pb) {
  COUNTRYFMT c = numlib::settingsOf(pb);
  // Set to null first; the parsers write the number only on success, so a failed parse leaves null
  // here.
  NumSetNull(&pb->number);
  switch (pb->kind) {
    case PIC_NUMBER: return parseDecimalText(pb->input, c, false, &pb->number);
    case PIC_CURRENCY: {
      COUNTRYFMT cc;
      CountryRecordRead(&cc, pb->country ? pb->country : CountryRecordFind(COUNTRY_DEFAULT));
      return parseDecimalText(pb->input, cc, true, &pb->number);
    }
    case PIC_NUMBER_PICTURE: return PicParseNumberText(pb->input, pb->picture, &c, &pb->number);
    default: return 0;
  }
}

// Goes by the picture whatever pb->kind says.
int PicParseNumberWithPicture(PICBLOCK* pb) {
  COUNTRYFMT c = numlib::settingsOf(pb);
  NumSetNull(&pb->number);
  return PicParseNumberText(pb->input, pb->picture, &c, &pb->number);
}

namespace {

// Swaps the separators of the unquoted part of a number picture.
int mapSeparators(const char* pic, char fromDec, char fromThou, char toDec, char toThou, char* out, int size) {
  // Each character is mapped once into a new string, so swapping '.' and ',' cannot undo itself:
  // "#,##0.00" becomes "#.##0,00" for a country with those two reversed. pic must not be null.
  std::string r;
  for (const char* p = pic; *p; ++p) {
    if (*p == '\'' || *p == '"') {
      const char* e = std::strchr(p + 1, *p);
      if (!e) return 0;
      // Quoted text is copied with its quotes, and an escaped character with its backslash, so
      // literals keep their own dots and commas.
      r.append(p, e + 1);
      p = e;
      continue;
    }
    if (*p == '\\' && p[1]) {
      r.append(p, 2);
      ++p;
      continue;
    }
    if (*p == fromDec) r += toDec;
    else if (*p == fromThou) r += toThou;
    else r += *p;
  }
  return putOut(r, out, size);
}

COUNTRYFMT countryOf(const BYTE* rec) {
  COUNTRYFMT c;
  CountryRecordRead(&c, rec ? rec : CountryRecordFind(COUNTRY_DEFAULT));
  // A zero separator would put a null byte into the converted picture and cut it short, so both
  // get a default.
  if (!c.decimal) c.decimal = '.';
  if (!c.thousand) c.thousand = ',';
  return c;
}

}  // namespace

BOOL PicIsStoredForm(const char* picture) {
  std::vector<Section> secs;
  return parsePicture(picture, &secs);
}

int PicToDisplayForm(const char* stored, const BYTE* country, char* out, int size) {
  COUNTRYFMT c = countryOf(country);
  return mapSeparators(stored, '.', ',', c.decimal, c.thousand, out, size);
}

// The reverse of PicToDisplayForm; both need the same country record for a picture to come back
// unchanged.
int PicToStoredForm(const char* display, const BYTE* country, char* out, int size) {
  COUNTRYFMT c = countryOf(country);
  return mapSeparators(display, c.decimal, c.thousand, '.', ',', out, size);
}

// Removes only the outer spaces and does not check the picture. One made of spaces alone gives an
// empty text; picture must not be null.
int PicCanonical(const char* picture, char* out, int size) {
  std::string s = picture;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t b = s.find_first_not_of(' ');
  return putOut(b == std::string::npos ? "" : s.substr(b), out, size);
}
