// What the editor services need of neighbours that are not linked in here
// yet: the frame (set by the application at start-up), the saved view set,
// the class editor, the New View dialog and the window layer's objects.
// Each entry has a harmless default: no frame, no views to remove, no
// objects.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

struct EdcLinks {
  // The saved view set: closes or adjusts the views of an item (mode 1) or
  // re-titles and refreshes them (mode 3).
  void (*removeItemViews)(HITEM item, int mode) = nullptr;        // OedRemoveItemViews
  // The New View dialog's names of views.
  int (*viewNumber)(HWND view) = nullptr;                         // OedViewNumber
  int (*viewListEntryName)(HITEM item, int number, LPSTR buffer, int size, int flags) = nullptr;
  // The class editor: the sample instance's item for a class item.
  HITEM (*classItemToSample)(HITEM item) = nullptr;               // OedClassItemToSample
  // The frame.
  HWND (*outlineFrame)() = nullptr;                               // hwndOutlineFrame
  LPCSTR (*currentFileName)() = nullptr;                          // the current application file
  void (*pendingGoTo)(HWND frame, HITEM item, int a, int b) = nullptr;  // OedPendingGoTo
  void (*renameClient)(LPCSTR name) = nullptr;                    // the OLE client document's name
  HCURSOR (*setWaitCursor)() = nullptr;  // MaiSetWaitCursor; without it the hourglass is set here
  // The window layer: an embedded object of a Picture or query table item,
  // the order of a form's graphic objects, the designer's selection.
  void (*releaseObject)(WORD outline, HITEM item) = nullptr;
  void (*sortGraphicObjects)(HWND window) = nullptr;
  void (*selectionToHost)(HWND window) = nullptr;                 // WndSelectionToHost
};

extern EdcLinks edcLinks;
