// Hands the built-ins the main loop's services: message processing, the
// wait, the mark of the application's own posts, disabling the program's
// windows, the frame whose messages the yield pump takes first and the
// quiet start (-T), in which it pumps nothing. The frame above the loop
// gives its Slow Animate mode, in which the pump works on every second call.
#pragma once

#include "platform/kernel/wintypes.h"

void MaiInstallBuiltinServices(BOOL (*slowAnimate)());
