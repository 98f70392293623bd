// Date and time pictures: format a date record, parse text into one.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/numlib/picture.h"
#include "platform/numlib/picture_settings.h"

namespace {

// Turns date records into text and text into date records, by a picture or, when none is given, by
// the country's settings. tokenize splits a picture into tokens; the formatter walks them to
// append text, the picture parser to consume it. Both the picture parser and the free-form one
// gather what they read in a Parsed, and finishParse merges that with the base record and writes
// the caller's record only on success. The block calls at the end pick settings and defaults and
// pass on to the text forms. The enumerators' order matters: hasDateTok and hasTimeTok test ranges
// of it.
enum class T {
  Lit, Year2, Year4, Month1, Month2, MonthAbbr, MonthName, Day1, Day2, WdayAbbr, WdayName,
  Hour1, Hour2, Hour24, Hour24NoPad, Minute1, Minute2, Frac, Sec1, Sec2, AmPm
};

struct Tok {
  T t;
  std::string lit;  // Lit
  int n = 0;        // Frac digits
};

// The first three letters serve as the abbreviation, so they must stay distinct, and the index
// plus one is the month number.
const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Two-digit years below this are in the 2000s, the others in the 1900s.
constexpr int kCenturyPivot = 50;

// True when s begins with w. A shorter s stops the loop at its terminating null, which differs
// from the letter in w; an empty w matches everything.
bool startsNoCase(const char* s, const char* w) {
  for (; *w; ++s, ++w)
    if (std::tolower(static_cast<unsigned char>(*s)) != std::tolower(static_cast<unsigned char>(*w))) return false;
  return true;
}

// Fails on an unclosed quote or a trailing backslash and then leaves *out as it was.
bool tokenize(const char* pic, std::vector<Tok>* out) {
  std::vector<Tok> v;
  auto lit = [&](char c) {
    if (!v.empty() && v.back().t == T::Lit) v.back().lit += c;
    else v.push_back(Tok{T::Lit, std::string(1, c)});
  };
  for (const char* p = pic; *p;) {
    char c = *p;
    if (c == '\'' || c == '"') {
      const char* e = std::strchr(p + 1, c);
      if (!e) return false;
      for (const char* q = p + 1; q < e; ++q) lit(*q);
      p = e + 1;
      continue;
    }
    if (c == '\\') {
      if (!p[1]) return false;
      lit(p[1]);
      p += 2;
      continue;
    }
    // Must come before the letter runs: otherwise the 'M' of the mark would be taken for a month.
    if (startsNoCase(p, "AM/PM")) {
      v.push_back(Tok{T::AmPm, ""});
      p += 5;
      continue;
    }
    if (startsNoCase(p, "AMPM")) {
      v.push_back(Tok{T::AmPm, ""});
      p += 4;
      continue;
    }
    // The length of a run of one letter picks the token, and case counts: 'M' is a month, 'm' a
    // minute.
    int run = 1;
    while (p[run] == c) ++run;
    Tok t{T::Lit, ""};
    switch (c) {
      case 'y': t.t = run <= 2 ? T::Year2 : T::Year4; break;
      case 'M': t.t = run == 1 ? T::Month1 : run == 2 ? T::Month2 : run == 3 ? T::MonthAbbr : T::MonthName; break;
      case 'd': t.t = run == 1 ? T::Day1 : run == 2 ? T::Day2 : run == 3 ? T::WdayAbbr : T::WdayName; break;
      // Three or more 'h' mean the 24-hour clock whatever else the picture holds; the canonical
      // picture's "hhhh" relies on this.
      case 'h': t.t = run == 1 ? T::Hour1 : run == 2 ? T::Hour2 : T::Hour24; break;
      case 'H': t.t = run == 1 ? T::Hour24NoPad : T::Hour24; break;
      case 'm':
        if (run <= 2) {
          t.t = run == 1 ? T::Minute1 : T::Minute2;
        } else {
          // Three or more 'm' are a fraction of a second with that many digits, at most six. The
          // whole run is consumed even when the count is capped.
          t.t = T::Frac;
          t.n = run > 6 ? 6 : run;
        }
        break;
      case 's': t.t = run == 1 ? T::Sec1 : T::Sec2; break;
      default:
        // Other characters are literals taken one at a time, so p moves by one and not by the run.
        lit(c);
        ++p;
        continue;
    }
    v.push_back(t);
    p += run;
  }
  *out = v;
  return true;
}

// A weekday name alone is enough to count as a date part.
bool hasDateTok(const std::vector<Tok>& v) {
  for (const Tok& t : v)
    if (t.t >= T::Year2 && t.t <= T::WdayName) return true;
  return false;
}

bool hasTimeTok(const std::vector<Tok>& v) {
  for (const Tok& t : v)
    if (t.t >= T::Hour1 && t.t <= T::AmPm) return true;
  return false;
}

bool hasAmPm(const std::vector<Tok>& v) {
  for (const Tok& t : v)
    if (t.t == T::AmPm) return true;
  return false;
}

// January and February count with the year before, so that a leap day falls at the year's end. For
// 1 January 2000 the sum is 1999 + 499 - 19 + 4 + 0 + 1 = 2484, and 2484 % 7 = 6, Saturday. m must
// be 1 to 12.
int weekday(int y, int m, int d) {  // 0 = Sunday
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

// Pads with zeros but never cuts: 5 at width 2 gives "05", while 1999 stays "1999", which is why
// two-digit years are reduced by % 100 first.
std::string num(int v, int width) {
  std::string s = std::to_string(v);
  while (static_cast<int>(s.size()) < width) s = "0" + s;
  return s;
}

bool validRec(const DATEREC& r) {
  NUMBER n;
  return DateBuild(&n, &r) > 0;
}

}  // namespace

// Accepts up to 199 characters that tokenize and hold at least one date or time part; literals
// alone are not enough.
BOOL PicIsValidDatePicture(const char* picture) {
  if (!picture || !*picture || std::strlen(picture) > 199) return FALSE;
  std::vector<Tok> v;
  if (!tokenize(picture, &v)) return FALSE;
  return hasDateTok(v) || hasTimeTok(v);
}

int PicFormatDateText(const DATEREC* d, const char* picture, const COUNTRYFMT* c, char* out, int size) {
  std::vector<Tok> v;
  // The record is checked before the walk because month - 1 and the weekday index the name tables.
  if (size <= 0 || !tokenize(picture, &v) || !validRec(*d)) return 0;
  bool twelve = hasAmPm(v);
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  int h12 = d->hour % 12 == 0 ? 12 : d->hour % 12;
  std::string r;
  for (const Tok& t : v) {
    switch (t.t) {
      case T::Lit: r += t.lit; break;
      case T::Year2: r += num(d->year % 100, 2); break;
      case T::Year4: r += num(d->year, 4); break;
      case T::Month1: r += num(d->month, 1); break;
      case T::Month2: r += num(d->month, 2); break;
      case T::MonthAbbr: r += std::string(kMonths[d->month - 1], 3); break;
      case T::MonthName: r += kMonths[d->month - 1]; break;
      case T::Day1: r += num(d->day, 1); break;
      case T::Day2: r += num(d->day, 2); break;
      case T::WdayAbbr: r += std::string(kDays[weekday(d->year, d->month, d->day)], 3); break;
      case T::WdayName: r += kDays[weekday(d->year, d->month, d->day)]; break;
      // These two hour forms follow the 12-hour clock only if an AM/PM mark stands anywhere in the
      // picture, before or after the hour.
      case T::Hour1: r += num(twelve ? h12 : d->hour, 1); break;
      case T::Hour2: r += num(twelve ? h12 : d->hour, 2); break;
      case T::Hour24: r += num(d->hour, 2); break;
      case T::Hour24NoPad: r += num(d->hour, 1); break;
      case T::Minute1: r += num(d->minute, 1); break;
      case T::Minute2: r += num(d->minute, 2); break;
      case T::Sec1: r += num(d->second, 1); break;
      case T::Sec2: r += num(d->second, 2); break;
      // The fraction is cut, not rounded: with three digits div is 1000, so 123456 microseconds
      // give "123" and 5000 give "005".
      case T::Frac: {
        int div = 1;
        for (int i = t.n; i < 6; ++i) div *= 10;
        r += num(static_cast<int>(d->microsecond) / div, t.n);
        break;
      }
      case T::AmPm: r += d->hour < 12 ? numlib::amText(c) : numlib::pmText(c); break;
    }
  }
  // The text needs room for its null as well; when it does not fit, out is left untouched.
  if (static_cast<int>(r.size()) >= size) return 0;
  std::memcpy(out, r.c_str(), r.size() + 1);
  return 1;
}

namespace {

// -1 means the part was not read, which keeps it apart from a zero that was.
struct Parsed {
  int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1, micro = -1;
  int pm = -1;  // -1 none, 0 am, 1 pm
};

// Moves s past the digits and returns how many there were. Callers need the count to tell "no
// number" from 0, to place a century and to scale a fraction.
int readDigits(const char*& s, int maxDigits, int* value) {
  int n = 0, v = 0;
  while (n < maxDigits && *s >= '0' && *s <= '9') {
    v = v * 10 + (*s - '0');
    ++s;
    ++n;
  }
  *value = v;
  return n;
}

// Goes by the digits typed: "49" becomes 2049 and "50" becomes 1950, but "0049" stays the year 49.
int expandYear(int y, int digits) {
  if (digits > 2) return y;
  return y < kCenturyPivot ? 2000 + y : 1900 + y;
}

// All full names are tried before the abbreviations; otherwise "January" would match as "Jan" and
// leave "uary" unread. On failure s does not move.
bool matchName(const char*& s, const char* const* names, int count, int* index) {
  for (int full = 1; full >= 0; --full)
    for (int i = 0; i < count; ++i) {
      std::string w = full ? names[i] : std::string(names[i], 3);
      if (startsNoCase(s, w.c_str())) {
        s += w.size();
        *index = i;
        return true;
      }
    }
  return false;
}

// Tries the country's own marks first, skipping empty ones because they would match any text, then
// a plain "a", "am", "p" or "pm". Without a match neither s nor *pm changes.
bool matchAmPm(const char*& s, const COUNTRYFMT* c, int* pm) {
  const char* am = numlib::amText(c);
  const char* p = numlib::pmText(c);
  if (*am && startsNoCase(s, am)) {
    s += std::strlen(am);
    *pm = 0;
    return true;
  }
  if (*p && startsNoCase(s, p)) {
    s += std::strlen(p);
    *pm = 1;
    return true;
  }
  if (std::tolower(static_cast<unsigned char>(*s)) == 'a' || std::tolower(static_cast<unsigned char>(*s)) == 'p') {
    *pm = std::tolower(static_cast<unsigned char>(*s)) == 'p';
    ++s;
    if (std::tolower(static_cast<unsigned char>(*s)) == 'm') ++s;
    return true;
  }
  return false;
}

// Fills the record from what was read; -1 when a part is out of range.
int finishParse(const Parsed& p, bool wantDate, bool wantTime, bool twelve, DATEREC* rec) {
  // Works on a copy, so a result of -1 leaves the caller's base record intact.
  DATEREC r = *rec;
  // An invalid base, such as one never filled in, is replaced by 1 January 1899 at midnight.
  if (!validRec(r)) r = DATEREC{1, 1, 1899, 0, 0, 0, 0};
  // A missing year comes from the base. A missing month is January if a year was read, else the
  // base month, and a missing day is 1: "2024" gives 1 January 2024. Without a date part the base
  // date stays.
  if (wantDate) {
    r.year = static_cast<WORD>(p.year >= 0 ? p.year : r.year);
    r.month = static_cast<WORD>(p.month >= 0 ? p.month : (p.year >= 0 ? 1 : r.month));
    r.day = static_cast<WORD>(p.day >= 0 ? p.day : 1);
  }
  int hour = p.hour >= 0 ? p.hour : 0;
  if (twelve || p.pm >= 0) {
    if (p.pm >= 0) {
      // With a mark the hour must be 1 to 12. 12 am becomes 0, 12 pm stays 12 and 1 pm becomes 13.
      if (hour < 1 || hour > 12) return -1;
      hour = hour % 12 + (p.pm == 1 ? 12 : 0);
    }
  }
  // Unread parts are -1, pass this test and become 0 below.
  if (hour > 23 || p.minute > 59 || p.second > 59) return -1;
  r.hour = static_cast<WORD>(hour);
  r.minute = static_cast<WORD>(p.minute >= 0 ? p.minute : 0);
  r.second = static_cast<WORD>(p.second >= 0 ? p.second : 0);
  r.microsecond = static_cast<DWORD>(p.micro >= 0 ? p.micro : 0);
  if (!wantTime) r.hour = r.minute = r.second = 0, r.microsecond = 0;
  // Year, month and day had no range test above, so validRec alone decides on them and must run
  // before the record is copied out.
  if (!validRec(r)) return -1;
  *rec = r;
  return 1;
}

// Returns 0 as soon as the text departs from the picture; only a text that fits to its end reaches
// finishParse, which may still answer -1.
int parseWithPicture(const char* text, const std::vector<Tok>& v, const COUNTRYFMT* c, DATEREC* rec) {
  const char* s = text;
  while (*s == ' ') ++s;
  Parsed p;
  for (const Tok& t : v) {
    int val = 0, nd = 0;
    switch (t.t) {
      case T::Lit:
        for (char lc : t.lit) {
          // A space in the picture matches any number of spaces in the text, even none.
          if (lc == ' ') {
            while (*s == ' ') ++s;
            continue;
          }
          if (std::tolower(static_cast<unsigned char>(*s)) != std::tolower(static_cast<unsigned char>(lc))) return 0;
          ++s;
        }
        break;
      case T::Year2:
      case T::Year4:
        // Both year tokens read up to four digits, so "yy" takes 1999 as well as 99; the digits
        // read, not the token, decide the century.
        nd = readDigits(s, 4, &val);
        if (nd == 0) return 0;
        p.year = expandYear(val, nd);
        break;
      case T::Month1:
      case T::Month2:
        if (!readDigits(s, 2, &p.month)) return 0;
        break;
      case T::MonthAbbr:
      case T::MonthName:
        if (!matchName(s, kMonths, 12, &val)) return 0;
        p.month = val + 1;
        break;
      case T::Day1:
      case T::Day2:
        if (!readDigits(s, 2, &p.day)) return 0;
        break;
      case T::WdayAbbr:
      case T::WdayName:
        // The weekday has to be spelled out but is only skipped; the date comes from the other
        // parts.
        if (!matchName(s, kDays, 7, &val)) return 0;
        break;
      case T::Hour1:
      case T::Hour2:
      case T::Hour24:
      case T::Hour24NoPad:
        if (!readDigits(s, 2, &p.hour)) return 0;
        break;
      case T::Minute1:
      case T::Minute2:
        if (!readDigits(s, 2, &p.minute)) return 0;
        break;
      case T::Sec1:
      case T::Sec2:
        if (!readDigits(s, 2, &p.second)) return 0;
        break;
      case T::Frac:
        nd = readDigits(s, t.n, &val);
        if (nd == 0) return 0;
        // Scales to microseconds: "25" becomes 250000.
        for (int i = nd; i < 6; ++i) val *= 10;
        p.micro = val;
        break;
      case T::AmPm:
        while (*s == ' ') ++s;
        // The mark may be left out; then pm stays -1 and the hour is read on the 24-hour clock.
        matchAmPm(s, c, &p.pm);
        break;
    }
  }
  while (*s == ' ') ++s;
  if (*s) return 0;
  return finishParse(p, hasDateTok(v), hasTimeTok(v), hasAmPm(v), rec);
}

// The country's separator is tested for zero first, or the null at the end of the text would pass
// as a separator.
bool isDateSep(char ch, const COUNTRYFMT* c) { return ch == '/' || ch == '-' || ch == '.' || (c->dateSep && ch == c->dateSep); }
bool isTimeSep(char ch, const COUNTRYFMT* c) { return ch == ':' || ch == '.' || (c->timeSep[0] && ch == c->timeSep[0]); }

// One part of a free-form date: a number or a month name.
bool datePart(const char*& s, int* value, int* digits, bool* isMonth) {
  *isMonth = false;
  // The digit count goes back with the value because freeDate knows a year by three or more
  // digits; a month name reports 0.
  if (*s >= '0' && *s <= '9') {
    *digits = readDigits(s, 4, value);
    return true;
  }
  int m;
  if (matchName(s, kMonths, 12, &m)) {
    // A full name may be longer than the abbreviation matched: skip letters.
    while (std::isalpha(static_cast<unsigned char>(*s))) ++s;
    *value = m + 1;
    *isMonth = true;
    *digits = 0;
    return true;
  }
  return false;
}

// A date in the country's order; false when the text does not start one.
bool freeDate(const char*& s, const COUNTRYFMT* c, Parsed* p) {
  // Every failure puts s back here, so that parseFree can try the same text as a time: "10:30"
  // fails at the colon and is then read by freeTime.
  const char* start = s;
  int v[3], nd[3];
  bool month[3];
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (isDateSep(*s, c)) {
        ++s;
        while (*s == ' ') ++s;  // "7. November"
      } else if (*s == ' ' || *s == ',') {
        while (*s == ' ' || *s == ',') ++s;
      } else {
        s = start;
        return false;
      }
    }
    if (!datePart(s, &v[i], &nd[i], &month[i])) {
      s = start;
      return false;
    }
  }
  int order[3];  // slots of year, month, day
  // A first number of three or four digits is the year, so "2024-05-07" reads the same under every
  // country's order.
  if (nd[0] >= 3) {
    order[0] = 0, order[1] = 1, order[2] = 2;
  } else if (c->dateOrder == FMT_Date_DMY) {
    order[0] = 2, order[1] = 1, order[2] = 0;
  } else if (c->dateOrder == FMT_Date_YMD) {
    order[0] = 0, order[1] = 1, order[2] = 2;
  } else {
    order[0] = 2, order[1] = 0, order[2] = 1;
  }
  for (int i = 0; i < 3; ++i)
    if (month[i] && order[1] != i) {
      // A month name fixes the month; the numbers keep their order.
      int others[2], k = 0;
      for (int j = 0; j < 3; ++j)
        if (j != i) others[k++] = j;
      order[1] = i;
      // With "7 November 24" in month-day-year order, i is 1 and the others are 0 and 2. Neither
      // condition holds, so slot 2 is the year and slot 0 the day.
      bool yearFirst = nd[others[0]] >= 3 || (c->dateOrder == FMT_Date_YMD && nd[others[1]] < 3);
      order[0] = yearFirst ? others[0] : others[1];
      order[2] = yearFirst ? others[1] : others[0];
    }
  // A second month name would land in the year or day slot, so "May June 5" is no date.
  if (month[order[0]] || month[order[2]]) {
    s = start;
    return false;
  }
  p->year = expandYear(v[order[0]], nd[order[0]]);
  p->month = v[order[1]];
  p->day = v[order[2]];
  return true;
}

