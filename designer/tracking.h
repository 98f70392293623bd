// The four tracked gestures: placing a new object with the current tool,
// the rubber band of the object selector, moving (or duplicating) the
// selection and sizing one object from a handle. Tracking draws XOR
// outlines only; objects change once, at the release, and every change is
// reported to the host. One gesture runs at a time.
#pragma once

#include "platform/user/user.h"

BOOL FedMovingActive();
BOOL FedSizingActive();
// Points in the client coordinates of the window that got the message.
void FedStartMove(HWND object, POINT point, BOOL duplicate);
void FedTrackMove(HWND object, POINT point);
void FedEndMove(HWND object, POINT point);
void FedStartPlacing(HWND window, POINT point, WPARAM keys);
void FedStartSizing(HWND object, WORD cursorId, POINT point);
void FedTrackSizing(HWND window, POINT point);
void FedEndSizing(HWND window, POINT point);
// Selects the objects that the rectangle (window client coordinates) meets.
void FedSelectInRect(HWND window, const RECT* band, BOOL shift);
// Drops a gesture whose windows went away.
void FedCancelTracking();
