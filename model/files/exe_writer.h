// Writing a finished application as a run-only image, alone (a run file)
// or behind the loader stub (a stand-alone executable), with the
// developer's icons when an icon file is given.
#pragma once

#include "platform/kernel/wintypes.h"

namespace exefile {

// The loader stub among the program's resources.
constexpr WORD kStubResource = 273;
constexpr WORD kStubType = 273;
constexpr DWORD kStubAlign = 512;

}  // namespace exefile

// Writes the current outline's image into f (open for writing, empty) and
// closes f. With withStub the loader stub comes first (with the icons of
// iconPath when it is neither null nor empty) and the image begins on the
// next 512-byte boundary. *changed is set to 0 (resource identifiers are
// left as they are). 1 written; 0 failed, after the message 2029, or
// without a message when the header copy could not be allocated. The
// caller removes the file on failure.
BOOL AppFileWriteExe(HFILE f, BOOL editable, BOOL withStub, LPCSTR iconPath, BOOL* changed);

// Writes the stub, zero-padded to a multiple of 512, at offset 0 of f; f
// then stands at its end. 1 written; 0 when the stub resource is missing,
// the icon file cannot be read, is not an icon file, holds more than 16
// images or images that lie outside it or do not fit the work buffer, or
// the write is short.
BOOL AppExeWriteStub(HFILE f, LPCSTR iconPath);


// Writes the executable (or run file) to the native path through a
// temporary file in the same folder that is renamed over the path once it
// is whole; a symbolic link stays and the file it names is replaced. An
// executable is made runnable by whoever may read it. On failure the path
// is untouched and the temporary file removed.
BOOL AppExeWriteToPath(LPCSTR path, BOOL editable, BOOL withStub, LPCSTR iconPath, BOOL* changed);
