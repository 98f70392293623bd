/*
 * Finds, reads and parses the 16-byte header. AppFileLocateHeader leaves the file just behind it,
 * and the other readers build on that position: AppFileReadHeader steps back, while
 * AppFileNextImageItem goes on past the header block to a list of 32-bit values.
 */
#include "model/files/app_header.h"

#include <cstring>

#include "model/kernel_api.h"
#include "platform/kernel/bytes.h"

using namespace appfile;

AppFileSwitches appFileSwitches;

namespace {

bool ReadAt(HFILE f, LONG pos, BYTE* buf, UINT n) {
  return _llseek(f, pos, FILE_BEGIN) == pos && _lread(f, buf, n) == n;
}

}  // namespace

WORD AppFileHeaderSize() { return kHeaderBytes; }

WORD AppFileParseHeader(const BYTE* h, BOOL* magicValid, BOOL* notBinary, BOOL* currentVersion, BOOL* runOnly) {
  *magicValid = *notBinary = *currentVersion = *runOnly = FALSE;
  if (std::memcmp(h + fhMagic, kMagic, 4) != 0) {
    *notBinary = TRUE;
    return 0;
  }
  *magicValid = TRUE;
  WORD version = tarn::get16(h + fhVersion);
  *currentVersion = version == kVersion;
  *runOnly = std::memcmp(h + fhMarker, kRunOnlyMarker, 4) == 0;
  return version;
}

BOOL AppFileLocateHeader(HFILE f, BYTE* buf) {
  LONG at = appFileSwitches.imageOffset;
  if (!ReadAt(f, at, buf, kHeaderBytes)) return FALSE;
  // The ten positions tried run from 5120 to 9728 in steps of 512. Without a stub, the bytes are
  // accepted unchecked and the magic is left to AppFileParseHeader.
  if (appFileSwitches.executeOnly && at == 0 && buf[0] == 'M' && buf[1] == 'Z') {
    for (int k = 0; k < kStubImageTries; ++k) {
      LONG pos = kStubImageFirst + kStubImageStep * k;
      if (ReadAt(f, pos, buf, kHeaderBytes) && std::memcmp(buf, kMagic, 4) == 0) return TRUE;
    }
    ReadAt(f, at, buf, kHeaderBytes);
    return FALSE;
  }
  return TRUE;
}

int AppFileReadHeader(HFILE f, BOOL* magicValid, BOOL* notBinary, BOOL* currentVersion, BOOL* runOnly) {
  BYTE h[kHeaderBytes];
  if (!AppFileLocateHeader(f, h)) return -1;
  AppFileParseHeader(h, magicValid, notBinary, currentVersion, runOnly);
  _llseek(f, -static_cast<LONG>(kHeaderBytes), FILE_CURRENT);
  return 0;
}

DWORD AppFileNextImageItem(HFILE f, LONG* pos) {
  if (*pos == 0) {
    BYTE h[kHeaderBytes];
    if (_llseek(f, 0, FILE_BEGIN) != 0 || !AppFileLocateHeader(f, h)) return 0;
    if (!(tarn::get16(h + fhFlags) & ffWindowList)) return 0;
    // With the header at 5120 and a block of 600 bytes, the first value lies at 5736 and the
    // position then moves on to 5740.
    LONG after = _llseek(f, 0, FILE_CURRENT);
    if (after < 0) return 0;
    *pos = after + tarn::get16(h + fhHeaderBlockSize);
  }
  BYTE v[4];
  // A failed read at the end of the file also gives 0 and leaves the position unchanged.
  if (!ReadAt(f, *pos, v, 4)) return 0;
  *pos += 4;
  return tarn::get32(v);
}
