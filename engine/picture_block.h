// The tools library's picture call record as the field conversions fill it:
// cleared, the kind, the field's country settings in full.
#pragma once

#include "engine/formats.h"
#include "engine/tools_library.h"
#include "platform/numlib/picture.h"

inline PICBLOCK FmtPictureBlock(const FieldFormat& f, WORD kind) {
  PICBLOCK pb;
  Tools().picClear(&pb);
  pb.kind = kind;
  pb.useDefaults = 1;
  pb.country = f.country;
  pb.decimals = PIC_ALL_DECIMALS;
  return pb;
}
