// Text evaluated as code, and the saved run contexts it runs in. A context
// string names a saved record by id; it carries no address.
#pragma once

#include "model/string_handles.h"

constexpr int kRunContextBytes = 40;

LONG TevCompileAndEvaluate(LPCSTR text, LONG* error, LONG* errorPos, BYTE* number, HSTRING* string,
                           BYTE* dateTime, HWND* window, BOOL inhibitErrors, LPCSTR context);
HSTRING TevContextCurrent();
HSTRING TevContextBreak();
struct RunContext;
// A context string (one reference) naming a copy of the record.
HSTRING LibContextString(const RunContext* context);
// The saved contexts die with the run.
void LibForgetContexts();
