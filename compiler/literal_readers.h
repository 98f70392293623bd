// The Date/Time literal of statement texts: "yyyy-MM-dd", optionally
// followed by "-" and a time "hhhh.mm.ss.mmmmmm".
#pragma once

#include "platform/numlib/number.h"

// The characters read (> 0) with the value in *out; 0 when the text does
// not start a date/time literal; -1 when it starts one that is malformed.
// *out is NULL unless a value was read.
int CmpReadDateTimeLiteral(const char* text, NUMBER* out);
