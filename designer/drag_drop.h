// Drag and drop between the application's windows: a drag started by the
// application or automatically from a press held still on an object, the
// nearest container holding the mouse while the drag runs, and the host
// told of each step (start, enter, move, exit, drop, end).
#pragma once

#include "platform/user/user.h"

constexpr UINT FED_DRAG_TIMER = 0xF123;

// Automatic drag detection for an object's window: 1 when it swallowed
// the message (result holds the answer).
BOOL FedDragDetect(LRESULT* result, HWND object, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void FEDDRAGDROPTIMERPROC(HWND window, UINT message, UINT id, DWORD time);
// Starts a drag of the object from the point (its client coordinates); 1
// also when there is no container to take the mouse (then no drag runs).
BOOL FedDragStart(HWND object, POINT point);
BOOL FedDragStop();
// 0 when no drag runs.
BOOL FedDragSetDropAllowed(BOOL allowed);
HWND FedDragGetSource(POINT* point);
HWND FedDragGetTarget(POINT* point);
BOOL FedDragIsSource(HWND window);
BOOL FedDragActive();
// For the window that holds the mouse while a drag runs: TRUE when consumed.
BOOL FedDragTrack(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The drag data long that the application attaches.
void FedDragSetData(LONG data);
LONG FedDragGetData();
// Whether the drag is allowed to drop and whether its end is being announced.
BOOL FedDragDropAllowed();
BOOL FedDragStopping();
