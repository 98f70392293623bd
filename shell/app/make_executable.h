// Make Runtime and Make Executable: the name asked in a Save dialog, the
// compile, and the image written through a temporary file.
#pragma once

#include "platform/kernel/wintypes.h"

// TRUE when the file was written. Cancel, or a compile that fails (after
// the compiler's own messages), ends it silently.
BOOL OedMakeExecutable(BOOL executable);
