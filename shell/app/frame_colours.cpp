/*
 * Remakes the cached brushes and pictures in the new colours first, so that the closing repaint of
 * the frame and its children uses them.
 */
#include "shell/app/frame_colours.h"

#include "shell/app/neighbours.h"
#include "windows/lib_startup.h"

void OedFrameSysColorChange(HWND frame) {
  if (MaiNeighbours().createBrushes) MaiNeighbours().createBrushes();
  if (MaiNeighbours().drawBitmaps) MaiNeighbours().drawBitmaps(FALSE);
  FrmSysColorChange();
  if (frame && IsWindow(frame)) RedrawWindow(frame, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}
