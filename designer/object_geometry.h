// An object's rectangle as the designer moves it: lines by their end
// points, frames and pictures by their own rectangle, others by the
// window rectangle; all in the parent's client coordinates.
#pragma once

#include "platform/user/user.h"

void FedGetObjectRect(HWND object, RECT* rect);
void FedMoveItem(HWND object, int left, int top, int width, int height, BOOL redraw);
