// The fontconfig routines of the face look-up, from the library opened when
// a face's own file is missing or a page is printed: other runs never load
// it.
#pragma once

#include <fontconfig/fontconfig.h>

#include "platform/kernel/late_library.h"

namespace tarn::gdi {

#define TARN_FC_CALLS(X)                                                                             \
  X(Fc, Init) X(Fc, Fini) X(Fc, PatternCreate) X(Fc, PatternDestroy) X(Fc, PatternAddString)          \
  X(Fc, PatternAddInteger) X(Fc, PatternAddBool) X(Fc, PatternGetString) X(Fc, PatternGetInteger)     \
  X(Fc, ConfigSubstitute) X(Fc, DefaultSubstitute) X(Fc, FontMatch)

struct FcCalls {
  TARN_FC_CALLS(TARN_LATE_SLOT)
};

// Opens fontconfig on the first call; null when it is not installed.
const FcCalls* open_fontconfig();

}  // namespace tarn::gdi
