// The run-length decoder on any bytes, with any room, and the segment
// reader over a file of those bytes: no write beyond the room, no read
// beyond the input. And every input codes and decodes back to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/files/rle.h"
#include "model/files/seg_io.h"
#include "model/kernel_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  DWORD room = (static_cast<DWORD>(data[0]) << 8 | data[1]) + 1;
  const BYTE* src = data + 2;
  DWORD avail = static_cast<DWORD>(size - 2);
  std::vector<BYTE> out(room + 16, 0xA5);
  DWORD used = 0, made = 0;
  RleDecode(out.data(), room, src, avail, &used, &made);
  if (used > avail || made > room) std::abort();
  for (DWORD i = room; i < out.size(); ++i)
    if (out[i] != 0xA5) std::abort();

  HFILE f = tarn::OpenMemoryFile(src, avail);
  std::vector<BYTE> seg(room);
  DWORD got = SegReadRle(f, seg.data(), room);
  _lclose(f);
  if (got != 0 && got != room) std::abort();

  DWORD n = avail < kRleChunk ? avail : kRleChunk;
  std::vector<BYTE> code(n + n / 15 + 2), back(n);
  DWORD coded = RleEncode(src, code.data(), n);
  if (coded > n + n / 15 + 1) std::abort();
  RleDecode(back.data(), n, code.data(), coded, &used, &made);
  if (used != coded || made != n || std::memcmp(back.data(), src, n) != 0) std::abort();
  return 0;
}
