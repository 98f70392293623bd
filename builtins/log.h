// The application's log files.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int kLogFileNameMax = 99;
constexpr int kLogLineMax = 379;  // longer texts log "OVF"

BOOL TevLog(LPCSTR file, LPCSTR text);
BOOL TevLogLine(LPCSTR file, LPCSTR text);
BOOL LibLogNumber(LPCSTR file, const BYTE* number);
LONG TevCurrentLineNumber();