// Needs minutes or an AM/PM mark: "9 pm" and "9:00" are times, a bare "9" is not.
bool freeTime(const char*& s, const COUNTRYFMT* c, Parsed* p) {
  const char* start = s;
  int h, m = 0, sec = 0, micro = 0;
  if (!readDigits(s, 2, &h)) return false;
  bool minutes = false;
  // A separator counts only when a digit follows; otherwise it stays unread and the caller refuses
  // the leftover text.
  if (isTimeSep(*s, c) && s[1] >= '0' && s[1] <= '9') {
    ++s;
    readDigits(s, 2, &m);
    minutes = true;
    if (isTimeSep(*s, c) && s[1] >= '0' && s[1] <= '9') {
      ++s;
      readDigits(s, 2, &sec);
      if (*s == '.' && s[1] >= '0' && s[1] <= '9') {
        ++s;
        int nd = readDigits(s, 6, &micro);
        // ".5" becomes 500000 microseconds; digits after the sixth are skipped.
        for (int i = nd; i < 6; ++i) micro *= 10;
        while (*s >= '0' && *s <= '9') ++s;
      }
    }
  }
  const char* before = s;
  while (*s == ' ') ++s;
  int pm = -1;
  if (!matchAmPm(s, c, &pm)) s = before;
  if (!minutes && pm < 0) {
    s = start;
    return false;
  }
  p->hour = h, p->minute = m, p->second = sec, p->micro = micro, p->pm = pm;
  return true;
}

