// The library's operations by ordinal, for the places that import them by
// number. Each entry holds the function (cast to a plain function pointer:
// cast it back to the type its signature names) and a short signature.
#pragma once

#include "platform/numlib/mask.h"
#include "platform/numlib/number.h"
#include "platform/numlib/picture.h"
#include "platform/numlib/text.h"

using ORDPROC = void (*)();

struct ORDINALENTRY {
  WORD ordinal;
  const char* name;
  const char* signature;
  ORDPROC proc;
};

constexpr const char* NUMLIB_TOOLS = "KTOOLS21";
constexpr const char* NUMLIB_DATES = "DBNUM21";

// The entry of an ordinal of one of the two libraries (names compared
// without case), or null.
const ORDINALENTRY* NumlibOrdinal(const char* library, WORD ordinal);
const ORDINALENTRY* NumlibOrdinals(const char* library, int* count);

template <typename F>
F OrdinalProc(const ORDINALENTRY* e) {
  return e ? reinterpret_cast<F>(e->proc) : nullptr;
}

// Ordinal 27: the default printer's device, driver and port, each cut to
// fit a buffer of NUMLIB_PRINTER_TEXT bytes; FALSE when none is set.
constexpr size_t NUMLIB_PRINTER_TEXT = 80;
BOOL NumlibDefaultPrinter(LPSTR device, LPSTR driver, LPSTR port);

// The start-up call of the tools library (ordinal 44): the system's country
// settings (CountrySystemRecord) are read again at their next use.
BOOL NumlibStartup();

// Reads a decimal number (digits, fraction, exponent) at the start of the
// text into a double: the characters used, 0 when no number starts there,
// -1 when it is malformed (an exponent without digits, a number run into
// a letter, '_' or a second point).
int NumReadDouble(const char* text, double* out);                   // 95

// The date library's forms: digits are the bytes after byte 0 of a value,
// counts its low nibble.
int DbnBuild(BYTE* digits, const BYTE* rec16);                                      // 2
BOOL DbnBreak(const BYTE* digits, int count, BYTE* rec16);                          // 3
void DbnReference(BYTE* digits, int* count);                                        // 4
int DbnDiff(BYTE* result, const BYTE* a, int ca, const BYTE* b, int cb);            // 5
int DbnFromLong(BYTE* digits, int32_t v);                                           // 6
BOOL DbnToLong(int32_t* out, const BYTE* digits, int count);                        // 7
int DbnMinusDays(BYTE* result, const BYTE* date, int cd, const BYTE* days, int cn); // 8
void DbnCurrentTime(BYTE* out4);                                                    // 9
void DbnCurrentDate(BYTE* out4);                                                    // 10
int DbnAddReal(BYTE* result, const BYTE* date, int count, double days);             // 11
int DbnSubtractReal(BYTE* result, const BYTE* date, int count, double days);        // 12
double DbnDiffReal(const BYTE* a, int ca, const BYTE* b, int cb);                   // 13
