// Implode then explode any bytes: the result must be the input exactly. The
// first byte picks the dictionary size.
#include "platform/dcl/dcl_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const UINT kDicts[] = {1024, 2048, 4096};
  UINT dict = kDicts[data[0] % 3];
  ++data;
  --size;
  std::vector<uint8_t> stream, back;
  if (DclImplodeVector(data, size, dict, &stream) != CMP_NO_ERROR) std::abort();
  if (stream.size() > 2 + (size * 9 + 16 + 7) / 8) std::abort();
  if (DclExplodeVector(stream.data(), stream.size(), size, &back) != CMP_NO_ERROR) std::abort();
  if (back.size() != size || (size && std::memcmp(back.data(), data, size) != 0)) std::abort();
  return 0;
}
