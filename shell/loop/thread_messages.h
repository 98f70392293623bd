// Messages without a window for the running application's actions. Any code
// of the process can post a message to the task without a window, so the
// main loop hands one to the application's actions only when the running
// application posted it itself through MaiPostToAppActions during this
// run; every other windowless message (but WM_TIMER) is dropped unseen.
#pragma once

#include "platform/user/user.h"

// Posts a message without a window for the running application's actions
// (the language's post to window 0 comes here). FALSE when no application
// runs or the queue is full.
BOOL MaiPostToAppActions(UINT message, WPARAM wParam, LPARAM lParam);

// TRUE (and the mark used up) when the windowless message was posted by
// MaiPostToAppActions and is still owed to this run.
BOOL MaiTakeAppThreadMessage(const MSG* msg);

// Forgets the marks: the run ended, and whatever it posted but did not
// receive is no longer owed to the application.
void MaiForgetAppThreadMessages();
