// Input masks of data fields and table columns in user mode: the field's
// edit messages go through the tools library's masked edit.
#pragma once

#include "platform/user/user.h"

// TRUE when the mask took the message (result holds the answer). window
// is the field or column whose mask applies, edit the edit control.
BOOL FedInputMaskFormat(LRESULT* result, HWND window, HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                        WORD objectType);
// TRUE when the field or column takes its edit messages through a mask
// now (user mode, a mask given).
BOOL FedHasInputMask(HWND window);
