// The environment's message loop and the translation every queued message
// passes before it is dispatched.
#pragma once

#include "platform/afx/afx.h"
#include "platform/kernel/catch_throw.h"

// The loop of the application object's Run: each turn leaves user mode
// when a stop was asked or the running application has no window left,
// takes the next message into app.m_msgCur and translates it under the
// top-level catch frame. WM_QUIT or a throw to that frame ends the loop;
// the answer is app.ExitInstance().
int MaiRunLoop(CWinApp& app);

// Offers the message, in order, to the running application's actions
// (windowless messages it posted itself), the running application's
// accelerators and menu mnemonics, the environment's accelerator tables
// chosen by the active window, the F1 help path and the modeless dialogs,
// then translates and dispatches it. Nonzero when a stage consumed it,
// else DispatchMessage's answer.
LRESULT MaiTranslateMessage(MSG* msg);

// Ends user mode when an application runs: destroys its windows and ends
// the run (MaiEndRun).
void MaiLeaveUserMode();
// Outside execute-only mode back to design mode; in execute-only mode the
// run stops and the program is told to quit (code 0).
void MaiEndRun();

// The catch buffer of the loop's turn (a throw to it ends the program).
extern CATCHBUF MaiTopCatchBuf;
