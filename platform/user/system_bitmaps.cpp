/*
 * Makes the system's monochrome bitmaps from pictures drawn as text. A number selects the check
 * mark or one of four arrows; the arrows share one stored picture, which Arrow turns before
 * FromPicture packs it into bits. Unknown numbers give 0.
 */
#include "platform/user/system_bitmaps.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Rows of '#' (black) and '.' (white), made into a 1-bit bitmap whose rows
// are padded to 16 bits.
HBITMAP FromPicture(const std::vector<const char*>& rows) {
  // The first row sets the width, so there must be at least one row and the others must be as
  // long.
  int w = static_cast<int>(std::strlen(rows[0])), h = static_cast<int>(rows.size());
  int stride = (w + 15) / 16 * 2;
  // Starts all white, a set bit; each # clears its bit. Column 10 is in byte 1 under mask 0x20.
  std::vector<BYTE> bits(static_cast<size_t>(stride * h), 0xFF);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rows[static_cast<size_t>(y)][x] == '#') bits[static_cast<size_t>(y * stride + x / 8)] &= ~(0x80 >> (x % 8));
  return CreateBitmap(w, h, 1, 1, bits.data());
}

// The old arrows: a solid head in a 16 x 16 square, its point up.
const std::vector<const char*> kUpArrow = {
    "................", "................", "................", "................", ".......##.......",
    "......####......", ".....######.....", "....########....", "...##########...", "..############..",
    ".##############.", "################", "................", "................", "................",
    "................",
};

const std::vector<const char*> kCheck = {
    "..............", "............##", "...........###", "..........###.", ".........###..",
    "##......###...", "###....###....", ".###..###.....", "..######......", "...####.......",
    "....##........", "..............", "..............", "..............",
};

// The up arrow turned: 0 up, 1 right, 2 down, 3 left.
HBITMAP Arrow(int turn) {
  std::vector<std::string> rows(16, std::string(16, '.'));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Finds the source pixel for each target pixel. For turn 1 the tip at column 7, row 4 lands
      // at column 11, row 7, so the arrow points right.
      int sx = x, sy = y;
      switch (turn) {
        case 1: sx = y, sy = 15 - x; break;
        case 2: sx = 15 - x, sy = 15 - y; break;
        case 3: sx = 15 - y, sy = x; break;
        default: break;
      }
      rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = kUpArrow[static_cast<size_t>(sy)][sx];
    }
  // These pointers refer to the strings in rows, which must stay unchanged until FromPicture
  // returns.
  std::vector<const char*> picture;
  for (const std::string& r : rows) picture.push_back(r.c_str());
  return FromPicture(picture);
}

}  // namespace

namespace tarn::user {

HBITMAP load_system_bitmap(WORD id) {
  switch (id) {
    case OBM_CHECK: return FromPicture(kCheck);
    case OBM_OLD_UPARROW: return Arrow(0);
    case OBM_OLD_RGARROW: return Arrow(1);
    case OBM_OLD_DNARROW: return Arrow(2);
    case OBM_OLD_LFARROW: return Arrow(3);
    default: return 0;
  }
}

}  // namespace tarn::user
