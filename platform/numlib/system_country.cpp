// The country settings of the system: WIN.INI's [intl] section names the
// country (iCountry) and may give its own decimal and thousands separators
// (sDecimal, sThousand). The record is built again after the library's
// start-up call, which the program repeats when WIN.INI changes.
#include <cstring>

#include "platform/kernel/profile.h"
#include "platform/numlib/country.h"
#include "platform/numlib/ordinals.h"

namespace {

constexpr const char* kSection = "intl";
constexpr int kThousandOffset = 14;
constexpr int kDecimalOffset = 15;

BYTE record[COUNTRY_RECORD_SIZE];
bool stale = true;

// A separator setting: its first character, or none when the key is absent.
char separator(const char* key) {
  char text[4] = "";
  GetProfileString(kSection, key, "", text, sizeof text);
  return text[0];
}

void build() {
  WORD code = static_cast<WORD>(GetProfileInt(kSection, "iCountry", COUNTRY_DEFAULT));
  const BYTE* base = CountryRecordFind(code);
  if (!base) base = CountryRecordFind(COUNTRY_DEFAULT);
  std::memcpy(record, base, COUNTRY_RECORD_SIZE);
  if (char d = separator("sDecimal")) record[kDecimalOffset] = static_cast<BYTE>(d);
  if (char t = separator("sThousand")) record[kThousandOffset] = static_cast<BYTE>(t);
  stale = false;
}

}  // namespace

const BYTE* CountrySystemRecord() {
  if (stale) build();
  return record;
}

BOOL NumlibStartup() {
  stale = true;
  return TRUE;
}
