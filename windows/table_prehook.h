// The layer's own pre-hook of user-mode table windows, for when no
// designer installs its table hooks: a column window's messages are
// offered to the host's filters as every other object's are; TRUE when the
// message is finished, with its answer in result.
#pragma once

#include "platform/user/user.h"

BOOL WndTablePreHookLeast(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Installs it in both pre-hook slots of a user-mode table.
void WndInstallTableRunHooks(HWND table);
