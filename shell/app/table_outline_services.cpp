// The outline view services that a design table's column move asks for.
#include "shell/app/table_outline_services.h"

#include "shell/edc/edc.h"
#include "shell/views/line_edit.h"
#include "shell/views/view_redraw.h"
#include "table/run_outline_services.h"

void MaiInstallTableOutlineServices() {
  TblOutlineServices s{};
  s.endLineEdit = [] { return EdcEndLineEdit(TRUE); };
  s.beginViewUpdate = OedBeginViewUpdate;
  s.invalidateViewsFrom = [](HITEM item) { OedInvalidateViews(OedChangedLine(item)); };
  s.endViewUpdate = OedEndViewUpdate;
  s.setActiveViewCaret = OedSetActiveViewCaret;
  TblInstallOutlineServices(&s);
}
