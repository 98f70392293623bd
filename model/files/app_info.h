// Telling what kind of application file a path holds.
#pragma once

#include "platform/kernel/wintypes.h"

struct AppFileInfo {
  WORD recognised;
  WORD binary;
  WORD runOnly;
  WORD embedded;  // binary image found behind other leading bytes
  WORD current;
  WORD version;
};

// 1 when the file could be opened; info filled.
BOOL AppFileGetInfo(LPCSTR path, AppFileInfo* info);
