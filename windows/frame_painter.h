// Painting of frames (windowless or windows), picture borders and lines in
// their object styles.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// Object style long: low word thickness (bits 0-3) and flags, high word the
// shadowed and etched border styles.
#define FRM_OS_THICKNESS 0x000F
#define FRM_OS_ROUND 0x0010
#define FRM_OS_TILED 0x0040
#define FRM_OS_CLICK_FOCUS 0x0080
#define FRM_OS_FOCUS_MARK 0x0100
#define FRM_OS_SOLID 0x0200
#define FRM_OS_DROP_SHADOW 0x0400
#define FRM_OS_BORDER_BITS 0x9600
#define FRM_OS_ETCHED 1
#define FRM_OS_RAISED 2

// The border width in pixels: 0 without a border style.
int FrmObjectBorderWidth(DWORD objectStyle);

// Paints a frame's border ring and fills its inside with the brush (0: the
// window colour aligned to the parent), or has the picture content (0 for
// none) paint itself inside the ring.
void FrmPaintFrame(WORD content, HWND window, HRGN region, HBRUSH brush, DWORD objectStyle, const RECT* rect, HWND parent, HDC dc);
void FrmDrawBorder3D(HDC dc, HRGN clip, HRGN ring, HBRUSH background, HBRUSH frame, BOOL inset, BOOL round, int w,
                     int h);
void FrmDrawEtchedBorder(HDC dc, HRGN ring, HBRUSH frame, HBRUSH background, BOOL round);
// A line between two points in the context's text colour.
void FrmDrawLine(HDC dc, int x1, int y1, int x2, int y2, DWORD objectStyle);
