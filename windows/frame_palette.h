// Telling a window's palette owner that a picture gained (1), lost (2) or
// replaced (4) its palette, or that the window was activated (3).
#pragma once

#include "platform/user/user.h"

#define FRM_PALETTE_NOTIFY 1525

void FrmNotifyPalette(HWND window, WORD code);
