// A field's country profile: the default one, a country's, or a private
// copy (profile -1) whose parameters the application may change.
#include <algorithm>
#include <cstring>
#include <string>

#include "builtins/field_access.h"
#include "builtins/fmt_builtins.h"
#include "builtins/receive.h"
#include "builtins/string_buffers.h"
#include "engine/formats.h"
#include "platform/numlib/country.h"
#include "platform/numlib/picture.h"
#include "windows/field_formats.h"
#include "windows/prop_block.h"

namespace {

constexpr LONG kPrivate = -1;

enum Parm : LONG {
  iCurrency = 1, iDate = 2, iDigits = 3, iLzero = 4, iTime = 5, s1159 = 6, s2359 = 7, sCurrency = 8,
  sDate = 9, sDecimal = 10, sThousand = 11, sTime = 12, iDateType = 13, sShortDate = 14, sLongDate = 15,
  iTLZero = 16, iCurrDigits = 17, iNegCurr = 18, iEmpDateBound = 20,
};

bool IsField(HWND window) {
  WORD type = 0;
  return LibGetFieldDataType(window, &type) != 0;
}

// The profile is kept as an unsigned word, so the cast is what turns 0xFFFF into the -1 that
// kPrivate is compared with.
LONG ProfileOf(HWND window) { return static_cast<SHORT>(WndGetFieldProfile(window)); }

// The record of a profile: the default one for 0; null (after the box of
// an unknown country) when there is none.
const BYTE* RecordOfProfile(LONG profile) {
  return profile ? FmtGetCountryRecord(static_cast<WORD>(profile)) : FmtGetNumFormatParams();
}

// The record the field formats with now.
const BYTE* CurrentRecord(HWND window) {
  LONG profile = ProfileOf(window);
  // For a private profile this is the window's live record, not a copy, and it can be null.
  return profile == kPrivate ? WndGetFormatData(window) : RecordOfProfile(profile);
}

BOOL Read(HWND window, COUNTRYFMT* c) {
  if (!IsField(window)) return FALSE;
  const BYTE* rec = CurrentRecord(window);
  if (!rec) return FALSE;
  CountryRecordRead(c, rec);
  return TRUE;
}

// Changes the private record, keeping the field's value.
template <class F>
BOOL ChangePrivate(HWND window, F change) {
  // Only a private record may be changed; the records of the default profile and of a country
  // serve other fields too.
  if (!IsField(window) || ProfileOf(window) != kPrivate) return FALSE;
  LPBYTE rec = WndGetFormatData(window);
  if (!rec) return FALSE;
  COUNTRYFMT c;
  CountryRecordRead(&c, rec);
  // The constructor must read the field under the old parameters, so it comes before the record is
  // written. The destructor runs after the write and formats the value with the new ones.
  LibKeptValue kept(window);
  // The change works on the copy c, so a refused value leaves the window's record untouched.
  if (!change(c)) return FALSE;
  CountryRecordWrite(rec, &c);
  return TRUE;
}

// The short date picture of a date order with a separator.
void BuildShortDate(COUNTRYFMT& c) {
  static const char* const kParts[3][3] = {{"MM", "dd", "yy"}, {"dd", "MM", "yy"}, {"yy", "MM", "dd"}};
  std::string sep(1, c.dateSep ? c.dateSep : '/');
  std::string pic = std::string(kParts[c.dateOrder][0]) + sep + kParts[c.dateOrder][1] + sep + kParts[c.dateOrder][2];
  std::memset(c.shortDate, 0, sizeof c.shortDate);
  std::memcpy(c.shortDate, pic.c_str(), pic.size());
}

bool InRange(LONG v, LONG lo, LONG hi) { return v >= lo && v <= hi; }

bool SetText(char* field, size_t size, LPCSTR text, size_t max) {
  // The length is checked before anything is cleared, so a text that is too long leaves the field
  // as it was. Clearing the whole field then removes the tail of a longer old text.
  if (std::strlen(text) > max) return false;
  std::memset(field, 0, size);
  std::memcpy(field, text, std::strlen(text));
  return true;
}

}  // namespace

