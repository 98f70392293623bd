// The current drive and directory, directories made and removed, and file
// copies. Drive letters are the kernel's drives (a folder per letter); the
// current drive is the one whose folder holds the current directory, and
// each drive keeps the directory it was left in.
#pragma once

#include "model/string_handles.h"

// Paths of this many characters or more are refused.
constexpr size_t kFilePathLimit = 144;

// Results of TevFileCopy (FILE_Copy constants).
constexpr LONG kFileCopyOk = 0, kFileCopySrc = 1, kFileCopyDest = 2, kFileCopyExist = 3, kFileCopyRead = 4,
               kFileCopyWrite = 5;

HSTRING TevFileGetDrive();
BOOL TevFileSetDrive(LPCSTR drive);
BOOL TevFileGetCurrentDirectory(HSTRING* out);
BOOL TevFileSetCurrentDirectory(LPCSTR path);
// Makes the missing directories on the way as well.
BOOL TevFileCreateDirectory(LPCSTR path);
BOOL TevFileRemoveDirectory(LPCSTR path);
// A copy onto the source itself is refused (FILE_CopyDest), as it would
// empty the source before reading it.
LONG TevFileCopy(LPCSTR source, LPCSTR destination, BOOL overwrite);

// Forgets the directories the drives were left in (tests).
void LibFileResetDrives();
