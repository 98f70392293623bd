// Placing implode's and explode's state in the caller's work buffer.
#pragma once

#include "platform/dcl/dcl.h"

#include <memory>
#include <new>

namespace dcl {

// The state object at the first suitably aligned byte of the work buffer;
// null when there is no buffer.
template <class State>
State* PlaceState(char* work_buf) {
  static_assert(sizeof(State) + alignof(State) - 1 <= DCL_WORK_BUFFER_SIZE,
                "state must fit in the work buffer");
  if (work_buf == nullptr) return nullptr;
  void* p = work_buf;
  size_t space = DCL_WORK_BUFFER_SIZE;
  if (std::align(alignof(State), sizeof(State), p, space) == nullptr) return nullptr;
  return new (p) State;
}

}  // namespace dcl
