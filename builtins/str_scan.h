// Scanning strings: a pattern's position, the first byte or character taken
// off a string, and tokens into a String array.
#pragma once

#include "model/string_handles.h"

// The 0-based position of the pattern ('%' any run, '_' one character,
// letters without case), -1 when it is not there.
LONG TevStrScan(LPCSTR text, LPCSTR pattern);
// Takes the first byte off the string and answers it; -1 for a string of
// no length at all. The empty string stays as it is and gives 0.
LONG TevStrLop(HSTRING* slot);
// Takes the first character off (on a multi-byte system a lead byte and its
// trail byte, as lead * 256 + trail); FALSE only for a string of no length.
BOOL TevStrFirstC(HSTRING* slot, LONG* code);
// Splits the source at the characters of delimiters 2 after skipping those
// of delimiters 1, storing the tokens from index 0 of a String array made
// dynamic and emptied first; answers the count. An empty source leaves
// the array alone.
LONG TevStrTokenize(LPCSTR source, LPCSTR skip, LPCSTR delimiters, LONG array);
