// Files that replace other files: temporary names reserved in the target's
// own folder (so the final rename stays on one file system), and the
// replacement itself, which renames the finished file over the target
// after its data is on the disk. The target is never deleted first, so at
// every moment one whole copy exists under the target's name.
#pragma once

#include <functional>
#include <string>

// Reserves "<folder>/<prefix>NNNNN.TMP" by creating it empty (never one
// that exists). False when no name could be made.
bool AppFileReserveTempName(const std::string& folder, const char* prefix, std::string* path);
// The folder of a native path ("." for a bare name).
std::string AppFileFolderOf(const std::string& path);
// Syncs `finished`, gives it the target's permission bits when the target
// exists, renames it over `target` and syncs the folder. False (both files
// left as they are) when any step fails.
bool AppFileReplace(const std::string& finished, const std::string& target);
// Test hook: called after the sync and before the rename; answering false
// stops the replacement there, as a crash would.
void AppFileSetBeforeReplaceHook(std::function<bool(const std::string& finished)> hook);
