// DOS-style and native paths. A path with a drive letter or backslashes is
// DOS-style: backslashes become slashes and drive X: maps to the folder that
// $TARN_DRIVE_X names, C: to "/" when nothing is set; other drives are not
// there. When a name does not match exactly, each component falls back to a
// case-insensitive (ASCII) match in its directory.
#pragma once

#include <string>

namespace tarn {

// The native root of a drive letter, or "" when the drive is not mapped.
std::string DriveRoot(char letter);

// The native spelling of a path, without touching the file system. Answers
// false for a drive that is not mapped.
bool NativePath(const char* path, std::string& out);

// NativePath, made absolute and normalised (one slash between components,
// no "." or "..", ".." stopping at the root and, on a drive, at the drive's
// root), then matched against the file system: every component that exists
// under another case is replaced by the existing name. The last component
// may be missing (a file to create). A resolved path resolves to itself.
bool ResolvePath(const char* path, std::string& out);

}  // namespace tarn
