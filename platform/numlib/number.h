// Number and Date/Time values: the 13-byte decimal format of variables,
// code constants, application files and database binds and fetches.
//
// Byte 0: low nibble = count of the bytes that follow (0 = NULL); high
// nibble = part marks of a Date/Time (NUM_MARK_DATE_ONLY, NUM_MARK_TIME_ONLY),
// 0 for Numbers and full dates. Byte 1: sign and decimal exponent. Bytes
// 2..: packed decimal digits. docs/numbers.md has the full layout.
//
// Every operation keeps NULL apart from zero: an arithmetic operation with a
// NULL operand gives NULL. Failures (overflow, division by zero, a value
// that does not fit the target type, bad text) are answered by a status;
// the output is then NULL (or left unchanged for C outputs), never a wrong
// value.
#pragma once

#include <cstdint>

#include "platform/kernel/wintypes.h"

struct NUMBER {
  BYTE b[13];
};
static_assert(sizeof(NUMBER) == 13);

constexpr int NUMBER_SIZE = 13;
constexpr int NUM_PRECISION = 22;   // significant decimal digits kept
constexpr int NUM_MAX_DIGIT_BYTES = 12;
constexpr int NUM_MIN_EXP = -64;    // exponent of the first digit
constexpr int NUM_MAX_EXP = 62;

constexpr BYTE NUM_COUNT_MASK = 0x0F;
constexpr BYTE NUM_MARK_MASK = 0xF0;
constexpr BYTE NUM_MARK_DATE_ONLY = 0x20;
constexpr BYTE NUM_MARK_TIME_ONLY = 0x70;

enum NUMSTATUS : int {
  NUM_OK = 0,
  NUM_ERR_OVERFLOW = 1,  // the result is beyond the exponent range
  NUM_ERR_DIVZERO = 2,
  NUM_ERR_RANGE = 3,     // does not fit the C type asked for
  NUM_ERR_NULL = 4,      // a NULL value where a C value was asked for
  NUM_ERR_SYNTAX = 5,    // text that is not a number
  NUM_ERR_INVALID = 6,   // bytes that are not a valid encoding; invalid date
};

// Tests and NULL.
BOOL NumIsNull(const NUMBER* n);                        // 128
BOOL NumIsZero(const NUMBER* n);                        // 114: FALSE for NULL
void NumSetNull(NUMBER* n);                             // 129
BOOL NumIsValid(const NUMBER* n);                       // the value's one encoding
// Rewrites bytes that spell a value in a second way (zero digit bytes at
// the end, nonzero bytes after the counted ones, a NULL with other bytes
// set) as its one encoding, keeping the part marks. Bytes that are no value
// at all: NUM_ERR_INVALID and NULL. Values from files and databases pass
// through it before they are kept or compared by bytes.
int NumCanonical(NUMBER* n);
inline int NumDigitCount(const NUMBER* n) { return n->b[0] & NUM_COUNT_MASK; }  // low nibble of byte 0

// Arithmetic. The result may be one of the operands. Results are the exact
// value rounded to NUM_PRECISION significant digits (half to even).
int NumAdd(NUMBER* r, const NUMBER* a, const NUMBER* b);       // 106
int NumSubtract(NUMBER* r, const NUMBER* a, const NUMBER* b);  // 107
int NumMultiply(NUMBER* r, const NUMBER* a, const NUMBER* b);  // 108
int NumDivide(NUMBER* r, const NUMBER* a, const NUMBER* b);    // 109
int NumNegate(NUMBER* n);                                      // 110, in place
// -1, 0 or 1. NULL orders below every value and equals NULL; part marks are
// ignored, so a Date/Time compares by its moment.
int NumCompare(const NUMBER* a, const NUMBER* b);              // 111
// Cut in place to `scale` digits after the decimal point (towards zero);
// a value with more integer digits than precision - scale does not fit:
// NUM_ERR_RANGE and NULL. Precision 0 sets no limit on the integer digits.
int NumTruncate(NUMBER* n, int precision, int scale);          // 112
// Multiply in place by 10 to the power `power` (exact).
int NumShift(NUMBER* n, int power);                            // 113
// Round in place to `digits` places after the decimal point (negative:
// before it), halves away from zero.
int NumRound(NUMBER* n, int digits);