// PIC_DATETIME takes a date, a time or both, while the other two kinds insist on their own part.
// Text left over at the end means no fit.
int parseFree(const char* text, const COUNTRYFMT* c, WORD kind, DATEREC* rec, BOOL* hasDate, BOOL* hasTime) {
  const char* s = text;
  while (*s == ' ') ++s;
  Parsed p;
  bool date = false, time = false;
  if (kind != PIC_TIME) {
    date = freeDate(s, c, &p);
    if (date) {
      while (*s == ' ') ++s;
      // Lets a hyphen join date and time, as in "2024-05-07-10.30".
      if (*s == '-' && kind == PIC_DATETIME) ++s;
    }
  }
  if (kind != PIC_DATE) {
    while (*s == ' ') ++s;
    time = freeTime(s, c, &p);
  }
  while (*s == ' ') ++s;
  if (*s || (!date && !time)) return 0;
  if ((kind == PIC_DATE && !date) || (kind == PIC_TIME && !time)) return 0;
  // Passes the parts found, not those asked for: a date alone gets midnight, a time alone keeps
  // the base date.
  int r = finishParse(p, date, time, false, rec);
  if (r == 1) {
    *hasDate = date;
    *hasTime = time;
  }
  return r;
}

}  // namespace

// With a picture, kind is not looked at. *hasDate and *hasTime are written only when the result is
// 1.
int PicParseDateText(const char* text, const char* picture, const COUNTRYFMT* c, WORD kind,
                     DATEREC* rec, BOOL* hasDate, BOOL* hasTime) {
  if (!text) return 0;
  if (picture && *picture) {
    std::vector<Tok> v;
    if (!tokenize(picture, &v) || !(hasDateTok(v) || hasTimeTok(v))) return 0;
    int r = parseWithPicture(text, v, c, rec);
    if (r == 1) {
      *hasDate = hasDateTok(v);
      *hasTime = hasTimeTok(v);
    }
    return r;
  }
  if (kind != PIC_TIME) {
    // The canonical texts first, so that what format 0 writes reads back.
    for (const char* canon : {"yyyy-MM-dd-hhhh.mm.ss.mmmmmm", "yyyy-MM-dd"}) {
      // Each try starts from a fresh copy of the base, so a failed one leaves no trace. The nested
      // call has a picture and so never gets back to this loop. For PIC_DATE a text with a time is
      // passed over here.
      DATEREC r = *rec;
      BOOL d, t;
      if (PicParseDateText(text, canon, c, kind, &r, &d, &t) == 1 && (kind == PIC_DATETIME || !t)) {
        *rec = r;
        *hasDate = d;
        *hasTime = t;
        return 1;
      }
    }
  }
  return parseFree(text, c, kind, rec, hasDate, hasTime);
}

