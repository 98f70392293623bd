// A third-party shared library opened when the run first needs it rather
// than by the dynamic linker at start: the program's start then pays
// neither for binding it nor for the libraries it pulls in. Its routines
// come as a table of pointers typed like the routines its header declares.
#pragma once

#include <dlfcn.h>

namespace tarn {

// The table's slot of one routine, named without the library's prefix.
#define TARN_LATE_SLOT(prefix, name) decltype(&::prefix##name) name = nullptr;
// Resolves one slot of `table` from the open library `dl`; clears `ok`
// when the library lacks it.
#define TARN_LATE_RESOLVE(prefix, name)                                          \
  table.name = reinterpret_cast<decltype(table.name)>(::dlsym(dl, #prefix #name)); \
  ok = ok && table.name != nullptr;

// Opens `soname` with its symbols bound now and kept to itself; null when
// it is not installed.
inline void* open_late_library(const char* soname) { return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

}  // namespace tarn
