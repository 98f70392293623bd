// The outline frame's layout (tool bar, status bar, MDI client), the
// recording of its state in the edited application, and the deferral of
// commands that the application's run would disturb.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int kOedStatusBarId = 2;
constexpr int kOedToolBarId = 3;

// The bars at the top and bottom edges, the MDI client in what they leave.
void OedFrameLayout(HWND frame);
void OedPlaceMdiClient();

// WM_SIZE (sizeKind its wParam) or WM_MOVE: Outline Window State takes the
// size kind, unless positioning is temporary or the application runs.
// FALSE when the in-place edit could not be ended (the message is then
// swallowed).
BOOL OedRecordFrameState(HWND frame, UINT message, WPARAM sizeKind);

// While the application runs: the command is posted back to `hwnd`, the
// application is told to stop, and 1 is answered. 0 when nothing runs.
int OedDeferWhileRunning(HWND hwnd, WPARAM wParam, LPARAM lParam, BOOL system);
