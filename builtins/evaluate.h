// Text evaluated as code, and the saved run contexts it runs in.
#pragma once

#include "model/string_handles.h"

constexpr int kRunContextBytes = 40;
// The code a failed compile leaves in the receive error.
constexpr LONG kEvalCompileFailed = -1;

LONG TevCompileAndEvaluate(LPCSTR text, LONG* error, LONG* errorPos, BYTE* number, HSTRING* string,
                           BYTE* dateTime, HWND* window, BOOL inhibitErrors, LPCSTR context);
HSTRING TevContextCurrent();
HSTRING TevContextBreak();
