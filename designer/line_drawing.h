// Line objects drawn between their two end points, on the screen and on
// the printer.
#pragma once

#include "platform/gdi/gdi.h"

// Solid lines in the style's border width, etched lines as a dark line with
// a white one beside it; any other style draws nothing. Without keepColour
// the line is in the window-text colour, else in the context's text colour.
void FedDrawLine(HDC dc, POINT end, POINT start, DWORD style, BOOL keepColour);
// A printed line: black, the style's border width in the context's pen units.
void FedDrawFrameLine(HDC dc, POINT end, POINT start, DWORD style);
