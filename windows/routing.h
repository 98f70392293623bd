// Which handler sees a message of an item window once its procedure has
// done its own part (the post-filter of host slot 1), the walks over every
// item window of the program, and the dialog boxes that an MDI child owns.
#pragma once

#include "platform/user/user.h"

using WndMessageHandler = BOOL (*)(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What routing asks of its host (the engine, the built-ins and the shell
// through it). An empty routine does nothing and answers FALSE or 0,
// except mayClose, which then allows.
struct WndRoutingHost {
  WndMessageHandler runTableMessage;      // user-mode tables and columns
  WndMessageHandler designTableMessage;   // design-mode tables and columns
  WndMessageHandler designControlMessage;
  WndMessageHandler designFormMessage;    // design-mode containers
  WndMessageHandler designWindowProc;     // the shell's design-window procedure
  WndMessageHandler ddeWindowProc;        // the built-ins' DDE handling
  void (*windowDestroyed)(HWND window);
  BOOL (*mayClose)(HWND window);          // SC_CLOSE allowed for the window
  BOOL (*destroyWindow)(HWND window);     // closes; a modal dialog ends with 0
  BOOL (*endModal)(HWND window, LONG result);
  BOOL (*hideWindow)(HWND window);
  BOOL (*showWindow)(HWND window);
  LRESULT (*sendToActions)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL (*yieldHoldsAll)();                // the yield pump holds every message
  void (*freeFormatData)(HWND field);
  void (*resetFloatingPoint)();
  void (*helpContents)();                 // the program's help at its contents
  BOOL (*appRunning)();                   // an application runs (user mode)
};
// The table is copied; null installs nothing.
void WndSetRoutingHost(const WndRoutingHost* host);
const WndRoutingHost& WndRouting();

// Host slot 1 and its handlers; TRUE means handled with *result.
BOOL WndPostFilterByType(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WndContainerFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WndRunControlFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Walks: the visitor sees every item window below the window (every
// top-level window of the program for 0); FALSE from it ends the walk.
using WndVisitor = BOOL (*)(HWND window, LPVOID data);
BOOL WndForEachChild(HWND window, WndVisitor visitor, LPVOID data);
BOOL WndForEachMdiChild(HWND client, WndVisitor visitor, LPVOID data);
HWND WndInnerWindow(HWND window);
// The class editor's dialog and its sample window, which walks visit in
// the dialog's place.
void WndSetClassEditorWindows(HWND dialog, HWND sample);

// Dialog boxes opened by an MDI child: their owner long (the child in the
// low word, the hidden-with-owner flag in the high word).
void WndSetDialogOwner(HWND dialog, HWND mdiChild);
HWND WndDialogOwnerChild(HWND dialog);
BOOL WndIsOwnerHidden(HWND dialog);
void WndSetOwnerHidden(HWND dialog, BOOL hidden);
void WndShowOwnedDialogs(HWND mdiChild, BOOL show);
void WndDestroyOwnedDialogs(HWND mdiChild);
BOOL WndOwnedDialog(HWND mdiFrame, HWND topLevel, HWND* dialog);

// Design settings for every design window.
void WndSetDesignFormFlags(WORD flags, BOOL set);
void WndSetDesignGridSize(int width, int height);

// Design captions: the message's default processing, then the item's name
// over the left of the caption; FALSE outside design mode, for windows
// without a caption, or without a device context.
BOOL WndFrameNcPaint(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void WndPaintCaptionLabel(HDC dc, HWND window, const RECT* caption);
