// Frames, pictures and lines that are real windows: transparent to the
// mouse, painted by their parent, answering the object messages that the
// form's painting, the designer and printing send.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// Object messages.
#define FRM_SETSTYLE 1025
#define FRM_GETSTYLE 1026
#define FRM_HITTEST 1027
#define FRM_PAINTINTO 1028
#define FRM_GETREGION 1029
#define FRM_DRAWMARKS 1030
#define FRM_GETCURSOR 1031
#define FRM_SETENDS 1032  // lines
#define FRM_GETENDS 1033  // lines
#define FRM_SETOBJRECT 1036
#define FRM_GETOBJRECT 1037
#define FRM_GETCLICK 1040
#define FRM_PRINT 1043
#define FRM_INVALBORDER 1081

#define FRM_MOVE_CURSOR 11008

// lParam of FRM_PAINTINTO.
struct FrmPaintRecord {
  HDC dc;
  HRGN clip;
  int left, top, right, bottom;
  BOOL marks;
};

// lParam of FRM_PRINT, in printer pixels; region 0 prints without clipping.
struct FrmPrintRecord {
  HDC dc;
  HRGN region;
  int left, top, right, bottom;
};

LRESULT FrmRealFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT FrmRealLineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Whether a frame, picture or line shows its selection marks: selected and
// visible in design mode.
BOOL FrmNeedsObjectMarks(HWND window);
// A line's end points in its window's coordinates, and the half size of
// the squares around them.
void FrmLineEnds(HWND line, POINT* a, POINT* b);
int FrmLineHalfMark(HWND line);
// Room for the selection marks around a design-mode frame or picture.
int FrmDesignMargin(HWND window);
DWORD FrmLastPictureClick();
