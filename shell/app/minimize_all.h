// Minimize All: the frame's system-menu command (and caption button) that
// hides the design windows with the frame and brings them back when the
// frame is restored or maximised.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr UINT kOedMinimizeAllCommand = 847;

// Set by Minimize All, cleared when the frame is maximised or restored.
extern BOOL minimizedAll;

// "Minimize &All" after the system menu's Minimize, or at its end.
void OedAddMinimizeAllItem(HWND frame);
// Not in user mode, not minimised all.
BOOL OedCaptionButtonShown();
void OedEnableMinimizeAll(HMENU systemMenu);
// Shows (without activation) or hides this instance's top-level item
// windows.
void OedShowToolWindows(BOOL show);
void OedMinimizeAll();
// The frame's system commands: TRUE when the command ends there.
BOOL OedFrameSysCommand(HWND frame, WPARAM command);
