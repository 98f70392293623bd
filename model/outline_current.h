// The open outline that item handles resolve in: apart from the rest of
// the outline state, so that the item access every layer inlines pulls in
// no layouts.
#pragma once

#include <vector>

#include "platform/kernel/wintypes.h"

namespace outl {

struct Outline {
  WORD index = 0;            // byte offset of the table entry
  HGLOBAL hHeader = 0;
  BYTE* header = nullptr;    // locked header block
  std::vector<BYTE*> segBase;  // by descriptor slot; null = not locked
  // Every descriptor below this one is in use (0: none known), so the
  // search for a free one starts here. Whatever frees a descriptor or
  // replaces the header lowers it.
  WORD inUseBelow = 0;
};

inline void NoteDescriptorFree(Outline* o, WORD descriptor) {
  if (o && descriptor < o->inUseBelow) o->inUseBelow = descriptor;
}

// The current outline, or null. Read on every item access, so inline.
extern Outline* current;
inline Outline* Current() { return current; }

}  // namespace outl
