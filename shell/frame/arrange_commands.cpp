// The Arrange menu's own rows of the frame's dispatcher: Bring to Front
// and Send to Back of the marked window items, and Align to Grid of the
// current design form's selection.
#include "designer/designer.h"
#include "model/run_state.h"
#include "model/outline.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/app_routines.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/window_commands.h"
#include "shell/views/view_redraw.h"

namespace {

constexpr UINT kBringToFront = 806;
constexpr UINT kSendToBack = 807;
constexpr UINT kAlignToGrid = 600;

// Only drawn objects (frames, lines, pictures) change places this way: the
// move makes new items, and drawn objects are painted from their items.
void move_marked(BOOL toFront) {
  BOOL front = FALSE, back = FALSE;
  EdcCanMoveMarkedItems(OutlCurrentIndex(), &front, &back);
  if (RunState.running || !(toFront ? front : back)) return;
  HITEM parent = EdcMoveMarkedItems(OutlCurrentIndex(), toFront);
  if (!parent) return;
  OedInvalidateViewsFromLine(OedChangedLine(parent));
  if (HITEM first = FirstMarked()) OedSetActiveViewCaret(first);
  OedRefreshActiveView();
}

}  // namespace

LRESULT OedArrangeCommand(UINT id) {
  switch (id) {
    case kBringToFront: move_marked(TRUE); return 1;
    case kSendToBack: move_marked(FALSE); return 1;
    case kAlignToGrid:
      // Only a current design form has a selection to align.
      if (!RunState.running && FedCanAlign(kAlignToGrid)) {
        HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
        FedAlign(kAlignToGrid);
        SetCursor(old);
        oedAppRoutines.updateFrameNow();
      }
      return 1;
    default: return 0;
  }
}
