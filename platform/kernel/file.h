// Files by small-number handles: OpenFile and the _l functions. Paths may be
// native or DOS-style (see dos_path.h); names kept in an OFSTRUCT are the
// resolved native full path.
#pragma once

#include "platform/kernel/wintypes.h"

#include <cstddef>

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

#define OFS_MAXPATHNAME 128

// 136 bytes, as callers keep it in their own records. reserved holds the
// file's DOS date and time for OF_VERIFY.
struct OFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  UINT nErrCode;
  BYTE reserved[4];
  char szPathName[OFS_MAXPATHNAME];
};
static_assert(sizeof(OFSTRUCT) == 136, "OFSTRUCT keeps its 16-bit size");
typedef OFSTRUCT* LPOFSTRUCT;

// Seek origins of _llseek.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

// GetTempFileName's drive flag.
#define TF_FORCEDRIVE 0x80

// DOS error codes left in OFSTRUCT.nErrCode.
#define DOSERR_FILE_NOT_FOUND 2
#define DOSERR_PATH_NOT_FOUND 3
#define DOSERR_TOO_MANY_OPEN 4
#define DOSERR_ACCESS_DENIED 5
#define DOSERR_INVALID_DRIVE 15
#define DOSERR_FILE_EXISTS 80
#define DOSERR_VERIFY_CHANGED 0x0C  // OF_VERIFY: the file changed since

HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT style);
// mode: OF_READ, OF_WRITE or OF_READWRITE, with a share mode.
HFILE _lopen(LPCSTR path, int mode);
// Creates or truncates; opened for reading and writing. attr 1: read-only.
HFILE _lcreat(LPCSTR path, int attr);
// Both answer the bytes moved, fewer when the file ends or the disk is full,
// (UINT)HFILE_ERROR when nothing could be moved for an error. _lwrite of 0
// bytes cuts the file at the current position.
UINT _lread(HFILE h, void* buf, UINT count);
UINT _lwrite(HFILE h, const void* buf, UINT count);
LONG _llseek(HFILE h, LONG offset, int origin);
HFILE _lclose(HFILE h);

// Builds "<temp folder>/~PPPXXXX.TMP" (PPP the first three characters of the
// prefix, XXXX the unique number in hex) into out (at least 144 bytes). With
// unique 0 a number is chosen and the file created, so the name is the
// caller's; otherwise nothing is created. Answers the number, 0 on failure.
// Every drive letter leads to the same temporary folder (windows_dir.h).
int GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR out);

namespace tarn {

// The descriptor under a file handle, -1 for a memory file or a bad handle.
int NativeFd(HFILE h);
// A read-only handle over bytes that outlive it (resources). Positions are
// relative to the first byte.
HFILE OpenMemoryFile(const void* data, size_t size);

// An open file's modification time as a DOS date and time, local time
// (date: (year - 1980) << 9 | month << 5 | day; time: hour << 11 |
// minute << 5 | second / 2), as the DOS file-date service gave it; and
// setting it. False for a memory file or an error; dates before 1980
// read as 0.
bool GetFileDosDateTime(HFILE h, WORD& date, WORD& time);
bool SetFileDosDateTime(HFILE h, WORD date, WORD time);

}  // namespace tarn
