#include "model/edit_state.h"

#include <new>

// A C++ record with aligned fields; far blocks are only 2-aligned, so the
// record does not come from the far allocator.
EditStateRecord* EditState = nullptr;

BOOL EditStateCreate() {
  if (!EditState) EditState = new (std::nothrow) EditStateRecord{};
  return EditState != nullptr;
}

void EditStateFree() {
  delete EditState;
  EditState = nullptr;
}
