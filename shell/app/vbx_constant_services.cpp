/*
 * Hands the VBX event constants a table of outline and view callbacks, so that their edits reach
 * the views; an outline counts as shown only when it is nonzero and equals OutlApplicationIndex().
 */
#include "shell/app/vbx_constant_services.h"

#include "model/outline.h"
#include "shell/edc/edc.h"
#include "shell/views/view_redraw.h"
#include "windows/vbx_event_constants.h"

void MaiInstallVbxConstantServices() {
  VbxConstantServices s{};
  s.itemDeleted = EdcItemDeleted;
  s.beginViewUpdate = OedBeginViewUpdate;
  s.changedLine = OedChangedLine;
  s.invalidateViews = OedInvalidateViews;
  s.endViewUpdate = OedEndViewUpdate;
  s.isShownOutline = [](WORD outline) { return BOOL(outline && outline == OutlApplicationIndex()); };
  VbxSetConstantServices(&s);
}