// A window that is not a field also gives 0, the same answer as the default profile.
LONG TevFmtGetProfile(HWND window) { return IsField(window) ? ProfileOf(window) : 0; }

BOOL TevFmtSetProfile(HWND window, LONG profile) {
  if (!IsField(window)) return FALSE;
  LONG old = ProfileOf(window);
  if (profile == kPrivate) {
    // A field that is already private keeps its changed parameters; they are not reset.
    if (old == kPrivate) return TRUE;
    const BYTE* from = RecordOfProfile(old);
    if (!from || !WndEnsureFormatData(window)) return FALSE;
    LibKeptValue kept(window);
    // The record is filled before the field is switched to it, so that it never formats with an
    // unfilled one. It starts as a copy of the profile in force until now.
    std::memcpy(WndGetFormatData(window), from, COUNTRY_RECORD_SIZE);
    WndSetFieldFormat(window, static_cast<int>(kPrivate), 0, WND_FORMAT_COUNTRY);
    return TRUE;
  }
  if (profile < 0 || profile > 0xFFFF || (profile && !FmtGetCountryRecord(static_cast<WORD>(profile)))) return FALSE;
  // When the old profile is private, the constructor still needs its record to read the text, so
  // this precedes the release below.
  LibKeptValue kept(window);
  WndSetFieldFormat(window, static_cast<int>(profile), 0, WND_FORMAT_COUNTRY);
  // Freed only after the field names another profile, and before the kept value is written back
  // under that profile.
  WndFreeFormatData(window);
  return TRUE;
}

BOOL TevFmtCopyProfile(HWND window, LONG profile) {
  if (profile < 0 || profile > 0xFFFF) return FALSE;
  // Works only on a field that is already private: the whole record is replaced, but the profile
  // stays -1. An unknown country changes nothing.
  return ChangePrivate(window, [profile](COUNTRYFMT& c) {
    const BYTE* from = RecordOfProfile(profile);
    if (!from) return false;
    CountryRecordRead(&c, from);
    return true;
  });
}

BOOL TevFmtGetParmInt(HWND window, LONG parameter, LONG* value) {
  COUNTRYFMT c;
  if (!Read(window, &c)) return FALSE;
  LONG v = 0;
  switch (parameter) {
    // Two flags in one number: a symbol after the amount counts 1 and a separated one 2, so both
    // together give 3. TevFmtSetParmInt takes them apart again.
    case iCurrency: v = c.currAfter + 2 * c.currSeparated; break;
    case iDate: v = c.dateOrder; break;
    case iDigits: v = c.digits; break;
    case iLzero: v = c.leadZero; break;
    case iTime: v = c.hour24; break;
    case iDateType: v = c.dateType; break;
    case iTLZero: v = c.timeLeadZero; break;
    case iCurrDigits: v = c.currDigits; break;
    case iNegCurr: v = c.negCurr; break;
    case iEmpDateBound: v = c.emptyDateBound; break;
    default: return FALSE;
  }
  LibPutLong(value, v);
  return TRUE;
}

BOOL TevFmtGetParmStr(HWND window, LONG parameter, HSTRING* out) {
  COUNTRYFMT c;
  if (!Read(window, &c)) return FALSE;
  std::string text;
  switch (parameter) {
    case s1159: text = c.am; break;
    case s2359: text = c.pm; break;
    case sCurrency: text = c.currency; break;
    case sTime: text = c.timeSep; break;
    // The length is bounded by the array, so a picture that fills it without a terminating zero is
    // still read correctly.
    case sShortDate: text.assign(c.shortDate, strnlen(c.shortDate, sizeof c.shortDate)); break;
    case sLongDate: text.assign(c.longDate, strnlen(c.longDate, sizeof c.longDate)); break;
    // A separator of zero gives an empty string instead of a string holding one zero byte.
    case sDate: text = std::string(c.dateSep ? 1 : 0, c.dateSep); break;
    case sDecimal: text = std::string(c.decimal ? 1 : 0, c.decimal); break;
    case sThousand: text = std::string(c.thousand ? 1 : 0, c.thousand); break;
    default: return FALSE;
  }
  return LibStrSetText(out, text.c_str(), static_cast<DWORD>(text.size()));
}