// The block must stay plain data, since its bytes are simply zeroed: pointers become null without
// being freed. They belong to the caller, so PicRelease has nothing to do.
void PicClear(PICBLOCK* pb) { std::memset(pb, 0, sizeof *pb); }
void PicRelease(PICBLOCK*) {}

int PicFormatDate(PICBLOCK* pb) {
  if (!pb->output) return 0;
  COUNTRYFMT c = numlib::settingsOf(pb);
  std::string pic = pb->datePicture && *pb->datePicture ? pb->datePicture : numlib::defaultDatePicture(c, pb->kind);
  // With outSize 0 the caller's buffer must have PIC_DEFAULT_OUT bytes.
  int size = pb->outSize > 0 ? pb->outSize : PIC_DEFAULT_OUT;
  return PicFormatDateText(&pb->date, pic.c_str(), &c, pb->output, size);
}

int PicParseDate(PICBLOCK* pb) {
  COUNTRYFMT c = numlib::settingsOf(pb);
  // An unknown kind, including the 0 left by PicClear, is parsed as date and time.
  WORD kind = pb->kind >= PIC_DATE && pb->kind <= PIC_DATETIME ? pb->kind : static_cast<WORD>(PIC_DATETIME);
  // Cleared first because the parser sets them only on success. pb->date is the base on entry and
  // the result on return.
  pb->hasDate = pb->hasTime = FALSE;
  return PicParseDateText(pb->input, pb->datePicture, &c, kind, &pb->date, &pb->hasDate, &pb->hasTime);
}

// Refuses a missing picture, so the free forms are never tried here.
int PicParseDateWithPicture(PICBLOCK* pb) {
  if (!pb->datePicture || !*pb->datePicture) return 0;
  return PicParseDate(pb);
}
