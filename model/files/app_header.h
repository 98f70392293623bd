// The 16-byte file header of a binary application file and where to find
// it: at the image offset (0 for an application file), or, in execute-only
// mode, behind the loader stub of an executable.
#pragma once

#include "platform/kernel/wintypes.h"

namespace appfile {

constexpr WORD kHeaderBytes = 16;
constexpr WORD kVersion = 422;
constexpr char kMagic[4] = {'M', 'K', 'D', 'R'};
constexpr char kRunOnlyMarker[4] = {'R', 'U', 'N', 'O'};

// Field offsets.
constexpr int fhMagic = 0;
constexpr int fhVersion = 4;
constexpr int fhHeaderBlockSize = 6;
constexpr int fhFlags = 8;
constexpr int fhMarker = 10;

// Flags word.
constexpr WORD ffStringsAttached = 0x0001;
constexpr WORD ffNotEditable = 0x0002;
constexpr WORD ffWindowList = 0x0004;

// Where an image behind a loader stub may begin.
constexpr LONG kStubImageFirst = 5120;
constexpr LONG kStubImageStep = 512;
constexpr int kStubImageTries = 10;

}  // namespace appfile

// Switches of the command line that the open operations obey.
struct AppFileSwitches {
  LONG imageOffset = 0;         // -@: file position of the header
  BOOL executeOnly = FALSE;     // -E
  BOOL runOnlyAllowed = FALSE;  // -Z (and -E)
};
extern AppFileSwitches appFileSwitches;

WORD AppFileHeaderSize();
// Parses 16 header bytes; answers the version word (0 when the magic is
// wrong).
WORD AppFileParseHeader(const BYTE* header, BOOL* magicValid, BOOL* notBinary, BOOL* currentVersion,
                        BOOL* runOnly);
// Reads the header into buf; 1 with the file just behind it, 0 on failure.
BOOL AppFileLocateHeader(HFILE f, BYTE* buf);
// Locates and parses, then seeks back 16 bytes: 0, or -1 when the 16
// bytes could not be read.
int AppFileReadHeader(HFILE f, BOOL* magicValid, BOOL* notBinary, BOOL* currentVersion, BOOL* runOnly);
// The next window-item handle of an executable image's list (pos 0 to
// start); 0 at its end or when the image has none.
DWORD AppFileNextImageItem(HFILE f, LONG* pos);
