// An outline's own file, kept open (or reopenable by its path) for the
// segments read on demand, and the save of an outline to a path through a
// temporary file.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr UINT kErrCannotCreateFile = 2008;

// record: the file handle word at header byte 204 with the open-file
// structure behind it. 1 when the outline's file is open; 0 after the
// message 2008 (or 2029 when the placeholder could not be written).
BOOL OutlEnsureFile(BYTE* record, UINT mode);
// Saves outline `index` to `path` in binary or text form. The new file is
// written and synced under a temporary name in the path's folder, then
// renamed over the path; the outline then keeps the path as its file. A
// path that exists and is not writable is left alone (FALSE).
BOOL OutlSaveToFile(WORD index, LPCSTR path, BOOL binary, BOOL indented);
// Reads every segment of the current outline that is not resident, so that
// none depends on the outline's file any longer. FALSE when one cannot be
// read.
BOOL OutlLoadAllSegments();
// Opens `path` as the application outline in whatever form it holds:
// binary, an image behind a loader stub (execute-only mode), or text.
// The outline index, or 0 after a message.
LONG AppFileOpenPath(HWND owner, LPCSTR path, BOOL runOnlyAllowed, BOOL editableRequired);
// Asks the system to write its disk buffers out.
void DiskFlush();
