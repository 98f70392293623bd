// The platform's Windows directory: where WIN.INI, private profile files
// without a path, and the temporary folder live.
#pragma once

#include "platform/kernel/wintypes.h"

#include <string>

// Copies the directory (native, no trailing slash) and answers its length;
// when it does not fit, answers the size needed and copies nothing.
UINT GetWindowsDirectory(LPSTR buf, UINT size);
UINT GetSystemDirectory(LPSTR buf, UINT size);

namespace tarn {

// $TARN_WINDIR, else $XDG_CONFIG_HOME/tarnwick, else ~/.config/tarnwick.
std::string WindowsDirectory();
// $TMPDIR, else the "temp" folder of the Windows directory.
std::string TempDirectory();
// Creates a directory and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& dir);

}  // namespace tarn
