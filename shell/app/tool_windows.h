// The designer's and the editing tools' floating windows that the frame
// keeps track of (each 0 when not open), and the pinning of design
// windows: a pinned window is owned by the outline frame, so it stays in
// front of it and goes with it when the frame is minimised.
#pragma once

#include "platform/kernel/wintypes.h"

extern HWND hwndToolBox;
extern HWND hwndOptionsBox;
extern HWND hwndBrowseBox;
extern HWND hwndTabOrderBox;
extern HWND hwndBrowseOutlineBox;
extern HWND hwndClassEditor;

// The window's top-level window (climbing through child windows).
HWND EdcTopWindowOf(HWND window);
// The window's top-level window has an owner.
BOOL EdcIsOwnedTopWindow(HWND window);
// Toggles the pinned state of the window's top-level window, with the
// class editor going along when its sample lies there. Nothing with
// pinning None; without force, only with pinning Automatic.
void MaiPinDesignWindow(HWND window, BOOL force);
// Unpins every pinned design window of this instance and the class editor
// (only brings the frame forward in user mode or with Manual pinning,
// unless always).
void OedUnpinDesignWindows(BOOL always);
