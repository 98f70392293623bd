// The tools library (KTOOLS21) and the date library (DBNUM21) as the
// compiler, the engine and the window layer import them: by ordinal, once,
// into one table of typed entry points. Numbers are 13-byte values; results
// are written through the output pointer.
#pragma once

#include <cstdint>

#include "platform/numlib/mask.h"
#include "platform/numlib/number.h"
#include "platform/numlib/picture.h"

struct ToolsLibrary {
  // Numbers.
  int (*add)(NUMBER* r, const NUMBER* a, const NUMBER* b);       // 106
  int (*subtract)(NUMBER* r, const NUMBER* a, const NUMBER* b);  // 107
  int (*multiply)(NUMBER* r, const NUMBER* a, const NUMBER* b);  // 108
  int (*divide)(NUMBER* r, const NUMBER* a, const NUMBER* b);    // 109
  int (*negate)(NUMBER* n);                                      // 110
  int (*compare)(const NUMBER* a, const NUMBER* b);              // 111: -1, 0, 1
  int (*shift)(NUMBER* n, int power);                            // 113: times 10^power
  BOOL (*isZero)(const NUMBER* n);                               // 114
  BOOL (*isNull)(const NUMBER* n);                               // 128
  void (*setNull)(NUMBER* n);                                    // 129
  int (*toDouble)(const NUMBER* n, double* out);                 // 115
  int (*toExtended)(const NUMBER* n, long double* out);          // 116
  int (*toLong)(const NUMBER* n, int32_t* out);                  // 117
  int (*toULong)(const NUMBER* n, uint32_t* out);                // 118
  int (*toUShort)(const NUMBER* n, uint16_t* out);               // 119
  int (*fromDouble)(NUMBER* n, double v);                        // 121
  int (*fromLong)(NUMBER* n, int32_t v);                         // 122
  int (*fromULong)(NUMBER* n, uint32_t v);                       // 123
  int (*fromShort)(NUMBER* n, int16_t v);                        // 124
  int (*fromUShort)(NUMBER* n, uint16_t v);                      // 127
  int (*fromText)(NUMBER* n, const char* text);                  // 125
  int (*readDouble)(const char* text, double* out);              // 95: characters used, 0, or -1

  // Pictures and input masks.
  void (*picClear)(PICBLOCK* pb);                  // 40
  int (*parseDate)(PICBLOCK* pb);                  // 38
  int (*formatDate)(PICBLOCK* pb);                 // 39
  void (*picRelease)(PICBLOCK* pb);                // 42
  int (*parseDatePicture)(PICBLOCK* pb);           // 43
  int (*parseDateWindowPicture)(PICBLOCK* pb);     // 101
  int (*parseNumber)(PICBLOCK* pb);                // 45
  int (*formatNumber)(PICBLOCK* pb);               // 46
  int (*parseNumberPicture)(PICBLOCK* pb);         // 99
  BOOL (*maskRemove)(const char* mask, const char* text, char* out, int size);  // 143
  BOOL (*maskApply)(const char* mask, const char* text, char* out, int size);   // 144
  BOOL (*maskIsValid)(const char* mask);           // 153
  int (*maskAddedCount)(const char* mask);         // 152
  BOOL (*maskEdit)(MASKEDIT* me);                  // 141

  // Text and characters.
  BOOL (*isMultiByte)();                           // 51
  BOOL (*isLeadAt)(const char* s, int pos);        // 48
  int (*byteClass)(const char* s, int pos);        // 70: 0 single, 1 lead, 2 trail
  BOOL (*isIdentMb1)(unsigned c);                  // 156
  BOOL (*isIdentMb2)(unsigned c);                  // 157
  BOOL (*isSpace)(int c);                          // 78
  unsigned (*lastChar)(const char* s);             // 80
  BOOL (*isHexDigit)(int c);                       // 83
  const char* (*skipBlanks)(const char* s);        // 52
  char* (*trimInPlace)(char* s);                   // 86
  int (*length)(const char* s);                    // 66
  const char* (*findChar)(const char* s, unsigned code);       // 71
  const char* (*findAny)(const char* s, const char* set);      // 82
  int (*token)(const char* s, const char* skip, const char* delims, char* out, int max);  // 77
  int (*normalizeName)(const char* s, char* out, int size);    // 73
  BOOL (*equals)(const char* a, const char* b);                // 74

  // The default printer, each text cut to 80 bytes with its zero.
  BOOL (*defaultPrinter)(LPSTR device, LPSTR driver, LPSTR port);  // 27

  // The date library: digits are the bytes after byte 0, counts its low nibble.
  int (*dateEncode)(BYTE* digits, const BYTE* rec16);                              // 2
  BOOL (*dateDecode)(const BYTE* digits, int count, BYTE* rec16);                  // 3
  int (*dateAddDays)(BYTE* result, const BYTE* date, int count, double days);       // 11
  int (*dateSubtractDays)(BYTE* result, const BYTE* date, int count, double days);  // 12
  double (*dateDiffDays)(const BYTE* a, int ca, const BYTE* b, int cb);            // 13
};

// Imports every entry point by ordinal; FALSE, naming the first missing
// ordinal on standard error, when a library lacks one. Called once at
// start-up; Tools() imports on first use too.
BOOL RunLoadToolsLibrary();
// Whether the system is multi-byte, as ordinal 51 answered at the import.
BOOL RunToolsMultiByte();

namespace runtools {
extern ToolsLibrary table;
extern bool loaded;
}  // namespace runtools

inline const ToolsLibrary& Tools() {
  if (!runtools::loaded) RunLoadToolsLibrary();
  return runtools::table;
}
