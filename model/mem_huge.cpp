/*
 * Copies, reads, writes and checksums buffers in pieces that stay within one 64K tile of the
 * address space. Each loop gets the next piece length from Chunk, processes it and advances its
 * pointers until the count is used up.
 */
#include <cstdint>
#include <cstring>

#include "model/memory.h"

namespace {

constexpr DWORD kChunk = 32768;
constexpr DWORD kTile = 65536;

DWORD TileOffset(const void* p) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(p) & (kTile - 1)); }

// With two pointers the length is cut twice, so the piece crosses a tile boundary in neither
// buffer.
DWORD Chunk(DWORD remaining, const void* a, const void* b = nullptr) {
  DWORD n = MemHugeChunk(remaining, TileOffset(a));
  if (b) n = MemHugeChunk(n, TileOffset(b));
  return n;
}

// Table for the bit-reflected CRC-32: each entry is the remainder of one byte value after eight
// shifts.
struct CrcTable {
  DWORD t[256];
  CrcTable() {
    for (DWORD i = 0; i < 256; ++i) {
      DWORD c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
  }
};

}  // namespace

// With 100000 bytes remaining at offset 50000, the 32768 limit is cut to 65536 - 50000 = 15536;
// the next piece starts at offset 0 and gets the full 32768.
DWORD MemHugeChunk(DWORD remaining, DWORD offset) {
  DWORD n = remaining < kChunk ? remaining : kChunk;
  offset &= kTile - 1;
  if (offset && n > kTile - offset) n = kTile - offset;
  return n;
}

void MemHugeCopy(LPVOID dst, LPCVOID src, DWORD count) {
  auto* d = static_cast<BYTE*>(dst);
  auto* s = static_cast<const BYTE*>(src);
  while (count) {
    DWORD n = Chunk(count, d, s);
    std::memmove(d, s, n);
    d += n;
    s += n;
    count -= n;
  }
}

LONG MemHugeRead(HFILE f, LPVOID buffer, DWORD count) {
  auto* p = static_cast<BYTE*>(buffer);
  LONG total = 0;
  while (count) {
    DWORD n = Chunk(count, p);
    UINT got = _lread(f, p, static_cast<UINT>(n));
    // An error after some data was read reports the bytes so far; -1 means that the first piece
    // failed.
    if (got == static_cast<UINT>(HFILE_ERROR)) return total ? total : -1;
    total += got;
    if (got < n) break;
    p += n;
    count -= n;
  }
  return total;
}

LONG MemHugeWrite(HFILE f, LPCVOID buffer, DWORD count) {
  auto* p = static_cast<const BYTE*>(buffer);
  LONG total = 0;
  while (count) {
    DWORD n = Chunk(count, p);
    UINT put = _lwrite(f, p, static_cast<UINT>(n));
    if (put == static_cast<UINT>(HFILE_ERROR)) return total ? total : -1;
    total += put;
    if (put < n) break;
    p += n;
    count -= n;
  }
  return total;
}

// The value is neither preset nor inverted here, so one buffer's result can be passed in as crc to
// continue over the next.
DWORD MemHugeCrc32(LPCVOID buffer, DWORD count, DWORD crc) {
  static const CrcTable table;
  auto* p = static_cast<const BYTE*>(buffer);
  while (count) {
    DWORD n = Chunk(count, p);
    for (DWORD i = 0; i < n; ++i) crc = table.t[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    p += n;
    count -= n;
  }
  return crc;
}
