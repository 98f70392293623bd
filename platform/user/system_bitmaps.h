// The system's own bitmaps that LoadBitmap gives with a null instance:
// the check mark and the old-style scroll arrows. Each call makes a new
// monochrome bitmap (black marks on white), freed with DeleteObject.
#pragma once

#include "platform/gdi/gdi.h"

#define OBM_OLD_LFARROW 32762
#define OBM_OLD_RGARROW 32763
#define OBM_OLD_DNARROW 32764
#define OBM_OLD_UPARROW 32765
#define OBM_CHECK 32760

namespace tarn::user {

// The bitmap of an OBM_ number; 0 for one the system does not have.
HBITMAP load_system_bitmap(WORD id);

}  // namespace tarn::user
