// Date/Time values: days since 0001-01-01 with the time of day as a
// fraction, built from and broken into the date record.
#include <cstring>
#include <ctime>

#include "platform/kernel/bytes.h"
#include "platform/numlib/decimal.h"

using numlib::Dec;
using numlib::Decoded;

namespace {

// 86,400,000,000, which needs 64 bits.
constexpr int64_t kMicrosPerDay = 86400LL * 1000000LL;

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= m <= 2;
  // Division that rounds down for negative years too, which keeps yoe within 0..399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March counts as month 0 and January as 10; the 153/5 step yields the 31 and 30 day pattern.
  // January 1 gives (153 * 10 + 2) / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01. For
  // 1970-01-01 era is 4 and doe 135080, so the result is 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, through the same March-based years.
void civilFromDays(int64_t z, int* y, unsigned* m, unsigned* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days, so that the last day of a 4, 100 or 400 year cycle
  // doesn't spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month 0 is March; 10 and 11 are January and February, for which the year is moved on by one
  // again.
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int>(yy + (*m <= 2));
}

const int64_t kEpochDay = daysFromCivil(1, 1, 1);            // the reference date
// 3652058, the day number of the last valid date. It must follow kEpochDay, from which it is
// initialized.
const int64_t kLastDay = daysFromCivil(9999, 12, 31) - kEpochDay;

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12, since it indexes the array; DateBuild checks the month before calling.
int monthDays(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

// The value of a count of microseconds since the reference date.
int fromMicros(NUMBER* out, int64_t micros) {
  NUMBER a, b;
  NumFromInt64(&a, micros);
  NumFromInt64(&b, kMicrosPerDay);
  // Noon is exactly 0.5, but 08:00 is a third of a day and has no finite decimal form. That is why
  // toMicros rounds to the nearest microsecond.
  return NumDivide(out, &a, &b);
}

// Microseconds since the reference date of a value, rounded; false outside
// the valid dates.
bool toMicros(const NUMBER* date, int64_t* micros) {
  Dec d;
  if (numlib::decode(date, &d) != Decoded::Value || d.neg) return false;
  NUMBER v, scale, prod;
  // Works on a copy whose mark bits are cleared, so the arithmetic sees a plain number and the
  // caller's value keeps its marks.
  std::memcpy(&v, date, sizeof v);
  v.b[0] &= NUM_COUNT_MASK;
  NumFromInt64(&scale, kMicrosPerDay);
  if (NumMultiply(&prod, &v, &scale) != NUM_OK) return false;
  if (NumRound(&prod, 0) != NUM_OK) return false;
  int64_t m;
  if (NumToInt64(&prod, &m) != NUM_OK) return false;
  // Checked after rounding: the last microsecond of 9999-12-31 passes, while a value that rounds
  // up to the next midnight fails.
  if (m < 0 || m >= (kLastDay + 1) * kMicrosPerDay) return false;
  *micros = m;
  return true;
}

int64_t defaultWall() { return static_cast<int64_t>(std::time(nullptr)); }
DWORD defaultTicks() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Milliseconds cut to a DWORD, so the count wraps around after about 49.7 days.
  return static_cast<DWORD>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

NumWallClockFn gWall = defaultWall;
NumTickClockFn gTicks = defaultTicks;

// The date and seconds come from gWall, the hundredths from gTicks, a separate source: a tick
// count of 123456 gives 45.
void nowLocal(std::tm* tm, int* hundredths) {
  time_t t = static_cast<time_t>(gWall());
  localtime_r(&t, tm);
  *hundredths = static_cast<int>((gTicks() / 10) % 100);
}

}  // namespace

// Unpacks 16 bytes, month first, without checking them; DateBuild does the validation.
void DateRecRead(DATEREC* rec, const BYTE* b) {
  rec->month = tarn::get16(b);
  rec->day = tarn::get16(b + 2);
  rec->year = tarn::get16(b + 4);
  rec->hour = tarn::get16(b + 6);
  rec->minute = tarn::get16(b + 8);
  rec->second = tarn::get16(b + 10);
  rec->microsecond = tarn::get32(b + 12);
}

void DateRecWrite(BYTE* b, const DATEREC* rec) {
  tarn::put16(b, rec->month);
  tarn::put16(b + 2, rec->day);
  tarn::put16(b + 4, rec->year);
  tarn::put16(b + 6, rec->hour);
  tarn::put16(b + 8, rec->minute);
  tarn::put16(b + 10, rec->second);
  tarn::put32(b + 12, rec->microsecond);
}

int DateBuild(NUMBER* out, const DATEREC* r) {
  // Set first, so that each rejection below leaves out null as well as returning 0.
  NumSetNull(out);
  if (r->year < 1 || r->year > 9999 || r->month < 1 || r->month > 12) return 0;
  if (r->day < 1 || r->day > monthDays(r->year, r->month)) return 0;
  if (r->hour > 23 || r->minute > 59 || r->second > 59 || r->microsecond > 999999) return 0;
  int64_t days = daysFromCivil(r->year, r->month, r->day) - kEpochDay;
  // The 60LL factors widen the sum to 64 bits. Even the last valid date stays near 3.2e17, well
  // within range.
  int64_t micros = days * kMicrosPerDay +
                   ((r->hour * 60LL + r->minute) * 60LL + r->second) * 1000000LL + r->microsecond;
  if (fromMicros(out, micros) != NUM_OK) {
    NumSetNull(out);
    return 0;
  }
  return NumDigitCount(out);
}

// On FALSE rec is left untouched. A value of 0.75 gives 64,800,000,000 microseconds, that is 64800
// seconds, or 18:00:00 on 0001-01-01.
BOOL DateBreak(const NUMBER* date, DATEREC* rec) {
  int64_t m;
  if (!toMicros(date, &m)) return FALSE;
  int64_t days = m / kMicrosPerDay, rest = m % kMicrosPerDay;
  int y;
  unsigned mo, d;
  civilFromDays(days + kEpochDay, &y, &mo, &d);
  rec->year = static_cast<WORD>(y);
  rec->month = static_cast<WORD>(mo);
  rec->day = static_cast<WORD>(d);
  rec->microsecond = static_cast<DWORD>(rest % 1000000);
  int64_t secs = rest / 1000000;
  rec->second = static_cast<WORD>(secs % 60);
  rec->minute = static_cast<WORD>(secs / 60 % 60);
  rec->hour = static_cast<WORD>(secs / 3600);
  return TRUE;
}

void DateReference(NUMBER* out) { NumFromLong(out, 0); }

// The result is in days, with a fraction for the time, and negative when a is earlier than b. The
// marks are stripped from copies only.
int DateDiffDays(NUMBER* r, const NUMBER* a, const NUMBER* b) {
  NUMBER x = *a, y = *b;
  x.b[0] &= NUM_COUNT_MASK;
  y.b[0] &= NUM_COUNT_MASK;
  return NumSubtract(r, &x, &y);
}

double DateDiffDouble(const NUMBER* a, const NUMBER* b) {
  // A null operand gives 0.0, as does a failed subtraction, which looks the same as two equal
  // dates.
  if (NumIsNull(a) || NumIsNull(b)) return 0.0;
  NUMBER d;
  double v = 0.0;
  if (DateDiffDays(&d, a, b) == NUM_OK) NumToDouble(&d, &v);
  return v;
}

int DateMinusDays(NUMBER* r, const NUMBER* date, const NUMBER* days) {
  if (NumIsNull(date) || NumIsNull(days)) {
    NumSetNull(r);
    return NUM_OK;
  }
  NUMBER x = *date;
  x.b[0] &= NUM_COUNT_MASK;
  int st = NumSubtract(r, &x, days);
  if (st != NUM_OK) return st;
  int64_t m;
  // m is not used further; the call only tests that the result is still a valid date. Otherwise r
  // becomes null.
  if (!toMicros(r, &m)) {
    NumSetNull(r);
    return NUM_ERR_RANGE;
  }
  return NUM_OK;
}

int DateAddDays(NUMBER* r, const NUMBER* date, double days) {
  NUMBER n;
  // Adding is subtracting the negated count, so the null and range rules live in DateMinusDays
  // alone.
  int st = NumFromDouble(&n, -days);
  if (st != NUM_OK) {
    NumSetNull(r);
    return st;
  }
  return DateMinusDays(r, date, &n);
}

int DateSubtractDays(NUMBER* r, const NUMBER* date, double days) { return DateAddDays(r, date, -days); }

void NumSetClock(NumWallClockFn wall, NumTickClockFn ticks) {
  // A null function restores the built-in clock for that source.
  gWall = wall ? wall : defaultWall;
  gTicks = ticks ? ticks : defaultTicks;
}

int DateCurrent(NUMBER* out) {
  std::tm tm;
  int hs;
  nowLocal(&tm, &hs);
  DATEREC r;
  r.year = static_cast<WORD>(tm.tm_year + 1900);
  r.month = static_cast<WORD>(tm.tm_mon + 1);
  r.day = static_cast<WORD>(tm.tm_mday);
  r.hour = static_cast<WORD>(tm.tm_hour);
  r.minute = static_cast<WORD>(tm.tm_min);
  // localtime_r may report second 60 for a leap second, which DateBuild would reject.
  r.second = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
  // One hundredth is 10000 microseconds: 45 becomes 450000.
  r.microsecond = static_cast<DWORD>(hs) * 10000;
  return DateBuild(out, &r);
}

void DateCurrentTime(BYTE out[4]) {
  std::tm tm;
  int hs;
  nowLocal(&tm, &hs);
  out[0] = static_cast<BYTE>(tm.tm_hour);
  out[1] = static_cast<BYTE>(tm.tm_min);
  out[2] = static_cast<BYTE>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
  out[3] = static_cast<BYTE>(hs);
}

void DateCurrentDate(BYTE out[4]) {
  std::tm tm;
  int hs;
  nowLocal(&tm, &hs);
  int y = tm.tm_year + 1900;
  // The year doesn't fit one byte, so it is split: 2024 gives 20 and 24.
  out[0] = static_cast<BYTE>(y / 100);
  out[1] = static_cast<BYTE>(y % 100);
  out[2] = static_cast<BYTE>(tm.tm_mon + 1);
  out[3] = static_cast<BYTE>(tm.tm_mday);
}
