// What the pointer over a design object means: a cursor id of the
// designer's cursor table.
#pragma once

#include "platform/user/user.h"

HCURSOR FedCursorOf(WORD id);
// The cursor id for a point in the object's client coordinates; also sets
// the cursor.
WORD FedHitTest(HWND object, WPARAM keys, POINT point);
// The non-client hit code of a point near the edges of a window rectangle.
int FedFrameHitCode(const RECT* rect, int y, int x, int tx, int ty);
// Edge flags (left, top, right, bottom) of a sizing cursor id.
void FedEdgesOf(WORD cursorId, BOOL edges[4]);
// The cursor id after a rectangle was dragged across its opposite edges.
WORD FedFlipCursor(BOOL onTop, BOOL onBottom, BOOL onLeft, BOOL onRight);
