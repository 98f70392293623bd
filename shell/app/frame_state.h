// The outline frame's layout (tool bar, status bar, MDI client), the
// recording of its state in the edited application, and the deferral of
// commands that the application's run would disturb.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int kOedStatusBarId = 2;
constexpr int kOedToolBarId = 3;
constexpr int kOedOptionsBarId = 4;

// The bars at the top and bottom edges, the MDI client in what they leave.
void OedFrameLayout(HWND frame);
void OedPlaceMdiClient();

// WM_SIZE (sizeKind its wParam) or WM_MOVE: Outline Window State takes the
// size kind, unless positioning is temporary or the application runs.
// FALSE when the in-place edit could not be ended (the message is then
// swallowed).
// Outside an iconic or zoomed state both also record the frame's rectangle
// in Outline Window Location and Size.
BOOL OedRecordFrameState(HWND frame, UINT message, WPARAM sizeKind);
BOOL OedRecordFrameSizeKind(WPARAM sizeKind);
// Set by the window layer while it makes the design windows of new items:
// the frame then records nothing.
extern BOOL creatingDesignWindows;
// Places the frame where the edited application recorded it and answers
// the show command its recorded state asks for (the given one when the
// application recorded nothing).
int OedRecordedFrameShow(HWND frame, int showCommand);

// While the application runs: the command is posted back to `hwnd`, the
// application is told to stop, and 1 is answered. 0 when nothing runs.
int OedDeferWhileRunning(HWND hwnd, WPARAM wParam, LPARAM lParam, BOOL system);
