// The message pre-hook of user-mode table windows (FedTablePreHook): it
// sees the messages of the table and of its column windows; TRUE when the
// message is finished, with its answer in result.
#pragma once

#include "platform/user/user.h"

BOOL FedTablePreHook(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Installs it in both pre-hook slots of a user-mode table.
void WndInstallTableRunHooks(HWND table);
