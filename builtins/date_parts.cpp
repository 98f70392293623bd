/*
 * Builds date values and takes them apart by way of DATEREC, a record of separate fields. Break
 * and Built convert between the 13-byte value and the record, and the part and beginning functions
 * differ just in the small function they pass to Part or Begin. Weekday and week beginning work on
 * a count of days instead. Results are written to the caller's buffer, with NULL or -1 where the
 * date cannot be used.
 */
#include "builtins/date_parts.h"

#include "builtins/num_values.h"
#include "builtins/str_result.h"
#include "platform/numlib/ordinals.h"
#include "platform/numlib/picture.h"
#include "platform/numlib/text.h"

namespace {

constexpr const char* kCanonicalPicture = "yyyy-MM-dd-hhhh.mm.ss.mmmmmm";

// False for NULL as well as for a value the library cannot split, so callers treat both alike.
bool Break(const BYTE* date, DATEREC* rec) {
  NUMBER n = LibNumberAt(date);
  return !NumIsNull(&n) && DateBreak(&n, rec);
}

BYTE* Built(const DATEREC& rec, BYTE* result) {
  NUMBER n;
  // Fields that form no valid date turn into NULL here, which is how an impossible date in
  // TevDateConstruct is refused.
  if (!DateBuild(&n, &rec)) NumSetNull(&n);
  return LibNumberResult(result, n);
}

template <class F>
BYTE* Part(const BYTE* date, BYTE* result, F part) {
  DATEREC rec;
  return LibLongResult(result, Break(date, &rec) ? part(rec) : -1);
}

// The date with its month and day replaced and no time of day.
BYTE* Begin(const BYTE* date, BYTE* result, int (*month)(int)) {
  DATEREC rec;
  if (!Break(date, &rec)) return LibNullResult(result);
  DATEREC begin{static_cast<WORD>(month(rec.month)), 1, rec.year, 0, 0, 0, 0};
  return Built(begin, result);
}

// Whole days since the date library's reference date.
bool DaysSinceReference(const BYTE* date, int32_t* days) {
  NUMBER n = LibNumberAt(date);
  if (NumIsNull(&n)) return false;
  BYTE ref[NUMBER_SIZE] = {};
  int refCount = 0;
  DbnReference(ref, &refCount);
  BYTE diff[NUMBER_SIZE] = {};
  // The first byte of a NUMBER holds the length in its masked bits and the digits follow it, so
  // both are passed apart from each other.
  int count = DbnDiff(diff, n.b + 1, n.b[0] & NUM_COUNT_MASK, ref, refCount);
  return count > 0 && DbnToLong(days, diff, count);
}

}  // namespace

BYTE* TevDateConstruct(const BYTE* year, const BYTE* month, const BYTE* day, const BYTE* hour,
                       const BYTE* minute, const BYTE* second, BYTE* result) {
  // The order is that of the DATEREC fields, month first, not that of the parameters.
  const BYTE* parts[] = {month, day, year, hour, minute, second};
  WORD fields[6];
  for (int i = 0; i < 6; ++i) {
    LONG v = 0;
    // The fields are 16-bit words; without this check 65537 would be cut to 1 and pass as a valid
    // month.
    if (!LibNumberToLong(parts[i], &v) || v < 0 || v > 0xFFFF) return LibNullResult(result);
    fields[i] = static_cast<WORD>(v);
  }
  return Built(DATEREC{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], 0}, result);
}

BYTE* TevDateCurrent(BYTE* result) {
  BYTE day[4], time[4], again[4];
  DbnCurrentDate(day);
  DbnCurrentTime(time);
  // Date and time are read by separate calls, so a second date read shows whether the day changed
  // in between.
  DbnCurrentDate(again);
  // A read that straddles midnight takes the new day's time.
  if (again[3] != day[3]) {
    DbnCurrentTime(time);
    for (int i = 0; i < 4; ++i) day[i] = again[i];
  }
  // The year comes as century and rest, so 20 and 24 give 2024. The last time byte is scaled to
  // the six-digit fraction: 37 becomes 370000.
  DATEREC rec{day[2], day[3], static_cast<WORD>(day[0] * 100 + day[1]), time[0], time[1], time[2],
              static_cast<DWORD>(time[3]) * 10000};
  return Built(rec, result);
}

