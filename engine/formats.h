// Values to and from text in data fields, table columns and spin fields:
// the field's Format, its Input Mask and the country settings decide which
// conversion of the tools library applies; failures are the engine's own
// messages (2301, 2303, 2304).
#pragma once

#include "model/item.h"
#include "platform/numlib/number.h"

// Format indexes of data windows.
enum FieldFormatIndex : int {
  FMT_Picture = -1,  // a picture text (the item's own or the outline's)
  FMT_Unformatted = 0,
  FMT_Currency = 1,
  FMT_Date = 2,
  FMT_DateTime = 3,
  FMT_Decimal = 4,
  FMT_Invisible = 5,
  FMT_Percentage = 6,
  FMT_Time = 7,
  FMT_Lowercase = 8,
  FMT_Uppercase = 9,
};

constexpr WORD kAttrFormat = 113;
constexpr WORD kAttrInputMask = 338;

constexpr UINT kErrInvalidFormat = 2301;
constexpr UINT kErrUndefinedCountry = 2302;
constexpr UINT kErrInvalidDate = 2303;
constexpr UINT kErrInvalidNumber = 2304;

// The fixed pictures.
constexpr const char* kDateLiteralPicture = "yyyy-MM-dd";
constexpr const char* kTimeLiteralPicture = "hhhh.mm.ss.mmmmmm";
constexpr const char* kCanonicalDateTimePicture = "yyyy-MM-dd-hhhh.mm.ss.mmmmmm";
constexpr const char* kFallbackNumberPicture = "0.0#E+0#";

constexpr int kPictureBytes = 256;
constexpr int kValueTextBytes = 256;

// How one field converts: what the window keeps, gathered once.
struct FieldFormat {
  int format = FMT_Unformatted;
  int mask = FMT_Unformatted;        // the Input Mask: -1 a picture, else none
  char picture[kPictureBytes] = {};  // the Format's picture (format -1)
  char maskPicture[kPictureBytes] = {};
  const BYTE* country = nullptr;  // the window's country settings (the default profile's for a window
                                  // without its own); null = the default country
  BOOL stringField = FALSE;       // the field holds a String
};

// The window's format of the attribute (Format or Input Mask): 0 for windows
// that keep none; picture formats answer -1.
int RunGetFormatIndex(HWND window, WORD attribute);
// The picture text of a window's picture format; FALSE for other formats.
BOOL RunGetWindowFormat(HWND window, LPSTR buffer, WORD attribute);
// The Format or Input Mask text of the window's item as its outline keeps it.
BOOL RunGetItemFormatText(HWND window, LPSTR buffer, WORD attribute);
// The field format of a window by its stored indexes (0 / no window: all
// unformatted); fromItem reads the Format from the window's item instead
// (values above 20 count as a picture).
void FmtFieldFormatOf(HWND window, BOOL fromItem, FieldFormat* out);

// Text to values. show: 1 shows the message of a failure.
BOOL FmtTextToNumber(HWND window, NUMBER* out, LPCSTR text, BOOL show);
BOOL FmtTextToDate(HWND window, NUMBER* out, LPCSTR text, BOOL show);
BOOL FmtTextToNumberAs(const FieldFormat& f, NUMBER* out, LPCSTR text, BOOL show);
BOOL FmtTextToDateAs(const FieldFormat& f, NUMBER* out, LPCSTR text, BOOL show);

// Values to text (out holds kValueTextBytes). FmtDateToText and
// FmtFormatNumber take the format from the window's item, the ByIndex form
// from the window's stored index.
BOOL FmtDateToText(HWND window, LPSTR out, const NUMBER* value);
BOOL FmtDateToTextByIndex(HWND window, LPSTR out, const NUMBER* value);
BOOL FmtFormatNumber(HWND window, LPSTR out, const NUMBER* value, BOOL large);
BOOL FmtDateToTextAs(const FieldFormat& f, LPSTR out, const NUMBER* value);
// large: the text is shown in a field, so values above 2147483647000000
// take the fallback picture whatever the format.
BOOL FmtFormatNumberAs(const FieldFormat& f, LPSTR out, const NUMBER* value, BOOL large);

// Rewrites a field's text in place (kValueTextBytes) as a plain number
// text for Currency, Decimal, Percentage and picture formats.
BOOL FmtNormalizeNumberText(HWND window, LPSTR text);
BOOL FmtNormalizeNumberTextAs(const FieldFormat& f, LPSTR text);
// Removes the Input Mask's literals from a field's text in place; answers
// the text's length.
int RunUnmaskFieldText(HWND window, LPSTR text);
int RunUnmaskTextAs(const FieldFormat& f, LPSTR text);

// Date/time literals: "yyyy-MM-dd", optionally "-hhhh.mm.ss.mmmmmm", at the
// start of the text (blanks skipped). The characters read (> 0), 0 when no
// literal starts there, -1 when one starts but is malformed.
int FmtTextToDateTime(LPCSTR text, NUMBER* out);
// The "yyyy-MM-dd-hhhh.mm.ss.mmmmmm" text, empty for NULL (out: 32 bytes).
void FmtDateTimeToCanonicalText(LPSTR out, const NUMBER* value);

// Messages: with show 1, the message quoting the first 39 characters.
void FmtShowValueError(BOOL show, LPCSTR text, UINT id);
void FmtShowFormatError(BOOL show);

// The record of a country code, or 0 after "Undefined country: %d".
LPBYTE FmtGetCountryRecord(WORD country);
// The shared number and date format settings: the default profile, which
// is the record of the system's country settings.
LPBYTE FmtGetNumFormatParams();
// Whether a date/time picture has a date part (1), a time part (2), both (3).
int FmtDateTimeParts(LPCSTR picture);

// What the conversions need of the window layer and the built-ins,
// installed by them; with nothing installed a window keeps no format.
struct FmtWindowServices {
  int (*propertyWord)(HWND window, WORD attribute);  // the stored Format / Input Mask index
  const BYTE* (*formatData)(HWND window);            // LibLockFormatData: its country settings
  BOOL (*isStringField)(HWND window);                // data type word #18
  BOOL (*queryColumnFormat)(HWND column, LPSTR buffer, WORD size);  // a query column's format text
};
void FmtSetWindowServices(const FmtWindowServices* services);
