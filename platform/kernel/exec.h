// Starting programs, always from an argument vector and never through a
// shell. A command line is split into words at blanks; double quotes group
// blanks into a word and are removed, "" inside quotes is one quote;
// backslashes are ordinary characters (DOS paths keep them).
#pragma once

#include "platform/kernel/wintypes.h"

#include <string>
#include <vector>

// WinExec's answers below 32.
#define WE_OUT_OF_MEMORY 0
#define WE_FILE_NOT_FOUND 2
#define WE_PATH_NOT_FOUND 3
#define WE_ACCESS_DENIED 5
#define WE_INVALID_EXE 11

// Starts the program and returns at once: a task handle above 31, or one
// of the codes above. The show state is for the window manager; programs
// here have their own windows.
UINT WinExec(LPCSTR cmdline, UINT show);

namespace tarn {

std::vector<std::string> SplitCommandLine(const char* line);

// The executable for a program name: a path (native or DOS style, with the
// case-insensitive fallback) or a bare name looked for in the program's own
// folder, the Windows directory and $PATH (never the current folder); a
// ".EXE", ".COM" or ".BAT"
// ending may be missing on disk. "" when there is none.
std::string FindProgram(const std::string& name);

// Runs argv[0] (found as above) with argv, waits, and stores its exit code
// (128 + the signal when a signal ended it). Answers 0, or the errno that
// kept it from starting.
int RunProgram(const std::vector<std::string>& argv, int& exit_code);

// Waits for a program WinExec started and gives its exit code as above;
// false for an unknown handle. The handle is gone afterwards.
bool WaitForTask(UINT task, int& exit_code);

}  // namespace tarn
