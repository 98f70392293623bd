// Activation of a view and its system commands.
#include <vector>

#include "model/marks.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/find/find.h"
#include "shell/views/line_edit.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_input.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

// Clears every mark through the views' own toggle, so that the view that
// shows them inverted shows them plain again, without ending a line edit.
void ClearMarks() {
  HITEM edited = OutlCurrentItem();
  WORD editedType = OutlCurrentItemType();
  HWND editor = inPlaceEdit;
  OutlSetCurrentItem(0, 0);
  inPlaceEdit = 0;
  std::vector<HITEM> marked;
  for (HITEM m = ItemNextMarked(OedOutlineRoot()); m; m = ItemNextMarked(m)) marked.push_back(m);
  for (HITEM m : marked) OedToggleItemMark(OutlCurrentIndex(), m, 0);
  if (OutlAllMarked()) OutlUnmarkAll();
  OutlSetCurrentItem(edited, editedType);
  inPlaceEdit = editor;
}

}  // namespace

LRESULT OedViewSysCommand(HWND view, WPARAM command, LPARAM lParam) {
  UINT code = command & 0xFFF0;
  if ((code == SC_MINIMIZE || code == SC_MAXIMIZE) && !IsIconic(view) && !IsZoomed(view)) OedStoreRestoredRect(view);
  LRESULT r = DefMDIChildProc(view, WM_SYSCOMMAND, command, lParam);
  // The Find and Change dialogs list the views by title.
  if (code == SC_MINIMIZE || code == SC_CLOSE || code == SC_RESTORE) OedRefreshSearchViews();
  return r;
}

void OedViewActivate(HWND view, BOOL activating) {
  if (!OedIsApplicationCurrent()) {
    // No outline work, but the active view is always the one MDI says.
    hwndActiveView = activating ? view : 0;
    return;
  }
  if (!activating && (!inPlaceEdit || hwndEditView == view)) {
    HITEM first = ItemNextMarked(OedOutlineRoot());
    if (first && OedViewShowsItem(view, first, nullptr)) OedViewSetItem(view, vrec::hItemRemembered, first);
  }
  ClearMarks();
  hwndActiveView = 0;
  if (!activating) return;
  hwndActiveView = view;
  if (inPlaceEdit && hwndEditView != view) EdcEndLineEdit(FALSE);
  if (!inPlaceEdit) {
    OedResetUpdateRange();
    OedRestoreSelection(view);
  }
  OedRefreshSearchViews();
  if (OedViewKind(view) == kViewOrdinary && !sectionViewSwitching) {
    WORD rootType = OedViewGetWord(view, vrec::wRootType);
    bool list = rootType == itype::Constants || rootType == itype::ExtFunctions || rootType == itype::Variables ||
                rootType == itype::Resources;
    if (!list && !hwndCurObjectView) OedSetCurObjectView(view);
  }
}
