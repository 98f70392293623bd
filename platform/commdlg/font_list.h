// The faces the font dialog offers: what the screen's and the printer's
// font enumeration give, kept by the caller's flags.
#pragma once

#include "platform/commdlg/commdlg.h"

#include <string>
#include <vector>

namespace tarn::commdlg {

struct FontFace {
  std::string name;
  UINT type = 0;            // RASTER_ or TRUETYPE_FONTTYPE, SCREEN_ and PRINTER_FONTTYPE
  BYTE charset = 0;
  BYTE pitch_family = 0;
  bool fixed = false;
  bool raster = false;
  std::vector<int> points;  // a raster face's sizes on the device
  std::vector<std::string> styles;
  bool native_bold = false;  // a raster face drawn bold at every weight
};

// Screen faces when the flags ask for them (the display's DC), printer
// faces from `printer` (none without it); merged by name and sorted.
std::vector<FontFace> list_faces(DWORD flags, HDC printer);

// The point sizes a scalable face offers.
const std::vector<int>& scalable_points();

}  // namespace tarn::commdlg
