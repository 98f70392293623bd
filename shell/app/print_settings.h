// The print settings of the outline printing: one zero-filled block per
// program, filled by the print job when it first runs.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr WORD kOedPrintSettingsBytes = 1187;
extern LPBYTE OedPrintSettings;
BOOL OedAllocPrintSettings();
void OedFreePrintSettings();
