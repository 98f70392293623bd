// Explode on any bytes: it must end with a result code, never write past the
// room its writer gives, and never run longer than its input allows. The
// first byte picks the read size so refills land at every bit position.
#include "platform/dcl/dcl.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kRoom = 1 << 20;

struct Io {
  const uint8_t* in;
  size_t left;
  size_t chunk;
  size_t produced;
  uint8_t* out;
};

UINT Read(char* buf, UINT* size, void* param) {
  auto& io = *static_cast<Io*>(param);
  size_t n = *size < io.left ? *size : io.left;
  if (n > io.chunk) n = io.chunk;
  std::memcpy(buf, io.in, n);
  io.in += n;
  io.left -= n;
  return static_cast<UINT>(n);
}

UINT Write(char* buf, UINT* size, void* param) {
  auto& io = *static_cast<Io*>(param);
  size_t n = *size;
  if (n > kRoom - io.produced) n = kRoom - io.produced;
  std::memcpy(io.out + io.produced, buf, n);
  io.produced += n;
  return static_cast<UINT>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static std::unique_ptr<uint8_t[]> out(new uint8_t[kRoom]);
  static std::unique_ptr<char[]> work(new char[DCL_WORK_BUFFER_SIZE]);
  Io io{data + 1, size - 1, size_t{data[0]} * 16 + 1, 0, out.get()};
  UINT rc = explode(Read, Write, work.get(), &io);
  if (rc > CMP_ABORT || io.produced > kRoom) std::abort();
  return 0;
}
