// Hands the built-ins the main loop's services: message processing, the
// wait, the mark of the application's own posts, disabling the program's
// windows, and the frame whose messages the yield pump takes first.
#pragma once

void MaiInstallBuiltinServices();
