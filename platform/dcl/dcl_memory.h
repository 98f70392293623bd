// Whole-buffer forms of implode and explode for callers that hold all the
// data in memory. They make their own work buffer.
#pragma once

#include "platform/dcl/dcl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Implodes n bytes of src (binary mode, the given dictionary size) into at
// most room bytes of dst. *produced gets the bytes written. Output that does
// not fit gives CMP_ABORT.
UINT DclImplodeMemory(const void* src, size_t n, void* dst, size_t room, UINT dict_size,
                      size_t* produced);

// Explodes the stream in the n bytes of src into at most room bytes of dst.
// *produced gets the bytes written. Output that does not fit gives CMP_ABORT.
UINT DclExplodeMemory(const void* src, size_t n, void* dst, size_t room, size_t* produced);

// The same with a growing vector; explode stops with CMP_ABORT beyond limit
// bytes of output, so a hostile stream cannot make it grow without bound.
UINT DclImplodeVector(const void* src, size_t n, UINT dict_size, std::vector<uint8_t>* out);
UINT DclExplodeVector(const void* src, size_t n, size_t limit, std::vector<uint8_t>* out);
