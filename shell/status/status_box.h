// The status box of long operations (compiling, reading a text-form
// file): two text lines, an item counter, a percentage meter and a Cancel
// button in a modeless dialog. While it is shown the program's other
// windows are disabled; the operation calls MaiStatusBoxPump now and then
// and stops when it answers IDCANCEL.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int kStatusBoxDialog = 12;
constexpr int kStatusLine1 = 1201;
constexpr int kStatusLine2 = 1202;
constexpr int kStatusCounter = 1203;
constexpr int kStatusMeter = 1205;
constexpr int kStatusCancel = 2;

// Creates the box for the owner chosen as error boxes choose theirs and
// resets the item counter; FALSE when the dialog cannot be made. With a
// box already shown nothing changes and the answer is TRUE.
BOOL MaiStatusBoxCreate(HWND owner);
// Creates, labels the button "OK", shows and paints a box when none exists.
BOOL MaiStatusBoxEnsure();
// The two text lines by string id (at most 79 characters); line 2 is
// painted at once.
void MaiStatusBoxSetLine1(UINT stringId);
void MaiStatusBoxSetLine2(UINT stringId);
// The progress total; shows the meter.
void MaiStatusBoxShow(LONG total);
// 1 advances the position by one; any other value is the position.
void MaiStatusBoxSetProgress(LONG value);
// Counts one item; the counter and the meter are redrawn at most every
// 250 ms and when the meter crosses a whole percent.
void MaiStatusBoxTick();
// Every 50th call looks at the queue: paints and the Cancel button's
// messages are handled, other input is discarded. Answers the command the
// box received during this pump (IDCANCEL for Cancel), else 0.
int MaiStatusBoxPump();
void MaiStatusBoxDestroy();
// The box (0 = none), for operations that change its buttons.
HWND MaiStatusBoxWindow();

// Hands the box's routines to the model's long operations (the text
// reader), which reach the shell only through its status-box seam.
void MaiStatusBoxInstall();

BOOL STATUSDLGFN(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the pump needs of the views, installed at start-up. Null entries
// do nothing (no window is a view).
struct MaiStatusBoxServices {
  // OedIsAnyOutlineView.
  BOOL (*isAnyOutlineView)(HWND window);
  // The line editor's window, 0 when none is open.
  HWND (*lineEditorWindow)();
};
void MaiStatusBoxSetServices(const MaiStatusBoxServices* services);
