// The application's VBX event constants: NumberVar items "VBX_<event> = n"
// in Global Declarations > Constants > System, by which a control's
// non-standard events reach its actions as that message.
#pragma once

#include "model/item.h"

// The constant of that whole name (case ignored); 0 when none.
HITEM VbxFindEventConstant(WORD outline, LPCSTR name);
// Appends "name = number"; FALSE after error box 2103 when it cannot.
BOOL VbxAddEventConstant(WORD outline, LPCSTR name, int number);
BOOL VbxDeleteEventConstant(WORD outline, LPCSTR name);

// What the constants' edits need of the outline views, which sit above
// this layer: the shell installs its routines at start-up. With nothing
// installed an item is deleted plainly and no view is repainted.
struct VbxConstantServices {
  BOOL (*itemDeleted)(WORD outline, HITEM item);  // the deletion notice; deletes the item
  void (*beginViewUpdate)();
  WORD (*changedLine)(HITEM item);                // the line to repaint from
  void (*invalidateViews)(WORD line);             // repaints from the line (deferred)
  void (*endViewUpdate)(int mode);
  BOOL (*isShownOutline)(WORD outline);           // the views show this outline
};
// The table is copied; null installs nothing.
void VbxSetConstantServices(const VbxConstantServices* services);
