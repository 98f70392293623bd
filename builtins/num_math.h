// Arithmetic, trigonometric and rounding built-ins on Numbers. Each takes
// its Numbers by address and writes its result into the result buffer,
// answering the buffer; a NULL argument gives NULL.
#pragma once

#include <cstdint>

#include "platform/kernel/wintypes.h"

// Through doubles: the argument converted, the floating-point function
// applied, the result converted back.
BYTE* TevNumberAbs(const BYTE* n, BYTE* result);
BYTE* TevNumberSin(const BYTE* n, BYTE* result);
BYTE* TevNumberCos(const BYTE* n, BYTE* result);
BYTE* TevNumberTan(const BYTE* n, BYTE* result);
BYTE* TevNumberArcSin(const BYTE* n, BYTE* result);
BYTE* TevNumberArcCos(const BYTE* n, BYTE* result);
BYTE* TevNumberArcTan(const BYTE* n, BYTE* result);
BYTE* TevNumberArcTan2(const BYTE* a, const BYTE* b, BYTE* result);
BYTE* TevNumberSinH(const BYTE* n, BYTE* result);
BYTE* TevNumberCosH(const BYTE* n, BYTE* result);
BYTE* TevNumberTanH(const BYTE* n, BYTE* result);
BYTE* TevNumberLog(const BYTE* n, BYTE* result);
BYTE* TevNumberLogBase10(const BYTE* n, BYTE* result);
BYTE* TevNumberExponent(const BYTE* n, BYTE* result);
BYTE* TevNumberSqrt(const BYTE* n, BYTE* result);
BYTE* TevNumberPower(const BYTE* a, const BYTE* b, BYTE* result);
BYTE* TevNumberHypot(const BYTE* a, const BYTE* b, BYTE* result);
BYTE* TevNumberPi(const BYTE* n, BYTE* result);

// Exact, in the Numbers' own decimal arithmetic.
BYTE* TevNumberMin(const BYTE* a, const BYTE* b, BYTE* result);
BYTE* TevNumberMax(const BYTE* a, const BYTE* b, BYTE* result);
// a - b * trunc(a / b): the sign of a.
BYTE* TevNumberMod(const BYTE* a, const BYTE* b, BYTE* result);
// Its form for whole Numbers (the engine's RunWholeBuiltin).
bool LibNumberModWhole(const int64_t* args, int count, int64_t* out);
// To a whole number; halves towards positive infinity (-2.5 gives -2).
BYTE* TevNumberRound(const BYTE* n, BYTE* result);
// Cut (towards zero) to precision digits with scale of them after the
// point; the scale is lowered when the integer digits need more room. A
// value with more integer digits than the precision keeps the first
// precision digits and zeros for the rest. A negative precision or scale
// gives NULL; precision 0 limits only the scale.
BYTE* TevNumberTruncate(const BYTE* n, const BYTE* precision, const BYTE* scale, BYTE* result);
// Whether the Number fits the precision and scale: its truncation equals
// it and it has no more integer digits than the precision.
BOOL LibNumberFitsDigits(const BYTE* n, LONG precision, LONG scale);
