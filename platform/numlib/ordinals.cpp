// Ordinal tables of the tools and date libraries, and the digit-and-count
// forms of the date operations.
#include "platform/numlib/ordinals.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "platform/numlib/decimal.h"

namespace {

// Looks up library functions by ordinal in two static tables, and supplies the date functions that
// take a value as bare digit bytes plus a count. Most of those wrap their input into a NUMBER with
// fromDigits, call the NUMBER-based date or conversion function, and unpack the answer with
// toDigits. NumlibOrdinal finds one entry and NumlibOrdinals hands out a whole table, both
// choosing the table by library name. NumReadDouble, listed in the tools table, scans a number at
// the start of a text.
NUMBER fromDigits(const BYTE* digits, int count) {
  NUMBER n;
  NumSetNull(&n);
  // Masking drops any mark bits that came with the count. The limit check then keeps the copy
  // inside n.b, so an oversized count yields NULL rather than an overrun.
  count &= NUM_COUNT_MASK;
  if (count > NUM_MAX_DIGIT_BYTES) return n;  // not a value: NULL
  n.b[0] = static_cast<BYTE>(count);
  // The digits start with the head byte, which is why they go to b[1]. With a count of 0 the
  // pointer is not read and n stays NULL.
  if (count) std::memcpy(n.b + 1, digits, static_cast<size_t>(count));
  return n;
}

// Clears all NUM_MAX_DIGIT_BYTES bytes first, so the caller's buffer must be that large whatever
// the count. Mark bits are not passed on, and a NULL gives count 0.
int toDigits(BYTE* digits, const NUMBER& n) {
  int count = n.b[0] & NUM_COUNT_MASK;
  std::memset(digits, 0, NUM_MAX_DIGIT_BYTES);
  std::memcpy(digits, n.b + 1, static_cast<size_t>(count));
  return count;
}

// #fn takes the name from the function itself, so the two cannot drift apart. The cast erases the
// function's type: a caller must cast proc back to the real signature, which the sig string
// describes, before calling.
#define ORD(n, fn, sig) {n, #fn, sig, reinterpret_cast<ORDPROC>(&fn)}

// Ordinals have gaps and are matched by value, not by position. One function may stand under two
// ordinals, as MaskIsValid does under 142 and 153, but an ordinal must appear once, because find
// returns the first match.
const ORDINALENTRY kTools[] = {
    ORD(27, NumlibDefaultPrinter, "B(S,S,S)"),
    ORD(38, PicParseDate, "i(PICBLOCK*)"),
    ORD(39, PicFormatDate, "i(PICBLOCK*)"),
    ORD(40, PicClear, "v(PICBLOCK*)"),
    ORD(41, PicIsValidDatePicture, "B(s)"),
    ORD(42, PicRelease, "v(PICBLOCK*)"),
    ORD(43, PicParseDateWithPicture, "i(PICBLOCK*)"),
    ORD(44, NumlibStartup, "B()"),
    ORD(45, PicParseNumber, "i(PICBLOCK*)"),
    ORD(46, PicFormatNumber, "i(PICBLOCK*)"),
    ORD(47, PicIsValidNumberPicture, "B(PICBLOCK*)"),
    ORD(48, TxtIsLeadAt, "B(s,i)"),
    ORD(51, TxtIsMultiByte, "B()"),
    ORD(52, TxtSkipBlanks, "s(s)"),
    ORD(54, TxtUpperInPlace, "S(S)"),
    ORD(55, TxtLowerInPlace, "S(S)"),
    ORD(56, TxtLength, "i(s)"),
    ORD(58, TxtLeft, "i(s,i,S,i)"),
    ORD(59, TxtMid, "i(s,i,i,S,i)"),
    ORD(60, TxtProper, "i(s,S,i)"),
    ORD(61, TxtTrim, "i(s,S,i)"),
    ORD(62, TxtReplace, "i(s,i,i,s,S,i)"),
    ORD(63, TxtRight, "i(s,i,S,i)"),
    ORD(64, TxtScan, "i(s,s)"),
    ORD(65, TxtLeftB, "i(s,i,S,i)"),
    ORD(66, TxtByteLength, "i(s)"),
    ORD(67, TxtRightB, "i(s,i,S,i)"),
    ORD(68, TxtMidB, "i(s,i,i,S,i)"),
    ORD(70, TxtByteClass, "i(s,i)"),
    ORD(71, TxtFindChar, "s(s,u)"),
    ORD(72, TxtReplaceB, "i(s,i,i,s,S,i)"),
    ORD(73, TxtNormalizeName, "i(s,S,i)"),
    ORD(74, TxtEquals, "B(s,s)"),
    ORD(77, TxtToken, "i(s,s,s,S,i)"),
    ORD(78, TxtIsSpace, "B(i)"),
    ORD(80, TxtLastChar, "u(s)"),
    ORD(81, TxtCharCode, "u(s,i)"),
    ORD(82, TxtFindAny, "s(s,s)"),
    ORD(83, TxtIsHexDigit, "B(i)"),
    ORD(84, TxtIsValidFileName, "B(s)"),
    ORD(85, TxtFileNamePart, "s(s)"),
    ORD(86, TxtTrimInPlace, "S(S)"),
    ORD(88, TxtFullWidth, "i(s,S,i)"),
    ORD(89, TxtHalfWidth, "i(s,S,i)"),
    ORD(95, NumReadDouble, "i(s,d*)"),
    ORD(99, PicParseNumberWithPicture, "i(PICBLOCK*)"),
    ORD(101, PicParseDateWithPicture, "i(PICBLOCK*)"),
    ORD(103, TxtHasWildcards, "B(s)"),
    ORD(106, NumAdd, "i(N*,N*,N*)"),
    ORD(107, NumSubtract, "i(N*,N*,N*)"),
    ORD(108, NumMultiply, "i(N*,N*,N*)"),
    ORD(109, NumDivide, "i(N*,N*,N*)"),
    ORD(110, NumNegate, "i(N*)"),
    ORD(111, NumCompare, "i(N*,N*)"),
    ORD(112, NumTruncate, "i(N*,i,i)"),
    ORD(113, NumShift, "i(N*,i)"),
    ORD(114, NumIsZero, "B(N*)"),
    ORD(115, NumToDouble, "i(N*,d*)"),
    ORD(116, NumToExtended, "i(N*,ld*)"),
    ORD(117, NumToLong, "i(N*,i32*)"),
    ORD(118, NumToULong, "i(N*,u32*)"),
    ORD(119, NumToUShort, "i(N*,u16*)"),
    ORD(121, NumFromDouble, "i(N*,d)"),
    ORD(122, NumFromLong, "i(N*,i32)"),
    ORD(123, NumFromULong, "i(N*,u32)"),
    ORD(124, NumFromShort, "i(N*,i16)"),
    ORD(125, NumFromText, "i(N*,s)"),
    ORD(127, NumFromUShort, "i(N*,u16)"),
    ORD(128, NumIsNull, "B(N*)"),
    ORD(129, NumSetNull, "v(N*)"),
    ORD(136, PicCanonical, "i(s,S,i)"),
    ORD(137, PicToDisplayForm, "i(s,country,S,i)"),
    ORD(138, PicToStoredForm, "i(s,country,S,i)"),
    ORD(139, PicIsStoredForm, "B(s)"),
    ORD(141, MaskEditProcess, "B(MASKEDIT*)"),
    ORD(142, MaskIsValid, "B(s)"),
    ORD(143, MaskRemove, "B(s mask,s,S,i)"),
    ORD(144, MaskApply, "B(s mask,s,S,i)"),
    ORD(146, TxtPrefixedName, "i(s,s,s,c,S,i)"),
    ORD(152, MaskAddedCount, "i(s)"),
    ORD(153, MaskIsValid, "B(s)"),
    ORD(156, TxtIsIdentMb1, "B(u)"),
    ORD(157, TxtIsIdentMb2, "B(u)"),
};

// In these signatures an input value is a digits* followed by its count. A result digits* has no
// count after it; the count is the return value, or goes through the i* of DbnReference.
const ORDINALENTRY kDates[] = {
    ORD(2, DbnBuild, "i(digits*,rec16*)"),
    ORD(3, DbnBreak, "B(digits*,i,rec16*)"),
    ORD(4, DbnReference, "v(digits*,i*)"),
    ORD(5, DbnDiff, "i(digits*,digits*,i,digits*,i)"),
    ORD(6, DbnFromLong, "i(digits*,i32)"),
    ORD(7, DbnToLong, "B(i32*,digits*,i)"),
    ORD(8, DbnMinusDays, "i(digits*,digits*,i,digits*,i)"),
    ORD(9, DbnCurrentTime, "v(b4*)"),
    ORD(10, DbnCurrentDate, "v(b4*)"),
    ORD(11, DbnAddReal, "i(digits*,digits*,i,d)"),
    ORD(12, DbnSubtractReal, "i(digits*,digits*,i,d)"),
    ORD(13, DbnDiffReal, "d(digits*,i,digits*,i)"),
};

#undef ORD

// N is deduced from the table, so adding an entry needs no separate length to be updated.
template <size_t N>
const ORDINALENTRY* find(const ORDINALENTRY (&t)[N], WORD ordinal) {
  for (const ORDINALENTRY& e : t)
    if (e.ordinal == ordinal) return &e;
  return nullptr;
}

}  // namespace

