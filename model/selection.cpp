#include "model/selection.h"

#include <vector>

#include "model/designer_routines.h"
#include "model/run_state.h"
#include "model/marks.h"
#include "model/outline.h"
#include "platform/user/user.h"

HWND fedSelectedWindow = 0;

namespace {

constexpr int kEditLineRead = 80;

// Answers TRUE because FALSE would mean a refused edit and block every selection.
BOOL NoLineEdit() { return TRUE; }
HWND NoDesignWindow(WORD, HITEM) { return 0; }
BOOL ToggleInOutline(WORD outline, HITEM item, int) { return OutlCall(outline, ItemToggleMarkTree, item); }
HWND NoLineEditor() { return 0; }

const OutlSelectionServices kStandIns = {NoLineEdit, NoDesignWindow, ToggleInOutline, NoLineEditor};
OutlSelectionServices services = kStandIns;

// The marks are collected first because the caller toggles them one by one, which would disturb a
// walk still under way.
std::vector<HITEM> MarkedIn(WORD outline) {
  return OutlCall(outline, [] {
    std::vector<HITEM> marked;
    OutlForEachMarked([](HITEM h, LPVOID data) { static_cast<std::vector<HITEM>*>(data)->push_back(h); }, &marked);
    return marked;
  });
}

}  // namespace

void OutlSetSelectionServices(const OutlSelectionServices* s) {
  services = s ? *s : kStandIns;
  if (!services.endLineEdit) services.endLineEdit = NoLineEdit;
  if (!services.designWindowOf) services.designWindowOf = NoDesignWindow;
  if (!services.toggleLine) services.toggleLine = ToggleInOutline;
  if (!services.lineEditor) services.lineEditor = NoLineEditor;
}

HWND OutlDesignWindowOf(WORD outline, HITEM item) { return item ? services.designWindowOf(outline, item) : 0; }

BOOL OutlIsRunningApplication(WORD outline) {
  return RunState.running && outline && outline == OutlApplicationIndex();
}

// This toggles: calling it for a marked item takes the mark away. The new state is read back from
// the outline afterwards.
BOOL OutlSetItemMarked(WORD outline, HITEM item, BOOL tellDesigner, int paintFlag) {
  if (!services.toggleLine(outline, item, paintFlag)) return FALSE;
  // The running application's own outline has no design windows to keep in step, so the toggle is
  // all.
  if (OutlIsRunningApplication(outline)) return TRUE;
  HWND window = services.designWindowOf(outline, item);
  BOOL marked = OutlCall(outline, ItemIsMarked, item);
  if (marked) {
    // Marking makes this window the selected one, even when it is 0. Unmarking clears the
    // selection if it was this window, or if no mark is left in the outline.
    fedSelectedWindow = window;
  } else if (fedSelectedWindow && (fedSelectedWindow == window || !OutlCall(outline, OutlMarkParent))) {
    fedSelectedWindow = 0;
  }
  if (tellDesigner && window) ItemDesigner().selectItem(window, marked);
  else if (marked && fedSelectedWindow) ItemDesigner().addToSelectionRect(fedSelectedWindow);
  if (RunState.running && window) SendMessage(window, kMsgItemMarked, static_cast<WPARAM>(marked), static_cast<LPARAM>(item));
  return TRUE;
}

BOOL OutlSetItemMarkedCur(HITEM item, int paintFlag, BOOL tellDesigner) {
  return OutlSetItemMarked(OutlCurrentIndex(), item, tellDesigner, paintFlag);
}

BOOL OutlSelectItemIn(WORD outline, HITEM item, BOOL select, BOOL takeDesign, BOOL deselectOthers, int paintFlag) {
  // Nothing has been changed yet, so a refused end of the edit leaves the selection whole.
  if (!services.endLineEdit()) return FALSE;
  bool design = !OutlIsRunningApplication(outline);
  HWND itemWindow = design && takeDesign ? services.designWindowOf(outline, item) : 0;
  // Set when the designer already has the item's window selected. That window is then neither
  // deselected nor selected again, only its mark changes.
  bool noted = false;
  if (deselectOthers) {
    if (OutlCall(outline, OutlMarkParent)) {
      for (HITEM m : MarkedIn(outline)) {
        HWND w = design ? services.designWindowOf(outline, m) : 0;
        if (w && w == itemWindow) noted = true;
        OutlSetItemMarked(outline, m, design && w != itemWindow, paintFlag);
      }
    } else if (fedSelectedWindow) {
      // No marks, but the designer may still hold a window on its own; it is let go unless it is
      // the one wanted.
      if (fedSelectedWindow == itemWindow) {
        noted = true;
      } else {
        ItemDesigner().selectItem(fedSelectedWindow, FALSE);
        fedSelectedWindow = 0;
      }
    }
  }
  if (select) return OutlSetItemMarked(outline, item, design && !noted, paintFlag);
  // Without a mark to set, the designer's selection alone moves to the item's window, or to none.
  if (takeDesign && design) {
    fedSelectedWindow = itemWindow;
    if (itemWindow) ItemDesigner().selectItem(itemWindow, TRUE);
  }
  return TRUE;
}

BOOL OutlSelectItem(HITEM item, BOOL select, BOOL takeDesign, BOOL deselectOthers, int paintFlag) {
  return OutlSelectItemIn(OutlCurrentIndex(), item, select, takeDesign, deselectOthers, paintFlag);
}

BOOL OutlClearSelection() { return OutlClearSelectionIn(OutlCurrentIndex()); }

// Item 0 with select and takeDesign off leaves only the deselecting part at work.
BOOL OutlClearSelectionIn(WORD outline) { return OutlSelectItemIn(outline, 0, FALSE, FALSE, TRUE, 0); }

BOOL OutlEditLineIsBlank() {
  HWND editor = services.lineEditor();
  if (!editor || !IsWindow(editor)) return FALSE;
  char text[kEditLineRead + 1] = "";
  GetWindowText(editor, text, sizeof text);
  return OutlTextIsBlank(text);
}
