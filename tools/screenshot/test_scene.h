// A scene that shows every kind of drawing: shapes, pens, brushes, raster
// operations, bitmaps, an icon and text in each mapped face.
#pragma once

#include "platform/kernel/wintypes.h"

void draw_test_scene(HDC hdc, int width, int height);