// The library name is matched without regard to case. A null or unknown library and an unlisted
// ordinal all answer nullptr; a found entry points into a static table and must not be freed.
const ORDINALENTRY* NumlibOrdinal(const char* library, WORD ordinal) {
  if (!library) return nullptr;
  if (strcasecmp(library, NUMLIB_TOOLS) == 0) return find(kTools, ordinal);
  if (strcasecmp(library, NUMLIB_DATES) == 0) return find(kDates, ordinal);
  return nullptr;
}

// The count is zeroed before any test, so a null or unknown library reports an empty table along
// with nullptr.
const ORDINALENTRY* NumlibOrdinals(const char* library, int* count) {
  *count = 0;
  if (!library) return nullptr;
  if (strcasecmp(library, NUMLIB_TOOLS) == 0) {
    *count = static_cast<int>(sizeof kTools / sizeof kTools[0]);
    return kTools;
  }
  if (strcasecmp(library, NUMLIB_DATES) == 0) {
    *count = static_cast<int>(sizeof kDates / sizeof kDates[0]);
    return kDates;
  }
  return nullptr;
}

// Returns the number of characters read, 0 when no number starts at text, or -1 when one starts
// but is malformed or cannot be converted. Signs and leading blanks are not skipped, so "-5" gives
// 0. *out is written only on success.
int NumReadDouble(const char* text, double* out) {
  const char* p = text;
  bool digits = false;
  while (*p >= '0' && *p <= '9') ++p, digits = true;
  // A point with no digit before it needs one after it: ".5" is read, "." alone is not. After
  // digits, a point followed by a letter is left in place, so "5.x" fails the check at the end
  // with -1.
  if (*p == '.' && p[1] >= '0' && p[1] <= '9') {
    ++p;
    while (*p >= '0' && *p <= '9') ++p;
    digits = true;
  } else if (*p == '.' && digits && !((p[1] | 0x20) >= 'a' && (p[1] | 0x20) <= 'z')) {
    ++p;  // "5." is a number
  }
  if (!digits) return 0;
  if (*p == 'e' || *p == 'E') {
    // An exponent letter commits the text to having an exponent, so "1e" and "1e+" give -1 instead
    // of being read as 1.
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (!(*q >= '0' && *q <= '9')) return -1;
    while (*q >= '0' && *q <= '9') ++q;
    p = q;
  }
  // A number running into a name or a second point is refused: "12ab" and "1.2.3" give -1, while
  // "12+3" stops at the plus and returns 2.
  if (*p == '_' || *p == '.' || ((*p | 0x20) >= 'a' && (*p | 0x20) <= 'z')) return -1;
  NUMBER n;
  // NumFromText rejects trailing text, so it gets a terminated copy of just the scanned part.
  if (NumFromText(&n, std::string(text, p).c_str()) != NUM_OK) return -1;
  double d;
  if (NumToDouble(&n, &d) != NUM_OK) return -1;
  *out = d;
  return static_cast<int>(p - text);
}

