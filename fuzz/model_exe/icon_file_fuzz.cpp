// The icon file parser on any bytes, and the icon area laid out from what
// it accepts into a room of any size: no read outside the file, no write
// outside the room.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/files/exe_icons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  DWORD room = (static_cast<DWORD>(data[0]) << 8 | data[1]) + 1;
  // The file in a buffer of its own size, so that any overread is seen.
  std::vector<BYTE> file(data + 2, data + size);
  std::vector<IconFileImage> images;
  if (!IconFileParse(file.data(), file.size(), &images)) return 0;
  if (images.empty() || images.size() > exeicons::kMaxImages) std::abort();
  std::vector<BYTE> area(room);
  DWORD len = IconAreaBuild(area.data(), room, file.data(), images);
  if (len > room || len % 512 != 0) std::abort();
  return 0;
}
