// CRC-32 of the reflected polynomial 0xEDB88320, one byte at a time from a
// 256-entry table. The caller supplies the register's start value and gets
// the register back as it stands: nothing is complemented at either end.
// Every user starts from kCrc32Preset, so the value kept is the complement
// of the usual CRC-32 check value ("123456789" gives 0x340BC6D9).
#pragma once

#include "platform/kernel/wintypes.h"

#include <cstddef>

constexpr DWORD kCrc32Preset = 0xFFFFFFFF;

// Runs count bytes of data through the register crc and returns it.
DWORD Crc32Update(const void* data, size_t count, DWORD crc);

// The register after data alone, from the preset.
inline DWORD Crc32(const void* data, size_t count) { return Crc32Update(data, count, kCrc32Preset); }
