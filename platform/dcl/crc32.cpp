/*
 * Updates a CRC register through a table built at compile time; passing the result back in
 * continues the sum over data that comes in pieces.
 */
#include "platform/dcl/crc32.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<DWORD, 256> MakeTable() {
  std::array<DWORD, 256> t{};
  for (DWORD i = 0; i < 256; ++i) {
    DWORD c = i;
    // Eight shifts work out one byte's effect in advance.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

constexpr auto kTable = MakeTable();

}  // namespace

DWORD Crc32Update(const void* data, size_t count, DWORD crc) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < count; ++i) crc = kTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}
