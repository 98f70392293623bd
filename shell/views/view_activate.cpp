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
#include "shell/views/view_routines.h"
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
  // A view that fills the client or comes back from an icon leaves the
  // design windows where the pinning preference wants them.
  if (code == SC_MAXIMIZE || code == SC_RESTORE) oedViewRoutines.orderDesignWindows();
  LRESULT r = DefMDIChildProc(view, WM_SYSCOMMAND, command, lParam);
  if (code == SC_MINIMIZE || code == SC_CLOSE || code == SC_RESTORE) {
    // The views left open take the room again; the Find and Change
    // dialogs list the views by title.
    oedViewRoutines.autoTile();
    OedRefreshSearchViews();
  }
  return r;
}

void OedViewRememberSelection(HWND view) {
  if (!OedViewRoot(view)) return;
  HITEM item = OutlCurrentItem();
  if (!item) {
    HITEM root = OedOutlineRoot();
    item = root ? ItemNextMarked(root) : 0;
  }
  OedViewSetItem(view, vrec::hItemRemembered, item);
}

namespace {

// Views of lists of declarations never stand for the current object.
bool ShowsDeclarationList(HWND view) {
  switch (OedViewGetWord(view, vrec::wRootType)) {
    case itype::Constants:
    case itype::ExtFunctions:
    case itype::Variables:
    case itype::Resources: return true;
    default: return false;
  }
}

}  // namespace

void OedViewActivate(HWND view, BOOL activating) {
  if (!OedIsApplicationCurrent()) {
    // No outline work, but the active view is always the one MDI says.
    hwndActiveView = activating ? view : 0;
    return;
  }
  if (!activating && (!inPlaceEdit || hwndEditView == view)) OedViewRememberSelection(view);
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
  if (OedViewKind(view) == kViewOrdinary && !sectionViewSwitching && !ShowsDeclarationList(view)) {
    // The view of an object that has its own variables, functions or
    // actions becomes the one the section commands start from.
    HITEM first = ItemNextMarked(OedOutlineRoot());
    if (!hwndCurObjectView || oedViewRoutines.hasLocalSection(first ? first : OedViewRoot(view)))
      OedSetCurObjectView(view);
  }
  if (!inPlaceEdit) OedRefreshActiveView();
}