int DbnBuild(BYTE* digits, const BYTE* rec16) {
  DATEREC r;
  DateRecRead(&r, rec16);
  NUMBER n;
  DateBuild(&n, &r);
  return toDigits(digits, n);
}

// rec16 is written only when DateBreak succeeds; on FALSE it keeps its old content.
BOOL DbnBreak(const BYTE* digits, int count, BYTE* rec16) {
  NUMBER n = fromDigits(digits, count);
  DATEREC r;
  if (!DateBreak(&n, &r)) return FALSE;
  DateRecWrite(rec16, &r);
  return TRUE;
}

void DbnReference(BYTE* digits, int* count) {
  NUMBER n;
  DateReference(&n);
  *count = toDigits(digits, n);
}

// Both inputs are copied into local NUMBERs before result is written, so result may overlap a or
// b.
int DbnDiff(BYTE* result, const BYTE* a, int ca, const BYTE* b, int cb) {
  NUMBER x = fromDigits(a, ca), y = fromDigits(b, cb), r;
  DateDiffDays(&r, &x, &y);
  return toDigits(result, r);
}

// For example, -5 comes back as the bytes 0x3E 0x50 with count 2.
int DbnFromLong(BYTE* digits, int32_t v) {
  NUMBER n;
  NumFromLong(&n, v);
  return toDigits(digits, n);
}

// NULL, invalid and out-of-range values all come back as FALSE, with *out untouched. A fraction is
// cut towards zero, so 12.9 gives 12.
BOOL DbnToLong(int32_t* out, const BYTE* digits, int count) {
  NUMBER n = fromDigits(digits, count);
  return NumToLong(&n, out) == NUM_OK;
}

// The days are a digit-and-count value here; DbnSubtractReal takes them as a double.
int DbnMinusDays(BYTE* result, const BYTE* date, int cd, const BYTE* days, int cn) {
  NUMBER d = fromDigits(date, cd), n = fromDigits(days, cn), r;
  DateMinusDays(&r, &d, &n);
  return toDigits(result, r);
}

void DbnCurrentTime(BYTE* out4) { DateCurrentTime(out4); }
void DbnCurrentDate(BYTE* out4) { DateCurrentDate(out4); }

int DbnAddReal(BYTE* result, const BYTE* date, int count, double days) {
  NUMBER d = fromDigits(date, count), r;
  DateAddDays(&r, &d, days);
  return toDigits(result, r);
}

int DbnSubtractReal(BYTE* result, const BYTE* date, int count, double days) {
  NUMBER d = fromDigits(date, count), r;
  DateSubtractDays(&r, &d, days);
  return toDigits(result, r);
}

// The difference is returned directly as a double, so there is no result buffer or count to pass.
double DbnDiffReal(const BYTE* a, int ca, const BYTE* b, int cb) {
  NUMBER x = fromDigits(a, ca), y = fromDigits(b, cb);
  return DateDiffDouble(&x, &y);
}
