// Pictures: formatting and parsing of Numbers and Date/Times through the
// picture block, the one exchange record the engine and the built-ins fill.
// docs/numbers.md describes the picture language.
//
// Every call answers nonzero for success. Parses answer 1 for a value, 0
// when the text does not fit, and (dates) -1 when it fits the picture's
// shape but names no valid date or time.
#pragma once

#include "platform/numlib/country.h"
#include "platform/numlib/number.h"

enum PICKIND : WORD {
  PIC_DATE = 1,
  PIC_TIME = 2,
  PIC_DATETIME = 3,
  PIC_NUMBER = 4,          // decimal number with the given separators
  PIC_CURRENCY = 5,        // number by the country's currency rules
  PIC_NUMBER_PICTURE = 6,  // number with the picture text
};

constexpr BYTE PICF_BIT0 = 0x01;
constexpr BYTE PICF_NUMBER = 0x20;       // number work
constexpr BYTE PICF_FROM_RECORD = 0x40;  // format from the date record
constexpr WORD PIC_ALL_DECIMALS = 0xFFFF;  // decimals: as many as the value has
constexpr int PIC_DEFAULT_OUT = 100;       // output size when outSize is 0

struct PICBLOCK {
  WORD kind;
  const char* input;         // parsing and unmasking
  char* output;
  int outSize;               // bytes of output, 0 = PIC_DEFAULT_OUT
  const char* datePicture;   // date/time picture, null = the settings' own
  WORD hour24;
  const char* timeSep;
  WORD timeLeadZero;
  const char* am;
  const char* pm;
  WORD useDefaults;          // 1 = settings from the country record
  DATEREC date;              // in for formats (and the base date of time parses), out for parses
  WORD noDatePicture;        // cleared when a date picture is given
  const char* picture;       // number picture or input mask
  char thousandSep;          // 0 = none
  char decimalSep;           // 0 = the country's
  WORD leadZero;
  WORD decimals;
  BYTE flags;
  NUMBER number;             // in for formats, out for parses
  const BYTE* country;       // a 129-byte country record; null = the default country
  BOOL hasDate;              // parse results: the parts the text had
  BOOL hasTime;
};

void PicClear(PICBLOCK* pb);                              // 40
void PicRelease(PICBLOCK* pb);                            // 42
int PicParseDate(PICBLOCK* pb);                           // 38
int PicFormatDate(PICBLOCK* pb);                          // 39
BOOL PicIsValidDatePicture(const char* picture);          // 41
int PicParseDateWithPicture(PICBLOCK* pb);                // 43, 101
int PicParseNumber(PICBLOCK* pb);                         // 45
int PicFormatNumber(PICBLOCK* pb);                        // 46
BOOL PicIsValidNumberPicture(PICBLOCK* pb);               // 47: pb->picture
int PicParseNumberWithPicture(PICBLOCK* pb);              // 99

// Number pictures are stored with '.' and ',' and shown with the country's
// decimal and thousands separators.
BOOL PicIsStoredForm(const char* picture);                          // 139
int PicToDisplayForm(const char* stored, const BYTE* country, char* out, int size);   // 137
int PicToStoredForm(const char* display, const BYTE* country, char* out, int size);   // 138
int PicCanonical(const char* picture, char* out, int size);                            // 136

// Direct forms used by the block calls and by tests.
int PicFormatNumberText(const NUMBER* n, const char* picture, const COUNTRYFMT* c, char* out, int size);
int PicParseNumberText(const char* text, const char* picture, const COUNTRYFMT* c, NUMBER* out);
int PicFormatDateText(const DATEREC* d, const char* picture, const COUNTRYFMT* c, char* out, int size);
// kind: PIC_DATE, PIC_TIME or PIC_DATETIME; *rec holds the base date on entry.
int PicParseDateText(const char* text, const char* picture, const COUNTRYFMT* c, WORD kind,
                     DATEREC* rec, BOOL* hasDate, BOOL* hasTime);
