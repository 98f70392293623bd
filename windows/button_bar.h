// The button bar class ("Tarn:OutlToolBar"): a row of bitmap buttons
// that its owner describes, queries and hears about through WM_COMMAND
// with the bar's id and MAKELONG(bar, code).
#pragma once

#include "platform/user/user.h"

// Messages.
#define BBM_ADDBUTTON 1034     // lParam: a 99-byte button description
#define BBM_GETCURRENTID 1035
#define BBM_ENABLE 1036        // lParam: enable flag, for the current button
#define BBM_RESET 1037
#define BBM_SETOWNERVALUE 1038
#define BBM_GETOWNERVALUE 1039
#define BBM_SETFLAGS 1040      // wParam: set or clear, lParam: the bits (bit 0 always)
#define BBM_TESTFLAGS 1041
#define BBM_LATCH 1042         // lParam: latch flag, for the current button
// Notification codes.
#define BBN_PRESSED 1
#define BBN_COMMAND 2
#define BBN_CANCELLED 3
#define BBN_QUERYSTATE 4
#define BBN_BEFOREPAINT 5
#define BBN_DBLCLKOUTSIDE 6
#define BBN_DISABLEDPRESS 7

#define BB_DESCRIPTION_SIZE 99
// BarButtonDef, the description BBM_ADDBUTTON takes: byte offsets of its
// fields. Rectangles are four words (left, top, right, bottom), frames
// three (bitmap, x, y), faces three words and a 32-bit caption colour.
namespace BarButtonDef {
inline constexpr int command = 0, buttonRect = 2, pictureRect = 10, reserved = 18, caption = 20, captionBytes = 13,
                     captionRect = 33, upFrame = 41, downFrame = 47, checkedFrame = 53, normalFace = 59,
                     pressedFace = 69, disabledFace = 79, checkedFace = 89;
}
#define BB_FLAG_LABELS 0x0001

LRESULT WndButtonBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WndRegisterBarClass(HINSTANCE instance, LPCSTR name);
