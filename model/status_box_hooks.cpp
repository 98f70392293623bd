/*
 * Forwards the model's status box calls to routines held in one table of function pointers. Each
 * call tests its own pointer, so a partly filled table works, and a missing routine yields a fixed
 * answer that lets the caller carry on.
 */
#include "model/status_box_hooks.h"

namespace {

StatusBoxRoutines installed{};

}  // namespace

// Replaces the whole table at once: a routine left null in the new one is not kept from the old.
void ModelSetStatusBox(const StatusBoxRoutines* routines) { installed = routines ? *routines : StatusBoxRoutines{}; }

BOOL ModelStatusBoxCreate(HWND owner) {
  return installed.MaiStatusBoxCreate ? installed.MaiStatusBoxCreate(owner) : TRUE;
}
void ModelStatusBoxSetLine1(UINT stringId) {
  if (installed.MaiStatusBoxSetLine1) installed.MaiStatusBoxSetLine1(stringId);
}
void ModelStatusBoxSetLine2(UINT stringId) {
  if (installed.MaiStatusBoxSetLine2) installed.MaiStatusBoxSetLine2(stringId);
}
void ModelStatusBoxShow(LONG total) {
  if (installed.MaiStatusBoxShow) installed.MaiStatusBoxShow(total);
}
void ModelStatusBoxSetProgress(LONG value) {
  if (installed.MaiStatusBoxSetProgress) installed.MaiStatusBoxSetProgress(value);
}
int ModelStatusBoxPump() { return installed.MaiStatusBoxPump ? installed.MaiStatusBoxPump() : 0; }
void ModelStatusBoxDestroy() {
  if (installed.MaiStatusBoxDestroy) installed.MaiStatusBoxDestroy();
}
HWND ModelStatusBoxWindow() { return installed.MaiStatusBoxWindow ? installed.MaiStatusBoxWindow() : 0; }
BOOL ModelUnattendedBuild() { return installed.MaiUnattendedBuild ? installed.MaiUnattendedBuild() : FALSE; }
