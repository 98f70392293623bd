// The binary save of an outline into an open file: the file header, the
// outline header block, then every segment image in descriptor order,
// stored by the compression setting.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr UINT kErrCannotWriteFile = 2029;

// Saves the current outline into f (open for writing, at its start) and
// closes f. 1 saved; 0 after the message 2029. The environment's save
// keeps the attached flag in the file header.
BOOL AppFileSaveRunOnly(HFILE f);
// The same for the outline save of the language: header flags all 0.
BOOL AppFileSaveForBuiltin(HFILE f);
