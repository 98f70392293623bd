// The outline frame's answer to a change of WIN.INI.
#pragma once

#include "platform/kernel/wintypes.h"

// Repeats the tools library's start-up; when the section is the program's
// (or not named) re-reads the preferences and makes again what is built
// from them: the outline fonts and bitmaps, the tool and clipboard
// accelerators, the drawing menu, the animation interval, the views.
void OedFrameIniChange(HWND frame, LPCSTR section);
