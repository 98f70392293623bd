// What the editor services need of the outline views, the frame and the
// line editor while those are not linked in: each entry is set at start-up
// by its owner and has a harmless default (no views, no frame, no editor).
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

struct EdcLinks {
  // Outline views.
  void (*removeItemViews)(HITEM item, int mode) = nullptr;        // OedRemoveItemViews
  HWND (*nextView)(HWND after, WORD kindMask) = nullptr;          // OedNextView; 0 ends
  LPBYTE (*viewRecord)(HWND view) = nullptr;                      // the view's OedViewRecord
  HWND (*mainView)() = nullptr;                                   // hwndMainView
  void (*setMainView)(HWND view) = nullptr;
  HWND (*activeView)() = nullptr;                                 // hwndActiveView
  HWND (*mdiClient)() = nullptr;                                  // hwndMdiClient
  int (*revealFirstChild)(HWND view, HITEM item) = nullptr;       // OedRevealFirstChild: its line
  void (*initViewScroll)(HWND view, int mode, int line) = nullptr;  // OedInitViewScroll
  int (*viewNumber)(HWND view) = nullptr;                         // OedViewNumber
  int (*viewListEntryName)(HITEM item, int number, LPSTR buffer, int size, int flags) = nullptr;
  void (*refreshSearchViews)() = nullptr;                         // OedRefreshSearchViews
  void (*applyUpdateRange)() = nullptr;                           // OedApplyUpdateRange
  HITEM (*classItemToSample)(HITEM item) = nullptr;               // OedClassItemToSample
  // The frame.
  HWND (*outlineFrame)() = nullptr;                               // hwndOutlineFrame
  LPCSTR (*currentFileName)() = nullptr;                          // the current application file
  void (*pendingGoTo)(HWND frame, HITEM item, int a, int b) = nullptr;  // OedPendingGoTo
  void (*renameClient)(LPCSTR name) = nullptr;                    // the OLE client document's name
  HCURSOR (*setWaitCursor)() = nullptr;                           // MaiSetWaitCursor
  // The line editor.
  HWND (*lineEditor)() = nullptr;                                 // inPlaceEdit
  // The window layer: an embedded object of a Picture or query table item.
  void (*releaseObject)(WORD outline, HITEM item) = nullptr;
  void (*sortGraphicObjects)(HWND window) = nullptr;
  void (*selectionToHost)(HWND window) = nullptr;                 // WndSelectionToHost
};

extern EdcLinks edcLinks;