BYTE* TevDateYear(const BYTE* date, BYTE* result) {
  return Part(date, result, [](const DATEREC& r) { return static_cast<int>(r.year); });
}
BYTE* TevDateMonth(const BYTE* date, BYTE* result) {
  return Part(date, result, [](const DATEREC& r) { return static_cast<int>(r.month); });
}
BYTE* TevDateDay(const BYTE* date, BYTE* result) {
  return Part(date, result, [](const DATEREC& r) { return static_cast<int>(r.day); });
}
BYTE* TevDateHour(const BYTE* date, BYTE* result) {
  return Part(date, result, [](const DATEREC& r) { return static_cast<int>(r.hour); });
}
BYTE* TevDateMinute(const BYTE* date, BYTE* result) {
  return Part(date, result, [](const DATEREC& r) { return static_cast<int>(r.minute); });
}
BYTE* TevDateSecond(const BYTE* date, BYTE* result) {
  return Part(date, result, [](const DATEREC& r) { return static_cast<int>(r.second); });
}
BYTE* TevDateQuarter(const BYTE* date, BYTE* result) {
  // Month 5 gives 4 / 3 + 1 = 2; the integer division keeps months 4 to 6 together.
  return Part(date, result, [](const DATEREC& r) { return (r.month - 1) / 3 + 1; });
}

BYTE* TevDateYearBegin(const BYTE* date, BYTE* result) {
  return Begin(date, result, [](int) { return 1; });
}
BYTE* TevDateQuarterBegin(const BYTE* date, BYTE* result) {
  // Month 8 gives 7 / 3 * 3 + 1 = 7, the first month of the third quarter.
  return Begin(date, result, [](int m) { return (m - 1) / 3 * 3 + 1; });
}
BYTE* TevDateMonthBegin(const BYTE* date, BYTE* result) {
  return Begin(date, result, [](int m) { return m; });
}

BYTE* TevDateWeekday(const BYTE* date, BYTE* result) {
  int32_t days = 0;
  if (!DaysSinceReference(date, &days)) return LibLongResult(result, -1);
  // The reference date counts as a Monday: 0 days gives 2, and 5 days later gives 7 % 7 = 0,
  // Saturday.
  return LibLongResult(result, (days + 2) % 7);
}

BYTE* TevDateWeekBegin(const BYTE* date, BYTE* result) {
  int32_t days = 0;
  if (!DaysSinceReference(date, &days)) return LibNullResult(result);
  NUMBER n = LibNumberAt(date);
  BYTE back[NUMBER_SIZE] = {}, monday[NUMBER_SIZE] = {};
  // The remainder is the number of days since Monday: 10 days after the reference leaves 3, so
  // three days are taken off.
  int backCount = DbnFromLong(back, days % 7);
  int count = DbnMinusDays(monday, n.b + 1, n.b[0] & NUM_COUNT_MASK, back, backCount);
  int32_t whole = 0;
  // Passing through an integer leaves no fraction, so the result carries no time of day.
  if (count <= 0 || !DbnToLong(&whole, monday, count)) return LibNullResult(result);
  NUMBER r{};
  r.b[0] = static_cast<BYTE>(DbnFromLong(r.b + 1, whole));
  return LibNumberResult(result, r);
}

BYTE* TevDateToStr(const BYTE* date, HSTRING* out, BYTE* result) {
  DATEREC rec;
  std::string text;
  if (Break(date, &rec)) {
    char buf[64] = {};
    PICBLOCK pb;
    PicClear(&pb);
    pb.kind = PIC_DATETIME;
    pb.date = rec;
    pb.datePicture = kCanonicalPicture;
    pb.useDefaults = 0;
    pb.leadZero = 1;
    pb.timeLeadZero = 1;
    pb.hour24 = 1;
    pb.output = buf;
    pb.outSize = sizeof buf;
    // When formatting fails the text stays empty, just as for a NULL date. The block is released
    // either way.
    if (PicFormatDate(&pb) > 0) text = buf;
    PicRelease(&pb);
  }
  // The count is taken by the text library in characters, not from the size of the string in
  // bytes.
  LONG count = LibStrGive(out, text, TxtLength(text.c_str()));
  return LibLongResult(result, count);
}
