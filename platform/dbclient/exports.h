// The library's exports as a module table: ordinal, export name and entry
// point, for the platform's module loader.
#pragma once

#include <cstddef>

#include "platform/kernel/wintypes.h"

namespace tarn::dbclient {

struct Export {
  WORD ordinal;  // 0 for the exports reached by name only
  const char* name;
  void* proc;
};

const Export* exports(size_t* count);
// nullptr when there is no such export.
void* find_export(WORD ordinal);
void* find_export(const char* name);

}  // namespace tarn::dbclient
