// Contents and fit of picture windows and picture buttons.
#pragma once

#include "platform/user/user.h"

#define PIC_FitSizeToFit 1
#define PIC_FitBestFit 2
#define PIC_FitScale 3

BOOL TevPicSetFile(HWND window, LPCSTR file);
BOOL TevPicClear(HWND window);
BOOL TevPicSetFit(HWND window, LONG fit, LONG xScale, LONG yScale);
