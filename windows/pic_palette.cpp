/*
 * Builds one shared GDI palette, seven full colours followed by a 256-entry colour cube, and keeps
 * its handle in a file-wide variable. PicDefaultPalette only hands out that handle, so creation
 * has to come first. Creating twice keeps the first palette, and deletion resets the handle to 0
 * so that it can be made again.
 */
#include "windows/pic_palette.h"

#include <vector>

namespace {
HPALETTE defaultPalette = 0;
constexpr unsigned kFullColours = 7;
constexpr unsigned kCube = 256;
}  // namespace

// The index packs three bits of red, three of green and two of blue: 202 is 11 001 010 in binary,
// giving red 64, green 32 and blue 192.
PALETTEENTRY PicColourCubeEntry(unsigned i) {
  return PALETTEENTRY{static_cast<BYTE>((i & 7) * 32), static_cast<BYTE>(((i >> 3) & 7) * 32),
                      static_cast<BYTE>(((i >> 6) & 3) * 64), 0};
}

BOOL PicCreateDefaultPalette() {
  if (defaultPalette) return TRUE;
  static const PALETTEENTRY kFull[kFullColours] = {{255, 255, 255, 0}, {0, 255, 255, 0}, {255, 0, 255, 0},
                                                   {0, 0, 255, 0},     {255, 255, 0, 0}, {0, 255, 0, 0},
                                                   {255, 0, 0, 0}};
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + (kFullColours + kCube) * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(kFullColours + kCube);
  for (unsigned i = 0; i < kFullColours; ++i) lp->palPalEntry[i] = kFull[i];
  for (unsigned i = 0; i < kCube; ++i) lp->palPalEntry[kFullColours + i] = PicColourCubeEntry(i);
  defaultPalette = CreatePalette(lp);
  return defaultPalette != 0;
}

HPALETTE PicDefaultPalette() { return defaultPalette; }

void PicDeleteDefaultPalette() {
  if (defaultPalette) DeleteObject(defaultPalette);
  defaultPalette = 0;
}
