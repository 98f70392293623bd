// The settings a picture call works with: a country record with the
// picture block's own fields laid over it. Internal to numlib.
#pragma once

#include <string>

#include "platform/numlib/picture.h"

namespace numlib {

COUNTRYFMT settingsOf(const PICBLOCK* pb);
const char* amText(const COUNTRYFMT* c);
const char* pmText(const COUNTRYFMT* c);
// The picture of a kind (date, time, date and time) by the settings.
std::string defaultDatePicture(const COUNTRYFMT& c, WORD kind);

}  // namespace numlib
