/*
 * Fills a table with window-layer functions and hands it to the model, which can then call them
 * through pointers.
 */
#include "windows/model_routines.h"

#include "model/window_routines.h"
#include "windows/ctl_libraries.h"
#include "windows/design_sync.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

void WndInstallModelRoutines() {
  // Starts zeroed, so a member without an assignment below stays null.
  ItemWindowRoutines r{};
  r.itemType = WndGetItemType;
  r.propLongAt = WndGetPropLongAt;
  r.isTopLevelItem = WndIsTopLevelItem;
  r.isFormClass = WndIsFormClass;
  r.applyAttrToWindow = WndApplyAttrToWindow;
  r.onItemInserted = WndOnItemInserted;
  r.freeLibraries = CtlFreeLibraries;
  r.copyDllSettings = WndCopyDllSettings;
  r.makeMirrorWindow = WndMakeMirrorWindow;
  r.destroyMirrorWindow = WndDestroyMirrorWindow;
  ItemInstallWindowRoutines(&r);
}
