/*
 * Runs the callback-driven implode and explode over memory. Each public function sets up an Io
 * with a source and a sink, and Run passes its address as the callback parameter, so ReadMemory
 * and WriteMemory find their positions there. The sink is either a fixed buffer or a vector, and
 * one room count limits both.
 */
#include "platform/dcl/dcl_memory.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct Source {
  const uint8_t* data;
  size_t left;
};

struct Sink {
  uint8_t* data;      // fixed buffer, or null for the vector
  size_t room;        // bytes still accepted
  size_t produced;
  std::vector<uint8_t>* vec;
};

struct Io {
  Source in;
  Sink out;
};

UINT ReadMemory(char* buf, UINT* size, void* param) {
  Source& in = static_cast<Io*>(param)->in;
  size_t n = std::min<size_t>(*size, in.left);
  if (n == 0) return 0;  // the source may be null when empty
  std::memcpy(buf, in.data, n);
  in.data += n;
  in.left -= n;
  return static_cast<UINT>(n);
}

UINT WriteMemory(char* buf, UINT* size, void* param) {
  Sink& out = static_cast<Io*>(param)->out;
  size_t n = std::min<size_t>(*size, out.room);
  // Taking fewer bytes than offered is what stops the operation: with room for 10 and 16 offered,
  // 10 are stored and the result is CMP_ABORT.
  if (n == 0) return 0;
  if (out.vec != nullptr) out.vec->insert(out.vec->end(), buf, buf + n);
  else std::memcpy(out.data + out.produced, buf, n);
  out.room -= n;
  out.produced += n;
  return static_cast<UINT>(n);
}

UINT Run(bool compress, Io& io, UINT dict_size, size_t* produced) {
  auto work = std::make_unique<char[]>(DCL_WORK_BUFFER_SIZE);
  UINT type = CMP_BINARY;
  UINT rc = compress ? implode(ReadMemory, WriteMemory, work.get(), &io, &type, &dict_size)
                     : explode(ReadMemory, WriteMemory, work.get(), &io);
  // Set on failure too, so it then counts the partial output.
  if (produced != nullptr) *produced = io.out.produced;
  return rc;
}

}  // namespace

UINT DclImplodeMemory(const void* src, size_t n, void* dst, size_t room, UINT dict_size,
                      size_t* produced) {
  Io io{{static_cast<const uint8_t*>(src), n}, {static_cast<uint8_t*>(dst), room, 0, nullptr}};
  return Run(true, io, dict_size, produced);
}

UINT DclExplodeMemory(const void* src, size_t n, void* dst, size_t room, size_t* produced) {
  Io io{{static_cast<const uint8_t*>(src), n}, {static_cast<uint8_t*>(dst), room, 0, nullptr}};
  return Run(false, io, 0, produced);
}

UINT DclImplodeVector(const void* src, size_t n, UINT dict_size, std::vector<uint8_t>* out) {
  out->clear();
  // SIZE_MAX leaves the vector's growth without a practical limit.
  Io io{{static_cast<const uint8_t*>(src), n}, {nullptr, SIZE_MAX, 0, out}};
  return Run(true, io, dict_size, nullptr);
}

UINT DclExplodeVector(const void* src, size_t n, size_t limit, std::vector<uint8_t>* out) {
  out->clear();
  // After an error the vector still holds what was written before it.
  Io io{{static_cast<const uint8_t*>(src), n}, {nullptr, limit, 0, out}};
  return Run(false, io, 0, nullptr);
}
