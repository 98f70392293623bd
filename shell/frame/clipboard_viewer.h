// The clipboard viewer's messages to the owner of the outline format.
#pragma once

#include "platform/kernel/wintypes.h"

// For WM_ASKCBFORMATNAME ("Tarnwick Outline"), WM_SIZECLIPBOARD,
// WM_PAINTCLIPBOARD and WM_V/HSCROLLCLIPBOARD with `block` the shared
// block the frame offers (0: nothing is painted); TRUE when handled.
BOOL OedClipboardViewerMessage(HGLOBAL block, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
