/*
 * Holds the routines the views call in the frame and hands each new entry, with its do-nothing
 * default, to TakeRoutine.
 */
#include "shell/views/view_routines.h"

#include "model/routine_table.h"

OedViewRoutines oedViewRoutines;

void OedInstallViewRoutines(const OedViewRoutines& from) {
  static const OedViewRoutines kLeast;
  TakeRoutine(oedViewRoutines.autoTile, from.autoTile, kLeast.autoTile);
  TakeRoutine(oedViewRoutines.orderDesignWindows, from.orderDesignWindows, kLeast.orderDesignWindows);
  TakeRoutine(oedViewRoutines.hasLocalSection, from.hasLocalSection, kLeast.hasLocalSection);
}
