// The designer's and the editing tools' floating windows that the frame
// keeps track of (each 0 when not open), and the pinning of design
// windows: a pinned window is owned by the outline frame, so it stays in
// front of it and goes with it when the frame is minimised.
#pragma once

#include "platform/kernel/wintypes.h"
#include "shell/frame/tool_window_handles.h"

// What the frame and the window layer ask of the tool windows: the
// Options Box and the tool palette made or brought forward, the class
// editor shown as for its command 402.
void OedShowOptionsBoxFwd();
void OedShowToolsBoxFwd();
void OedShowClassEditorFwd();
// Twice the system border across, nothing down.
void OedDoubleBorder(SIZE* size);
// The frame laid out again (the tool bar's height changed).
void OedRelayoutFrame();

// Toggles the pinned state of the window's top-level window, with the
// class editor going along when its sample lies there. Nothing with
// pinning None; without force, only with pinning Automatic.
void MaiPinDesignWindow(HWND window, BOOL force);
// Pins the window's top-level window under Automatic pinning, leaving a
// pinned one pinned: what a new design window is given.
void MaiPinNewDesignWindow(HWND window);
// The frame's handling of the tool box (or, without one, the tab-order
// box): owned by the frame and hidden with it when it is minimised, unless
// a design window is open; shown again with the frame.
void OedToolWindowsOnFrameSize(HWND frame, WPARAM sizeKind);
// On activation: a visible tool box that no design window needs comes
// under the frame.
void OedToolWindowsOnFrameActivate(HWND frame);
// 0x3008: the tool box and the tab-order box go back to the frame
// (unless a design window is open), hidden while the frame is iconic.
void OedGiveToolsToFrame(HWND frame);
// The frame's close: every tool window that exists is destroyed.
void OedDestroyToolWindows();
// A run's start: the Options Box, the tool box, the database browser and
// the class editor go (they edit what is running).
void OedDestroyRunToolWindows();
// Tool windows that stay open across a run (the library browser) are told
// when it starts and when it has ended.
using OedRunStateListener = void (*)(BOOL running);
void OedAddRunStateListener(OedRunStateListener listener);
void OedRemoveRunStateListener(OedRunStateListener listener);
void OedNotifyRunState(BOOL running);

// A design window's life (1 created, 2 destroyed, 3 deactivated, 4
// activated): the current window item follows it, and the tab-order box
// or the tool box goes with the active design window.
void OedDesignWindowEvent(HWND window, int event);

// After loading, saving, compiling and start-up: the frame comes to the
// top with the focus; with design windows, the current window item's
// design window and the tool box come forward with it (nothing in
// execute-only mode).
void OedBringForward(BOOL withDesign);

// Unpins every pinned design window of this instance and the class editor
// (only brings the frame forward in user mode or with Manual pinning,
// unless always).
void OedUnpinDesignWindows(BOOL always);
