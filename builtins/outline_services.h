// What the outline built-ins need of the designer, the outline editing
// tools and the shell, which sit above them: installed at start-up. With
// nothing installed the designer has no selection, nothing can be moved,
// no popup opens and a line deletes as the model deletes it.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

struct LibOutlineServices {
  // The designer.
  void (*setCurrentTool)(WORD tool, WORD subTool, BOOL setCursor) = nullptr;  // FedSetCurrentTool
  BOOL (*hasMultipleSelection)(HWND form, WORD code) = nullptr;              // FedHasMultipleSelection
  int (*alignSelection)(HWND form, int mode) = nullptr;                      // FedAlignSelection
  void (*addToSelectionRect)(HWND window) = nullptr;                         // FedAddToSelectionRect
  HWND (*showTabOrderDialog)(HWND form, HWND owner, LPCSTR caption) = nullptr;  // FedShowTabOrderDialog
  // The outline editor.
  void (*canMoveMarkedItems)(WORD outline, BOOL* front, BOOL* back) = nullptr;
  HITEM (*moveMarkedItems)(WORD outline, BOOL toFront) = nullptr;
  BOOL (*deleteItem)(WORD outline, HITEM item) = nullptr;                    // with its window updates
  HWND (*itemToWindow)(WORD outline, HITEM item) = nullptr;                  // EdcItemToWindow
  void (*refreshOutline)(HWND window) = nullptr;                             // EdcRefreshOutline
  void (*resetUpdateRange)() = nullptr;                                      // EdcResetUpdateRange
  BOOL (*itemHasIcon)(WORD outline, HITEM item) = nullptr;                   // OedItemHasIcon
  // The attribute menus.
  BOOL (*popupItemMenu)(WORD outline, HITEM item, HWND window) = nullptr;    // OedPopupMenuTrack mode 2
  BOOL (*hideMenuRow)(WORD type) = nullptr;                                  // AttrMenuHideRow
  BOOL (*setCustomCmd)(int n, LPCSTR text) = nullptr;                        // AttrMenuSetCustomCmd
  void (*clearCustomCmds)() = nullptr;                                       // AttrMenuClearCustomCmds
  // The value choices of an attribute (AttrBuildChoices) and their release.
  void (*buildChoices)(HITEM item, WORD type) = nullptr;
  void (*freeChoices)() = nullptr;
  // Include libraries.
  void (*checkIncludeFiles)() = nullptr;                                     // IncCheckFilesChanged
  BOOL (*refreshInclude)(HITEM item) = nullptr;                              // IncRefreshItem
  // Runs fn with the main frame disabled (MaiRunDllDialog).
  BOOL (*runWithFrameDisabled)(BOOL (*fn)(void* data), void* data) = nullptr;
};

void LibSetOutlineServices(const LibOutlineServices& services);
const LibOutlineServices& LibOutline();
