// The frame's status bar and the timed texts of bars and dialogs. The bar
// is a child of the window layer's status-bar class when that class is
// registered, else of the shell's own plain bar class, which shows one line
// of text; callers see only the window and its text.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr char kOedStatusBarClass[] = "Tarn:StatusBar";
constexpr UINT kOedHelpPromptText = 5050;  // "For Help, press F1"

// A status bar child with the help prompt as its text, zero size, the
// given id and creation value, in the variable-pitch font. TRUE when made.
BOOL OedCreateStatusBar(HWND parent, int id, LPARAM creationValue);
// Loads the string (FALSE when it does not exist) and sets it as the
// control's text; restarts the timer (1000 ms) when its id is not 0, and
// the owner clears the text when it fires.
BOOL OedSetDlgTextIdTimed(HWND window, int id, UINT stringId, UINT timerId);
BOOL OedSetDlgTextTimed(HWND window, int id, LPCSTR text, UINT timerId);
// Paints the frame and its bars and client now (nothing unless the edited
// application is current and outside execute-only mode).
void OedUpdateFrameNow();
