// The messages of conversions, the country records and the shared format
// settings.
#include <cstring>
#include <initializer_list>

#include "engine/formats.h"
#include "model/error_box.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/numlib/country.h"
#include "platform/numlib/picture.h"
#include "platform/user/user.h"

namespace {
constexpr int kQuotedChars = 39;
constexpr UINT kMessageStyle = MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL;

// Answers 0 when the active window is not one of the program's own, so a foreign window is not
// handed to the message box.
HWND ProgramActiveWindow() {
  HWND active = GetActiveWindow();
  return ErrIsOwnWindow(active) ? active : 0;
}
}  // namespace

// Only a show of exactly 1 brings up the box; other nonzero values stay silent.
void FmtShowValueError(BOOL show, LPCSTR text, UINT id) {
  if (show != 1) return;
  char quoted[kQuotedChars + 1];
  std::strncpy(quoted, text ? text : "", kQuotedChars);
  // strncpy writes no terminator when the text fills the limit: of a 50-character text the first
  // 39 are copied and this line ends them.
  quoted[kQuotedChars] = 0;
  ErrMessageBox(ProgramActiveWindow(), id, kMessageStyle, quoted);
}

void FmtShowFormatError(BOOL show) {
  if (show == 1) ErrMessageBox(ProgramActiveWindow(), kErrInvalidFormat, kMessageStyle);
}

// The program's country-format resource when it has one, else the built-in
// records.
LPBYTE FmtGetCountryRecord(WORD country) {
  HINSTANCE inst = tarn::ProgramInstance();
  if (HRSRC r = FindResource(inst, MAKEINTRESOURCE(RT_COUNTRYFORMAT), MAKEINTRESOURCE(RT_COUNTRYFORMAT))) {
    DWORD size = SizeofResource(inst, r);
    HGLOBAL h = LoadResource(inst, r);
    auto* bytes = static_cast<LPBYTE>(LockResource(h));
    // Records lie back to back, and a shorter remainder at the end is ignored. A resource that
    // cannot be locked skips the loop and leaves the built-in records to answer.
    for (DWORD at = 0; bytes && at + COUNTRY_RECORD_SIZE <= size; at += COUNTRY_RECORD_SIZE)
      if (tarn::get16(bytes + at) == country) return bytes + at;  // resources stay loaded
  }
  // The answer points into the shared record itself, not a copy, so the caller must not free it.
  // An unknown country gives a message and null.
  if (const BYTE* rec = CountryRecordFind(country)) return const_cast<LPBYTE>(rec);
  ErrMessageBox(ProgramActiveWindow(), kErrUndefinedCountry, kMessageStyle, int(country));
  return nullptr;
}

// The default profile: the system's country settings.
LPBYTE FmtGetNumFormatParams() { return const_cast<LPBYTE>(CountrySystemRecord()); }

// A probe moment formatted with the picture shows digits of the parts it has.
int FmtDateTimeParts(LPCSTR picture) {
  if (!picture || !*picture || !PicIsValidDatePicture(picture)) return 0;
  COUNTRYFMT c;
  CountryRecordRead(&c, CountryRecordFind(COUNTRY_DEFAULT));
  // This day was a Friday, and 23 hours reads as 11 on a 12-hour clock, hence those marks below.
  const DATEREC probe = {12, 31, 1999, 23, 59, 58, 0};
  char out[kValueTextBytes] = {};
  PicFormatDateText(&probe, picture, &c, out, sizeof out);
  auto has = [&](std::initializer_list<const char*> marks) {
    for (const char* m : marks)
      if (std::strstr(out, m)) return true;
    return false;
  };
  // Bit 1 stands for date parts and bit 2 for time parts: a picture of hours and minutes alone
  // shows 23 and 59 and answers 2.
  return (has({"99", "12", "31", "Dec", "Fri"}) ? 1 : 0) | (has({"23", "11", "59", "58"}) ? 2 : 0);
}
