// Pointer images for the screen's back end: the system cursors drawn from
// small pictures, and a program's own cursors from their masks.
#include "platform/display/display.h"
#include "platform/gdi/screen_dc.h"
#include "platform/user/user_internal.h"

#include <cstring>

namespace tarn::user {

// Builds the pointer's image and gives it to the screen. show_pointer picks the source: a system
// cursor, recognised by system_cursor_id, is drawn by from_picture out of kPictures, and another
// handle goes to from_masks, which combines the AND and XOR images of a program's cursor. The
// first picture is the fallback for both. Images are rows of 32-bit pixels with alpha in the top
// byte, 0 being clear.
WORD system_cursor_id(HCURSOR c);

namespace {

// Pictures: 'X' black, '.' white, anything else clear; hot spot marked by
// its coordinates in the table.
struct Picture {
  WORD id;
  int hot_x, hot_y;
  // A null pointer ends the rows; a picture of 20 rows would need none, as from_picture also stops
  // at 20.
  const char* rows[20];
};

const Picture kPictures[] = {
    {32512, 0, 0, {"X", "XX", "X.X", "X..X", "X...X", "X....X", "X.....X", "X......X", "X.......X", "X........X",
                   "X.....XXXX", "X..X..X", "X.X X..X", "XX  X..X", "X    X..X", "     X..X", "      X..X",
                   "      X..X", "       XX", nullptr}},
    {32513, 4, 8, {"XXX XXX", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X",
                   "   X", "   X", "   X", "XXX XXX", nullptr}},
    {32514, 7, 9, {"XXXXXXXXXXXXXXX", "X.............X", " X...........X", "  X.........X", "   X.XXXXX.X",
                   "    X.XXX.X", "     X.X.X", "      X.X", "      X.X", "     X...X", "    X..X..X",
                   "   X...X...X", "  X..XXXXX..X", " X.XXXXXXXXX.X", "X.............X", "XXXXXXXXXXXXXXX",
                   nullptr}},
    {32515, 7, 7, {"       X", "       X", "       X", "       X", "       X", "       X", "", "XXXXXX   XXXXXX",
                   "", "       X", "       X", "       X", "       X", "       X", "       X", nullptr}},
    {32644, 8, 4, {"   X       X", "  XX       XX", " X.XXXXXXXXX.X", "X.............X", " X.XXXXXXXXX.X",
                   "  XX       XX", "   X       X", nullptr}},
    {32645, 4, 8, {"    X", "   X.X", "  X...X", " X.....X", "XXXX.XXXX", "   X.X", "   X.X", "   X.X", "   X.X",
                   "   X.X", "XXXX.XXXX", " X.....X", "  X...X", "   X.X", "    X", nullptr}},
    {32642, 6, 6, {"XXXXXX", "X....X", "X...X", "X..X.X", "X.X X.X", "XX   X.X", "      X.X", "       X.X XX",
                   "        X.X.X", "         X..X", "        X...X", "       X....X", "       XXXXXX", nullptr}},
    {32643, 6, 6, {"       XXXXXX", "       X....X", "        X...X", "       X.X..X", "      X.X X.X",
                   "     X.X   XX", "    X.X", "XX X.X", "X.X.X", "X..X", "X...X", "X....X", "XXXXXX", nullptr}},
};

display::PointerImage from_picture(const Picture& p) {
  display::PointerImage img;
  img.width = img.height = 32;
  img.hot_x = p.hot_x;
  img.hot_y = p.hot_y;
  img.argb.assign(32 * 32, 0);
  for (int y = 0; y < 20 && p.rows[y]; ++y) {
    const char* r = p.rows[y];
    // Rows may be shorter than 32, and what they leave out stays clear from the assign above. Row
    // 1 of the first picture, XX, sets pixels 32 and 33.
    for (int x = 0; r[x] && x < 32; ++x) {
      if (r[x] == 'X') img.argb[y * 32 + x] = 0xFF000000u;
      else if (r[x] == '.') img.argb[y * 32 + x] = 0xFFFFFFFFu;
    }
  }
  return img;
}

bool from_masks(HCURSOR c, display::PointerImage& img) {
  gdi::IconImage ii;
  // Fails before touching img when either mask is lacking, and show_pointer then falls back to a
  // picture.
  if (!gdi::get_icon_image(c, ii) || !ii.and_mask || !ii.xor_image) return false;
  img.width = ii.width;
  img.height = ii.height;
  img.hot_x = ii.hotspot.x;
  img.hot_y = ii.hotspot.y;
  img.argb.assign(static_cast<size_t>(ii.width) * ii.height, 0);
  for (int y = 0; y < ii.height; ++y)
    for (int x = 0; x < ii.width; ++x) {
      // A set AND pixel keeps the screen and a zero one takes the XOR colour, with the top byte
      // masked off before the test: AND 0 with XOR 0xFF0000 is stored as 0xFFFF0000.
      bool clear = (ii.and_mask->at(x, y) & 0xFFFFFF) != 0;
      uint32_t xo = ii.xor_image->at(x, y) & 0xFFFFFF;
      if (clear && !xo) continue;  // transparent
      // Screen-inverting pixels show black, as on most pointers.
      img.argb[static_cast<size_t>(y) * ii.width + x] = clear ? 0xFF000000u : (0xFF000000u | xo);
    }
  return true;
}

}  // namespace

void show_pointer(HCURSOR c, bool visible) {
  if (!display::screen_is_open()) return;
  display::PointerImage img;
  // For a hidden pointer or a null cursor the image goes out as constructed, with nothing drawn in
  // it.
  if (visible && c) {
    WORD id = system_cursor_id(c);
    bool found = false;
    for (const Picture& p : kPictures)
      if (p.id == id) {
        img = from_picture(p);
        found = true;
      }
    // A system cursor without a picture, such as 32516, takes the first one, so that entry has to
    // stay the arrow.
    if (!found && id) img = from_picture(kPictures[0]);
    else if (!found && !from_masks(c, img)) img = from_picture(kPictures[0]);
  }
  display::screen().set_pointer(img);
}

}  // namespace tarn::user
