// What the include library files share among themselves.
#pragma once

#include <string>
#include <vector>

#include "model/item.h"

namespace inc {

std::string Text(HITEM item);
bool SameText(const std::string& a, const std::string& b);  // without case
bool IsLibraryType(WORD type);
HITEM ApplicationItem();
HITEM Section(WORD type);  // a child of Application (Libraries, Globals)
HITEM GlobalsChild(HITEM globals, WORD type);
// The application's own file, as the outline header records it.
std::string ApplicationFile();
std::string FilePart(const std::string& path);
// An Include File item has the name, or it is the application's own file.
bool IncludedWhole(const std::string& name);

// Library flags within one refresh batch.
constexpr WORD kFlagNested = 1, kFlagSkip = 2, kFlagRemove = 4;
struct LibFlag {
  HITEM library;
  WORD flags;
};
std::vector<LibFlag>& LibFlags();
WORD FlagsOf(HITEM library);
void SetFlags(HITEM library, WORD flags);
void DropFlags(HITEM library);

// The refresh batch's two flags.
struct Batch {
  int depth = 0;
  bool classChanged = false;
  bool createWindows = false;
};
Batch& CurrentBatch();

// A library read as an outline of its own.
struct Library {
  WORD outline = 0;
  bool fromDatabase = false;
  std::string tempFile;
  WORD date = 0, time = 0;  // the file's DOS date and time
};
bool LoadLibrary(HITEM library, Library* out);
void CloseLibrary(Library* lib);

void Status(UINT id, LPCSTR text);
void Deleted(HITEM item);  // through the shell's delete path

}  // namespace inc
