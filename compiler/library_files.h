// External libraries as files: the path a declared library name stands
// for, and the export table read from the file itself. Neither loads the
// library, so compiling never runs a library's start-up code.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/wintypes.h"

// The library's file: a name with a '/' is a path (relative to the
// application's folder when it is not absolute); any other name is sought,
// as written, in lower case and, for a name ending in ".dll", as
// "<name>.so" and "lib<name>.so", in the application's folder, the
// folders of LD_LIBRARY_PATH and the system library folders. Empty when no
// file is found.
std::string CmpLibraryPath(const std::string& name, const std::string& applicationFolder);

struct ExportName {
  std::string name;
  WORD ordinal;
};
// The exported functions of a shared object: the defined global and weak
// functions of its dynamic symbol table, numbered from 1 in table order.
// 0 when read; else 3304 (no memory) or 3305 (not a shared object of this
// machine's form).
UINT CmpReadExportNames(const std::string& path, std::vector<ExportName>* out);
// The ordinal of a name, compared without regard to case; 0 when none.
WORD CmpFindExportOrdinal(const std::vector<ExportName>& table, const char* name);
// The name of an ordinal, for calls by ordinal; empty when none.
std::string CmpExportNameOfOrdinal(const std::vector<ExportName>& table, WORD ordinal);
