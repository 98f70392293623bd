// Printing of frame, picture and line windows into a printer rectangle:
// the outline in the border's width of printer pens, the picture content,
// a line of its width between its scaled end points.
#pragma once

#include "windows/frame_windows.h"

void FrmPrintObjectWindow(HWND window, const FrmPrintRecord* print);
// Width of the pen selected into the context, at least 1.
int FrmSelectedPenWidth(HDC dc);
