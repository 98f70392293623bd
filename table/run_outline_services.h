// What moving a column's item in design mode asks of the outline views,
// which the shell installs. The least answers: a line edit ends at once
// and there are no views to repaint.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

struct TblOutlineServices {
  BOOL (*endLineEdit)();                // ends the outline's line edit; FALSE when it cannot end
  void (*beginViewUpdate)();            // defers repainting the application's views
  void (*invalidateViewsFrom)(HITEM);   // repaints them from the item's line
  void (*endViewUpdate)(int which);
  void (*setActiveViewCaret)(HITEM);    // the item becomes the active view's selection
};
// Null entries (or a null record) keep the least answers.
void TblInstallOutlineServices(const TblOutlineServices* services);
const TblOutlineServices& TblOutline();
