// Country-format records: the 129-byte records of resource type 261 that
// hold a country's separators, date order, clock and currency rules.
#pragma once

#include <vector>

#include "platform/kernel/wintypes.h"

constexpr WORD RT_COUNTRYFORMAT = 261;
constexpr int COUNTRY_RECORD_SIZE = 129;
constexpr WORD COUNTRY_DEFAULT = 1;  // the default country (USA)

constexpr WORD FMT_Date_MDY = 0, FMT_Date_DMY = 1, FMT_Date_YMD = 2;

// Unpacked form; the byte offsets are those of CountryRecordRead/Write.
struct COUNTRYFMT {
  WORD code = 0;              // 0
  char currency[5] = {};      // 3: at most 4 characters
  WORD currSeparated = 0;     // 8
  WORD currAfter = 0;         // 10
  WORD digits = 0;            // 12: at most 18
  char thousand = 0;          // 14
  char decimal = 0;           // 15
  WORD leadZero = 0;          // 16
  WORD dateOrder = 0;         // 18
  char dateSep = 0;           // 20
  WORD hour24 = 0;            // 21
  char am[4] = {};            // 23: at most 3 characters
  char pm[4] = {};            // 27
  char timeSep[3] = {};       // 31: at most 2 characters
  WORD timeLeadZero = 0;      // 34
  WORD reserved36 = 0;        // 36
  WORD currDigits = 0;        // 38: 0..9
  WORD negCurr = 0;           // 40: 0..7
  char shortDate[20] = {};    // 42
  char longDate[40] = {};     // 62
  char text102[15] = {};      // 102
  char text117[4] = {};       // 117
  WORD dateType = 0;          // 121
  WORD emptyDateBound = 0;    // 125
};

void CountryRecordRead(COUNTRYFMT* c, const BYTE* rec);
void CountryRecordWrite(BYTE* rec, const COUNTRYFMT* c);

// The built-in records: the default country first.
int CountryCount();
const BYTE* CountryRecordAt(int index);
// The record of a country code (0 = the default), or null.
const BYTE* CountryRecordFind(WORD code);
// The record of the system's country settings: the country that WIN.INI's
// [intl] iCountry names (the default country when it names none known),
// with the separators that sDecimal and sThousand give in place of the
// country's own. Read again after each NumlibStartup.
const BYTE* CountrySystemRecord();
// All records back to back, as the resource of type 261 holds them.
std::vector<BYTE> CountryResourceBytes();
