// Hue, saturation and luminance on the 0..240 scale of the colour dialog
// (hue 0..239), and back to RGB.
#pragma once

#include "platform/kernel/wintypes.h"

namespace tarn::commdlg {

struct Hsl {
  int h = 0, s = 0, l = 0;
};

Hsl rgb_to_hsl(COLORREF rgb);
COLORREF hsl_to_rgb(Hsl hsl);

}  // namespace tarn::commdlg
