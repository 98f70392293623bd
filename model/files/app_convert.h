// Conversion of application files of older format versions by converter
// programs "TQCVT<version>.EXE" from the converter folder. A converter is
// run with the argument vector {program, "@<list file>"}; the list file
// holds the input path and the output path, one a line, and the converter
// answers by leaving "0..." as its only line. Its output is text form.
#pragma once

#include <string>
#include <vector>

#include "model/files/app_load.h"

constexpr UINT kErrNoWriteAccess = 2035;
constexpr UINT kErrNoConverter = 2066;
constexpr UINT kErrNoTempName = 2067;
constexpr UINT kErrAskConversion = 2068;
constexpr UINT kErrCannotReplace = 2069;

// Callers open a conversion scope around an operation that may convert
// files; the developer's agreement holds for the outermost scope.
void AppFileEnterConversionScope(HWND owner);
void AppFileLeaveConversionScope();

// Converts the file of `record` when it is of an older version (header:
// its 16 header bytes, or null to look at the path). 1 when the file is
// current now and open again for reading, 0 when not converted (the file
// is then closed).
int AppFileOpen(HWND owner, AppFileRecord* record, const BYTE* header, BOOL showMessages);

// The folder converters are taken from (default: the program's own
// folder). Never a search of $PATH.
void AppFileSetConverterFolder(const std::string& folder);
const std::string& AppFileConverterFolder();
// Test hook: runs the converter instead of starting it; answers like
// tarn::RunProgram (0 started and ended).
void AppFileSetConverterRunner(int (*runner)(const std::vector<std::string>& argv));
