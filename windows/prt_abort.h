// The print job's abort box (dialog 1001) and abort procedure: a modeless
// box with a Cancel button that stays the only window taking input while
// the job runs, and the message pump the job and the printer driver run
// between bands.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// The abort box's template and the control that names the application.
constexpr WORD kPrtAbortDialog = 1001;
constexpr int kPrtAbortAppName = 110;

// The abort procedure: hands queued messages to the main loop's dispatch
// while the job is not cancelled, then lets other programs run once.
// TRUE while the abort flag is clear.
BOOL CALLBACK ABORTTEST(HDC dc, int code);
// The abort box's dialog procedure: any command cancels the job.
BOOL DLGFNABORT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the abort box over the owner and keeps it in the job's record.
HWND PrtCreateAbortBox(HWND owner);
// Enables the windows the job disabled, when that has not happened yet.
void PrtEnableJobWindows();
// Enables the job's windows and destroys the abort box, when it exists.
void PrtCloseAbortBox();
// Whether the running (or last) job was cancelled or failed.
BOOL PrtJobAborted();
