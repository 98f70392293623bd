// Rooting, titling and closing outline views, and the rectangles of views
// and list controls.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

void OedSetViewRoot(HWND view, HITEM item, HITEM select);
void OedRetitleViews(HITEM item);
void OedMdiDestroyAllChildren(HWND except, WORD kindMask);
void EdcSaveChildRect(HWND view);
void OedGetChildRect(HWND window, BOOL dropped, RECT* rect);
