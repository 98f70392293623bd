// The Define Toolbar dialog: which groups the outline tool bar shows and
// in which order, where its rows break, which tools of each group it
// shows and whether captions go under the pictures. Every change is
// previewed on the bar; OK stores the sets, Cancel puts them back.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int kDefineToolbarDialog = 61;
constexpr int kTbdGroupList = 6001;
constexpr int kTbdToolList = 6002;
constexpr int kTbdIncludeGroup = 6003;
constexpr int kTbdIncludeTool = 6004;
constexpr int kTbdUp = 6005;
constexpr int kTbdDown = 6006;
constexpr int kTbdDefaults = 6008;
constexpr int kTbdDisplayText = 6009;
constexpr int kTbdNewLine = 6010;
constexpr int kTbdDelete = 6011;

BOOL OedDefineToolbarDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The group list as the dialog holds it: 12 entries (MemAllocFar, the
// caller's to free), unfilled ones zero; 0 when it cannot be had.
LPBYTE OedDefineToolbarReadGroups(HWND dialog);
