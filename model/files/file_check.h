// The check sums of a binary application file: a CRC-32 of the file header
// and the header block, and one of the segment images, kept in bytes of the
// header block that older files leave zero (bytes 382-397), so
// that any damage to a file written since is found when it is opened.
// Files without the mark (older ones, executables' images) are read as
// before, by their structure alone.
#pragma once

#include "platform/kernel/wintypes.h"

namespace appfile {

// Header block bytes: the mark, the CRC of the file header and header
// block (with these 12 bytes taken as zeros), the CRC of the segment
// images in descriptor order.
constexpr int kCheckMark = 382;
constexpr int kCheckHeaderCrc = 386;
constexpr int kCheckImagesCrc = 390;
constexpr int kCheckBytes = 12;
constexpr char kCheckMarkText[4] = {'T', 'Q', 'C', '1'};

// The CRC register after the 16-byte file header and the header block,
// the check bytes taken as zeros.
DWORD FileCheckHeader(const BYTE* fileHeader, const BYTE* block, WORD size);
// Runs a segment's image through the register: the bytes as the writer
// took them, as the reader restores them before the loader renews the
// run-time words.
DWORD FileCheckImage(DWORD crc, const BYTE* image, DWORD size);
BOOL FileCheckMarked(const BYTE* block, WORD size);
void FileCheckClear(BYTE* block, WORD size);

}  // namespace appfile
