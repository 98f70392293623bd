/*
 * Holds the table of routines called by the frame's commands and fills it at installation. The
 * fallbacks come from a default-built table whose entries do nothing, so a null entry in the
 * argument still leaves something callable.
 */
#include "shell/frame/app_routines.h"

#include "model/routine_table.h"

OedAppRoutines oedAppRoutines;

void OedInstallAppRoutines(const OedAppRoutines& from) {
  static const OedAppRoutines kLeast;
  TakeRoutine(oedAppRoutines.updateFrameNow, from.updateFrameNow, kLeast.updateFrameNow);
  TakeRoutine(oedAppRoutines.unpinDesignWindows, from.unpinDesignWindows, kLeast.unpinDesignWindows);
  TakeRoutine(oedAppRoutines.pinDesignWindow, from.pinDesignWindow, kLeast.pinDesignWindow);
  TakeRoutine(oedAppRoutines.bringForward, from.bringForward, kLeast.bringForward);
  TakeRoutine(oedAppRoutines.showTabOrder, from.showTabOrder, kLeast.showTabOrder);
  TakeRoutine(oedAppRoutines.refreshTitle, from.refreshTitle, kLeast.refreshTitle);
}
