// The ten grab-handle windows of a design window and the marks of the
// other selected objects.
#pragma once

#include "platform/user/user.h"

#define FED_HANDLE_COUNT 10
// FedShowGrabHandles flags.
#define FED_HANDLES_SHOW 1
#define FED_HANDLES_HIDE 2
#define FED_HANDLES_POSITION 4

BOOL FedAllocHandleSet(HWND window);
void FedFreeHandleSet(HWND window);
HWND FedGetHandleOwner(HWND window);
void FedSetHandleOwner(HWND window, HWND owner);
// The handle window of an index, 0 when it was not made yet.
HWND FedGetHandleWindow(HWND window, int index);
// Options: low word nonzero, the handles follow the object; high word
// nonzero, the moves go into one deferred batch.
void FedShowGrabHandles(HWND window, HWND object, WORD flags, DWORD options);
void FedDrawObjectHandles(HWND object, HDC dc, BOOL erase);
void FedUpdateSelectionMark(HWND object);
// The cursor id of a handle index for the handle owner, after the host's
// width and height permissions.
WORD FedHandleCursorId(HWND owner, int index);
// The rectangle the handles surround (window client coordinates of the
// design window), or a line's two end points; FALSE when the object is gone.
BOOL FedHandleFrame(HWND object, RECT* rect, BOOL* line);

// While cleared, moves do not drag the handles along (set again at the
// end of every gesture).
extern BOOL fedHandlesFollow;
