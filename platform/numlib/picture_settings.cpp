// Settings of picture calls and the country's default date pictures.
#include "platform/numlib/picture_settings.h"

#include <cstring>

namespace numlib {

// Builds a settings record from the block's own country record, or the default one when it has
// none, and lays the block's fields over it unless defaults are asked for. The text helpers and
// the picture builder then read such a record. Where a text in it is empty, they use a built-in
// value.
COUNTRYFMT settingsOf(const PICBLOCK* pb) {
  COUNTRYFMT c;
  const BYTE* rec = pb->country ? pb->country : CountryRecordFind(COUNTRY_DEFAULT);
  CountryRecordRead(&c, rec);
  if (pb->useDefaults) return c;
  // The block's own fields where it gives them.
  c.hour24 = pb->hour24;
  c.timeLeadZero = pb->timeLeadZero;
  if (pb->timeSep) {
    std::strncpy(c.timeSep, pb->timeSep, 2);
    c.timeSep[2] = 0;
  }
  if (pb->am) {
    std::strncpy(c.am, pb->am, 3);
    c.am[3] = 0;
  }
  if (pb->pm) {
    std::strncpy(c.pm, pb->pm, 3);
    c.pm[3] = 0;
  }
  c.thousand = pb->thousandSep;
  // A zero keeps the country's decimal character, whereas the thousand separator above is taken
  // even when it is zero.
  if (pb->decimalSep) c.decimal = pb->decimalSep;
  c.leadZero = pb->leadZero;
  return c;
}

const char* amText(const COUNTRYFMT* c) { return c && c->am[0] ? c->am : "AM"; }
const char* pmText(const COUNTRYFMT* c) { return c && c->pm[0] ? c->pm : "PM"; }

std::string defaultDatePicture(const COUNTRYFMT& c, WORD kind) {
  std::string date = c.shortDate[0] ? c.shortDate : "M/d/yy";
  std::string sep = c.timeSep[0] ? c.timeSep : ":";
  std::string time;
  if (c.hour24)
    time = (c.timeLeadZero ? "HH" : "H") + sep + "mm" + sep + "ss";
  else
    time = (c.timeLeadZero ? "hh" : "h") + sep + "mm" + sep + "ss AMPM";
  if (kind == PIC_DATE) return date;
  if (kind == PIC_TIME) return time;
  return date + " " + time;
}

}  // namespace numlib
