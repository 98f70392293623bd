// What the command line asks of the start: open the start file (or a new
// application), the execute-only start, a library kept in a database, the
// run at start, and the run file of -M.
#pragma once

#include <string>

#include "model/files/app_load.h"
#include "platform/kernel/wintypes.h"

BOOL MaiOpenStartFile(LPSTR cmdLine, int showCommand);
BOOL MaiOpenRunOnly(LPSTR cmdLine, int showCommand);
BOOL MaiRunOnlyOpenDialog(AppFileRecord* file);
BOOL MaiOpenDbLibrary(LPSTR cmdLine, int showCommand);
void MaiRunAtStart();
BOOL MaiMakeRunFile();

// The environment variable a -D start takes the password from when the
// command line leaves the field empty; it is cleared once read.
inline constexpr char kMaiDbPasswordVariable[] = "TARN_DB_PASSWORD";

// The compile of -B and -M; the compiler's own, unless a test sets another.
void MaiSetBuildCompiler(BOOL (*compile)(WORD* work));
// Compiles the application and writes its image to path through a
// temporary file (behind the loader stub with `withStub`); FALSE, the
// path untouched, when either fails, and *why (when given) says which in
// words for the command line. *changed tells whether resource ids were
// given to items.
BOOL MaiBuildImage(const char* path, BOOL withStub, BOOL* changed, std::string* why = nullptr);
// The same with the image's editable flag and the icon file of the
// executable's stub (null or empty: the stub's own).
BOOL MaiBuildImageAs(const char* path, BOOL withStub, BOOL editable, LPCSTR iconPath, BOOL* changed,
                     std::string* why = nullptr);
