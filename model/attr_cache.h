// The attribute cache of one object: filled from the object's property
// record in one pass before its window is built, it answers the common
// property reads directly while it holds that object. It is keyed by
// outline and item, so an item of another outline with the same handle is
// read from its own outline. A fill copies values: changes made while the
// cache holds the object are seen after the next fill.
#pragma once

#include "model/item.h"

constexpr int kCacheFontNameBytes = 32;
constexpr int kCachePictureBytes = 200;

void ItemPropCacheFill(WORD outline, HITEM item);
void ItemPropCacheClear();
// For a cached property: 1 when the held object's record has data for it,
// else 0; -1 for a property that is not cached.
int ItemPropCacheHas(WORD propType);
// The item itself or 0 by the present bit when the cache holds it, else
// the child search.
HITEM ItemPropCacheFindAttr(WORD outline, HITEM item, WORD propType, BOOL recurse);
HITEM ItemPropCacheFindAttr2(HITEM item, WORD propType);
WORD ItemAttrCacheGetWord(WORD outline, HITEM item, WORD propType);
// DataLength and FontSize: the LIST value, the INT in number.
WORD ItemAttrCacheGetWord2(WORD outline, HITEM item, WORD propType, int* number);
// FontName, Format, InputMask: copies the text (at most size - 1
// characters and a zero) and answers the LIST value.
WORD ItemAttrCacheGetText(WORD outline, HITEM item, WORD propType, LPSTR buffer, WORD size);
BOOL ItemAttrCacheGetCoord(WORD outline, HITEM item, WORD propType, BYTE kind, LPVOID value, WORD size);

// Window rectangles in pixels from the position properties.
struct ItemRect {
  int left, top, width, height;
  BOOL positionDefault;  // the LIST of left or top is not 0
  BOOL sizeDefault;      // the LIST of width or height is not 0
};
BOOL ItemWindowRect(HITEM item, ItemRect* rect, int charHeight, int charWidth);
BOOL OutlItemWindowRectCached(WORD outline, HITEM item, ItemRect* rect, int charHeight, int charWidth);
// The character cell that start-up measured, for the position of top-level
// windows (the system font's 8 x 16 until then).
void ItemSetStartupCharMetrics(int width, int height);
