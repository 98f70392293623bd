/*
 * Computes the check sums of a file's header and segment images, and tests or clears the mark in a
 * header block. No state is kept between calls: the caller chains the images by passing each
 * result into the next call.
 */
#include "model/files/file_check.h"

#include <algorithm>
#include <cstring>

#include "model/files/app_header.h"
#include "platform/dcl/crc32.h"

namespace appfile {

namespace {

// Runs bytes [from, to) of data through the register with the bytes of
// [zeroFrom, zeroTo) taken as zeros.
DWORD UpdateMasked(DWORD crc, const BYTE* data, DWORD size, DWORD zeroFrom, DWORD zeroTo) {
  static const BYTE zeros[16] = {};
  // Both bounds are clipped to size. With 382 and 394, a 400-byte block gives 382 data bytes, 12
  // zeros and 6 data bytes; a 300-byte block is summed whole.
  DWORD a = std::min(zeroFrom, size), b = std::min(zeroTo, size);
  crc = Crc32Update(data, a, crc);
  for (DWORD at = a; at < b;) {
    DWORD n = std::min<DWORD>(b - at, sizeof zeros);
    crc = Crc32Update(zeros, n, crc);
    at += n;
  }
  return Crc32Update(data + b, size - b, crc);
}

}  // namespace

DWORD FileCheckHeader(const BYTE* fileHeader, const BYTE* block, WORD size) {
  DWORD crc = Crc32(fileHeader, kHeaderBytes);
  return UpdateMasked(crc, block, size, kCheckMark, kCheckMark + kCheckBytes);
}

DWORD FileCheckImage(DWORD crc, const BYTE* image, DWORD size) { return Crc32Update(image, size, crc); }

BOOL FileCheckMarked(const BYTE* block, WORD size) {
  return size >= kCheckMark + kCheckBytes && std::memcmp(block + kCheckMark, kCheckMarkText, 4) == 0;
}

void FileCheckClear(BYTE* block, WORD size) {
  if (size >= kCheckMark + kCheckBytes) std::memset(block + kCheckMark, 0, kCheckBytes);
}

}  // namespace appfile
