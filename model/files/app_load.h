// Opening a binary application file: the header block becomes a new
// outline of the open-outline table whose segments are read from the file
// on first use.
#pragma once

#include "platform/kernel/file.h"
#include "platform/kernel/wintypes.h"

// The file record that callers pass and the outline header keeps a copy
// of (header bytes 204-341).
#pragma pack(push, 2)
struct AppFileRecord {
  HFILE hFile = HFILE_ERROR;
  OFSTRUCT of{};
};
#pragma pack(pop)
static_assert(sizeof(AppFileRecord) == 138, "the header keeps 138 bytes of it");

constexpr UINT kErrCannotReadFile = 2028;
constexpr UINT kErrIncorrectVersion = 2030;
constexpr UINT kErrRunOnlyFile = 2034;
constexpr UINT kErrNotEditable = 2041;
constexpr UINT kErrNoMemoryForOutline = 2114;

// Results of the open operations besides an outline index.
constexpr LONG kAppFileNotBinary = -1;

// Opens the file of `record` (open for reading) as the new current outline
// and the application's outline. Answers the outline index, 0 after a
// message (the file is then closed), or kAppFileNotBinary with the file
// position back at the header, for the text reader.
LONG AppFileLoad(HWND owner, AppFileRecord* record, BOOL runOnlyAllowed, BOOL editableRequired);
// The same for libraries, merges and conversions: no conversion (an older
// version is refused), not the application's outline, no post-load steps.
LONG AppFileRead(HWND owner, AppFileRecord* record, BOOL runOnlyAllowed, BOOL editableRequired);
// TRUE when the string segment holds a sound local heap.
BOOL StrSegHeapValid(WORD selector);
// The compiler's discard of compiled code, called when a loaded outline's
// string segments do not hold sound heaps.
void AppFileSetDiscardCompiled(void (*discard)(WORD index));
