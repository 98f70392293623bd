// Writers and readers of stored segment images by compression kind:
// 0 plain, 1 the run-length code, 2 imploded (binary, dictionary 1024).
#pragma once

#include "platform/kernel/wintypes.h"

// The CompressSegments setting: 0 plain, 1 run-length, other values
// imploded. Default 1.
int AppFileCompression();
void AppFileSetCompression(int value);

// Each writes `size` bytes of the segment at the file's position, sets the
// kind used and the bytes written, and answers the segment bytes consumed
// (size on success, 0 on a failed write).
DWORD SegWriteByKind(HFILE f, const BYTE* seg, DWORD size, int* kind, DWORD* written);
DWORD SegWriteRle(HFILE f, const BYTE* seg, DWORD size, int* kind, DWORD* written);
DWORD SegWriteImploded(HFILE f, const BYTE* seg, DWORD size, int* kind, DWORD* written);

// Restore a segment image of `size` bytes from the file's position; size
// when the whole segment was restored, else 0.
DWORD SegReadRle(HFILE f, BYTE* dst, DWORD size);
DWORD SegReadExploded(HFILE f, BYTE* dst, DWORD size);

// Gives the segment loader its readers of kinds 1 and 2. The open
// operations call it; calling it again does nothing.
void AppFileInstallSegReaders();
