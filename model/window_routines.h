// What the model asks of the window layer: the item and outline recorded
// in an item window, which windows are top-level items and forms, and the
// windows to bring up to date when items change. The window layer installs
// these routines at start-up; until it does no window belongs to an item
// and nothing is redrawn.
#pragma once

#include "model/item.h"

struct ItemWindowRoutines {
  WORD (*itemType)(HWND window);                                // WndGetItemType
  DWORD (*propLongAt)(HWND window, WORD offset);                // WndGetPropLongAt
  BOOL (*isTopLevelItem)(HWND window);                          // WndIsTopLevelItem
  BOOL (*isFormClass)(HWND window);                             // WndIsFormClass
  void (*applyAttrToWindow)(WORD outline, HITEM owner, WORD attr);  // WndApplyAttrToWindow
  // After an item was inserted its window is made (WndOnItemInserted);
  // FALSE when it could not be.
  BOOL (*onItemInserted)(WORD outline, HITEM item);
  // Frees the custom control libraries of an outline (CtlFreeLibraries).
  void (*freeLibraries)(WORD outline);
  // A derived custom control takes its source's DLL settings with the
  // control data they describe (WndCopyDllSettings).
  void (*copyDllSettings)(WORD outline, HITEM target, HITEM source);
  // A mirror of a class's object comes and goes with its design window:
  // the window is made when the window it lies in lives
  // (WndMakeMirrorWindow), and destroyed before the mirror is deleted
  // (WndDestroyMirrorWindow).
  void (*makeMirrorWindow)(WORD outline, HITEM mirror);
  void (*destroyMirrorWindow)(WORD outline, HITEM mirror);
};

// Installs the routines; null entries (or a null record) keep the least answers.
void ItemInstallWindowRoutines(const ItemWindowRoutines* routines);
const ItemWindowRoutines& ItemWindows();