// To C values. A fraction is dropped (towards zero) for integer targets.
int NumToDouble(const NUMBER* n, double* out);                 // 115
int NumToExtended(const NUMBER* n, long double* out);          // 116
int NumToLong(const NUMBER* n, int32_t* out);                  // 117
int NumToULong(const NUMBER* n, uint32_t* out);                // 118
int NumToUShort(const NUMBER* n, uint16_t* out);               // 119
int NumToShort(const NUMBER* n, int16_t* out);
int NumToInt64(const NUMBER* n, int64_t* out);

// From C values.
int NumFromDouble(NUMBER* n, double v);                        // 121: shortest round-trip digits
int NumFromExtended(NUMBER* n, long double v);
int NumFromLong(NUMBER* n, int32_t v);                         // 122
int NumFromULong(NUMBER* n, uint32_t v);                       // 123
int NumFromShort(NUMBER* n, int16_t v);                        // 124
int NumFromUShort(NUMBER* n, uint16_t v);                      // 127
int NumFromInt64(NUMBER* n, int64_t v);

// Plain number text: optional blanks, sign, digits with one optional decimal
// point ('.'), optional exponent (e or E, sign, digits), optional blanks.
// More than NUM_PRECISION digits are rounded. Empty text is a syntax error.
int NumFromText(NUMBER* n, const char* text);                  // 125
// Plain text of a value: "-", digits, "." and the fraction, no exponent
// while the value has at most 22 integer digits and is not below 1e-10;
// else d.dddE+xx. NULL gives the empty text. Answers the length, or -1 when
// the buffer is too small.
int NumToText(const NUMBER* n, char* buf, int size);

// Date/Time values count days from the reference date 0001-01-01 (a
// Monday, day 0) with the time of day as a fraction.
struct DATEREC {
  WORD month;   // 1..12
  WORD day;     // 1..31
  WORD year;    // 1..9999
  WORD hour;    // 0..23
  WORD minute;  // 0..59
  WORD second;  // 0..59
  DWORD microsecond;  // 0..999999
};
constexpr int DATEREC_SIZE = 16;  // its byte layout in exchanged records
void DateRecRead(DATEREC* rec, const BYTE* bytes16);
void DateRecWrite(BYTE* bytes16, const DATEREC* rec);

// Builds the value of a valid date; answers its digit count (byte 0), or 0
// with *out NULL when the record is not a valid date.
int DateBuild(NUMBER* out, const DATEREC* rec);
// Breaks a date into its record (microseconds rounded); FALSE for NULL or
// a value outside 0001-01-01 .. 9999-12-31.
BOOL DateBreak(const NUMBER* date, DATEREC* rec);
void DateReference(NUMBER* out);
// a - b in days (a Number; NULL when either is NULL).
int DateDiffDays(NUMBER* r, const NUMBER* a, const NUMBER* b);
// a - b in days as a double, 0.0 when either is NULL.
double DateDiffDouble(const NUMBER* a, const NUMBER* b);
// date + days / date - days; a NULL date gives NULL; a result outside the
// valid dates is NUM_ERR_RANGE with NULL. The double forms take the days
// to microseconds.
int DateAddDays(NUMBER* r, const NUMBER* date, double days);
int DateSubtractDays(NUMBER* r, const NUMBER* date, double days);
int DateMinusDays(NUMBER* r, const NUMBER* date, const NUMBER* days);

// The clock: wall time in seconds since 1970 (default time()) and a tick
// count in milliseconds (GetTickCount-like) that gives the hundredths.
// Tests set both; null restores the defaults.
using NumWallClockFn = int64_t (*)();
using NumTickClockFn = DWORD (*)();
void NumSetClock(NumWallClockFn wall, NumTickClockFn ticks);
// The current local date and time.
int DateCurrent(NUMBER* out);
// 4-byte records: hour, minute, second, hundredths / century, year of the
// century, month, day.
void DateCurrentTime(BYTE out[4]);
void DateCurrentDate(BYTE out[4]);
