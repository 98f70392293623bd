// Run-time side of the open outlines: where each header block and each
// resident segment lies in memory. The header and the segment images hold
// only 16-bit handles; native addresses live here.
#pragma once

#include "model/heap_layout.h"
#include "model/outline_current.h"
#include "model/outline_header.h"

namespace outl {

void SetCurrent(Outline* o);
// The outline of a table index when the entry is in use, else null.
Outline* ByIndex(WORD index);

inline int Slot(WORD desc) { return (desc - ohdr::FirstDescriptor) / heap::kDescriptorBytes; }

// The descriptor at a header offset of the current outline, or null when
// the offset names no descriptor of the table.
BYTE* Descriptor(WORD desc);
inline BYTE* Descriptor(Outline* o, WORD desc) {
  if (!o || desc < ohdr::FirstDescriptor || (desc - ohdr::FirstDescriptor) % heap::kDescriptorBytes) return nullptr;
  if (desc + heap::kDescriptorBytes > tarn::get16(o->header + ohdr::DescriptorEnd)) return nullptr;
  return o->header + desc;
}

// Resident base of a descriptor's segment (null when not locked).
inline BYTE* LockedBase(Outline* o, WORD desc) {
  if (!o) return nullptr;
  size_t slot = static_cast<size_t>(Slot(desc));
  return slot < o->segBase.size() ? o->segBase[slot] : nullptr;
}
void SetLockedBase(Outline* o, WORD desc, BYTE* base);

}  // namespace outl
