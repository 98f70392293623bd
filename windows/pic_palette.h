// The layer's default palette, which forms realise as their background
// palette: seven full colours and a 256-colour cube.
#pragma once

#include "platform/gdi/gdi.h"

// Entry i (0-255) of the colour cube: red steps by 32 fastest, green by 32
// next, blue by 64 slowest.
PALETTEENTRY PicColourCubeEntry(unsigned i);
// Made at the layer's start-up; 0 before it or when it cannot be made.
BOOL PicCreateDefaultPalette();
HPALETTE PicDefaultPalette();
void PicDeleteDefaultPalette();