BOOL TevFmtSetParmInt(HWND window, LONG parameter, LONG value) {
  return ChangePrivate(window, [parameter, value](COUNTRYFMT& c) {
    switch (parameter) {
      case iCurrency:
        if (!InRange(value, 0, 3)) return false;
        c.currSeparated = value >= 2;
        c.currAfter = value & 1;
        return true;
      case iDate:
        if (!InRange(value, 0, 2)) return false;
        c.dateOrder = static_cast<WORD>(value);
        c.dateType = 1;
        // The short date picture is rebuilt from the new order, which replaces a picture set
        // earlier through sShortDate.
        BuildShortDate(c);
        return true;
      case iDigits:
        if (value < 0) return false;
        // Too many digits are cut down and not refused: 25 is stored as 18, while a negative count
        // fails.
        c.digits = static_cast<WORD>(std::min<LONG>(value, 18));
        return true;
      case iLzero: c.leadZero = value != 0; return true;
      case iTime: c.hour24 = value != 0; return true;
      case iTLZero: c.timeLeadZero = value != 0; return true;
      // The assignment happens only for a value in range. The comma makes the result true even
      // when 0 is stored; otherwise a valid 0 would count as a refusal and not be written.
      case iDateType: return InRange(value, 0, 3) && (c.dateType = static_cast<WORD>(value), true);
      case iCurrDigits: return InRange(value, 0, 9) && (c.currDigits = static_cast<WORD>(value), true);
      case iNegCurr: return InRange(value, 0, 7) && (c.negCurr = static_cast<WORD>(value), true);
      case iEmpDateBound: return InRange(value, 0, 1) && (c.emptyDateBound = static_cast<WORD>(value), true);
      default: return true;
    }
  });
}

BOOL TevFmtSetParmStr(HWND window, LONG parameter, LPCSTR text) {
  if (!text) text = "";
  return ChangePrivate(window, [parameter, text](COUNTRYFMT& c) {
    switch (parameter) {
      case s1159: return SetText(c.am, sizeof c.am, text, 3);
      case s2359: return SetText(c.pm, sizeof c.pm, text, 3);
      case sCurrency: return SetText(c.currency, sizeof c.currency, text, 4);
      case sTime: return SetText(c.timeSep, sizeof c.timeSep, text, 2);
      case sDate: {
        // A date separator of no character would end the picture.
        if (!text[0]) return false;
        char old = c.dateSep;
        for (char& ch : c.shortDate)
          if (ch && old && ch == old) ch = text[0];
        c.dateSep = text[0];
        c.dateType = 1;
        return true;
      }
      case sDecimal:
        if (!text[0]) return false;
        c.decimal = text[0];
        return true;
      // An empty text is allowed here, unlike for the decimal sign: it stores zero, which
      // TevFmtGetParmStr gives back as "".
      case sThousand: c.thousand = text[0]; return true;
      case sShortDate:
        // The length test comes first and leaves room for the terminating zero; a text that is not
        // a date picture is refused before the record changes.
        return std::strlen(text) < sizeof c.shortDate && PicIsValidDatePicture(text) &&
               SetText(c.shortDate, sizeof c.shortDate, text, sizeof c.shortDate - 1);
      case sLongDate:
        return std::strlen(text) < sizeof c.longDate && PicIsValidDatePicture(text) &&
               SetText(c.longDate, sizeof c.longDate, text, sizeof c.longDate - 1);
      default: return true;
    }
  });
}
