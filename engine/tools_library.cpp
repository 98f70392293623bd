#include "engine/tools_library.h"

#include <cstdio>

#include "platform/numlib/ordinals.h"

namespace runtools {
ToolsLibrary table;
bool loaded = false;
}  // namespace runtools

namespace {

bool multiByte = false;

// 1 when the slot is filled. An int, not a bool, so that the & of the
// imports below is arithmetic: every import runs and each missing one is told.
template <class F>
int Import(F& slot, const char* library, WORD ordinal) {
  slot = OrdinalProc<F>(NumlibOrdinal(library, ordinal));
  if (slot) return 1;
  std::fprintf(stderr, "tarnwick: %s has no ordinal %u\n", library, ordinal);
  return 0;
}

}  // namespace

BOOL RunLoadToolsLibrary() {
  ToolsLibrary& t = runtools::table;
  const char* k = NUMLIB_TOOLS;
  const char* d = NUMLIB_DATES;
  int ok = Import(t.add, k, 106) & Import(t.subtract, k, 107) & Import(t.multiply, k, 108) &
            Import(t.divide, k, 109) & Import(t.negate, k, 110) & Import(t.compare, k, 111) &
            Import(t.shift, k, 113) & Import(t.isZero, k, 114) & Import(t.isNull, k, 128) &
            Import(t.setNull, k, 129) & Import(t.toDouble, k, 115) & Import(t.toExtended, k, 116) &
            Import(t.toLong, k, 117) & Import(t.toULong, k, 118) & Import(t.toUShort, k, 119) &
            Import(t.fromDouble, k, 121) & Import(t.fromLong, k, 122) & Import(t.fromULong, k, 123) &
            Import(t.fromShort, k, 124) & Import(t.fromUShort, k, 127) & Import(t.fromText, k, 125) &
            Import(t.readDouble, k, 95);
  ok = ok & Import(t.picClear, k, 40) & Import(t.parseDate, k, 38) & Import(t.formatDate, k, 39) &
       Import(t.picRelease, k, 42) & Import(t.parseDatePicture, k, 43) & Import(t.parseDateWindowPicture, k, 101) &
       Import(t.parseNumber, k, 45) & Import(t.formatNumber, k, 46) & Import(t.parseNumberPicture, k, 99) &
       Import(t.maskRemove, k, 143) & Import(t.maskApply, k, 144) & Import(t.maskIsValid, k, 153) &
       Import(t.maskAddedCount, k, 152) & Import(t.maskEdit, k, 141);
  ok = ok & Import(t.isMultiByte, k, 51) & Import(t.isLeadAt, k, 48) & Import(t.byteClass, k, 70) &
       Import(t.isIdentMb1, k, 156) & Import(t.isIdentMb2, k, 157) & Import(t.isSpace, k, 78) &
       Import(t.lastChar, k, 80) & Import(t.isHexDigit, k, 83) & Import(t.skipBlanks, k, 52) &
       Import(t.trimInPlace, k, 86) & Import(t.length, k, 66) & Import(t.findChar, k, 71) &
       Import(t.findAny, k, 82) & Import(t.token, k, 77) & Import(t.normalizeName, k, 73) &
       Import(t.equals, k, 74) & Import(t.defaultPrinter, k, 27);
  ok = ok & Import(t.dateEncode, d, 2) & Import(t.dateDecode, d, 3) & Import(t.dateAddDays, d, 11) &
       Import(t.dateSubtractDays, d, 12) & Import(t.dateDiffDays, d, 13);
  runtools::loaded = ok != 0;
  if (ok) multiByte = t.isMultiByte();
  return ok;
}

BOOL RunToolsMultiByte() {
  // Called for its effect: a first use imports, which sets multiByte.
  Tools();
  return multiByte;
}
