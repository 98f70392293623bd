// Date/Time built-ins: building a value, its parts, the beginnings of its
// year, quarter, month and week, the weekday and the canonical text. Each
// Date/Time result is written into the result buffer, whose address is
// answered; a NULL date gives NULL (or -1 for a part).
#pragma once

#include "model/string_handles.h"

BYTE* TevDateConstruct(const BYTE* year, const BYTE* month, const BYTE* day, const BYTE* hour,
                       const BYTE* minute, const BYTE* second, BYTE* result);
BYTE* TevDateCurrent(BYTE* result);

BYTE* TevDateYear(const BYTE* date, BYTE* result);
BYTE* TevDateMonth(const BYTE* date, BYTE* result);
BYTE* TevDateDay(const BYTE* date, BYTE* result);
BYTE* TevDateHour(const BYTE* date, BYTE* result);
BYTE* TevDateMinute(const BYTE* date, BYTE* result);
BYTE* TevDateSecond(const BYTE* date, BYTE* result);
BYTE* TevDateQuarter(const BYTE* date, BYTE* result);

BYTE* TevDateYearBegin(const BYTE* date, BYTE* result);
BYTE* TevDateQuarterBegin(const BYTE* date, BYTE* result);
BYTE* TevDateMonthBegin(const BYTE* date, BYTE* result);
// 0 Saturday, 1 Sunday, 2 Monday ... 6 Friday; a week begins on Monday.
BYTE* TevDateWeekday(const BYTE* date, BYTE* result);
BYTE* TevDateWeekBegin(const BYTE* date, BYTE* result);

// "yyyy-MM-dd-hhhh.mm.ss.mmmmmm" into the receive String; the result is its
// character count (0 and the empty string for NULL).
BYTE* TevDateToStr(const BYTE* date, HSTRING* out, BYTE* result);
