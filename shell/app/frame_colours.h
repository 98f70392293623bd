// The frame's answer to a change of the system colours.
#pragma once

#include "platform/user/user.h"

// The outline's painting brushes, the drawn pictures and the window
// layer's colour brushes are made again in the new colours, and the frame
// repaints.
void OedFrameSysColorChange(HWND frame);
