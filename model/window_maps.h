// Which item and which outline belong to a program window, read from the
// window layer's property block of the window.
#pragma once

#include "model/item.h"

HITEM ItemOfWindow(HWND hwnd);
BOOL ItemWindowHasItem(HWND hwnd);
// The outline of the window's top-level item window.
WORD OutlOfWindow(HWND hwnd);
// ItemOfWindow, with a hidden item (the class editor's sample instance)
// mapped to the class item it shows.
HITEM ItemOfWindowResolved(HWND hwnd);
// The class editor installs the mapping from its sample instance's items to
// the class items they show.
typedef HITEM (*ItemSampleMapFn)(HITEM sampleItem);
void ItemSetSampleMapper(ItemSampleMapFn fn);

// Frees a global block whose data has a 4-byte header in front: the handle
// in the word 4 bytes before, the word 2 bytes before cleared.
void MemGlobalFreeHeader(LPVOID data);
