#include "designer/vbx_prop_editor.h"
#include "designer/designer.h"
#include "designer/handles.h"

#include "designer/caption_edit.h"
#include "designer/class_style.h"
#include "designer/combo_parts.h"
#include "designer/design_filter.h"
#include "designer/drag_drop.h"
#include "designer/gray_text.h"
#include "designer/input_mask.h"
#include "designer/line_drawing.h"
#include "designer/run_cursor.h"
#include "designer/run_validation.h"
#include "designer/selection.h"
#include "designer/size_bar.h"
#include "designer/tab_order.h"
#include "designer/table_hooks.h"
#include "designer/tool_box.h"
#include "windows/containers.h"
#include "windows/design_hooks.h"
#include "windows/user_mode_services.h"
#include "windows/window_identity.h"

WORD designGridActive = 0;
WORD designGridVisible = 0;
WORD designGridWidth = 0;
WORD designGridHeight = 0;

namespace {

BOOL TabOrderMode() { return WndTestGlobalFlags(2); }
BOOL EndEditing(HWND) { return FedEndPendingEdits(); }
// The table's flag means "add to the selection", while FedSelectObject takes the opposite sense,
// hence the negation.
void SelectObject(HWND window, BOOL add) { FedSelectObject(window, !add); }
void SetColumnSelected(HWND column, BOOL on) { FedSetColumnSelected(column, on); }
// The selection is asked of the MDI window itself, but the mark is drawn on its client child,
// which covers the inside of the frame.
void PaintSelectionMark(HWND mdi) {
  HWND client = WndGetClientChild(mdi);
  if (!client || !FedNeedsSelectionMark(mdi)) return;
  HDC dc = GetDC(client);
  FedDrawContainerMark(client, dc);
  ReleaseDC(client, dc);
}
void InvalidateFrameBand(HWND window) { FedInvalidateBorderBand(window, TRUE); }
// A selected design table shows the band inside its edge after painting.
BOOL PaintTableMark(HWND table, HDC dc) {
  if (FedNeedsSelectionMark(table)) FedDrawContainerMark(table, dc);
  return FALSE;
}

// After a resize, the strips along the right and bottom edges where the
// selection band was drawn.
void InvalidateEdgeStrips(HWND window, const RECT* old, const RECT* now) {
  if (!old || !now || !window || IsIconic(window)) return;
  // For type 19 the band lies on the client child, where PaintSelectionMark draws it, so the
  // strips must be invalidated there too.
  HWND target = WndGetItemType(window) == 19 ? WndGetClientChild(window) : window;
  if (!target) return;
  constexpr int kInside = 7;
  if (old->right != now->right) {
    // Starting 7 pixels inside the smaller right edge covers both the old band and the place of
    // the new one. Growing from 200 to 260 gives the strip 193 to 260; shrinking from 260 to 200
    // gives 193 to 200.
    RECT strip{(old->right < now->right ? old->right : now->right) - kInside, 0, now->right, now->bottom};
    InvalidateRect(target, &strip, TRUE);
  }
  if (old->bottom != now->bottom) {
    RECT strip{0, (old->bottom < now->bottom ? old->bottom : now->bottom) - kInside, now->right, now->bottom};
    InvalidateRect(target, &strip, TRUE);
  }
}

// The handles of the window's handle owner, placed on top again.
void RaiseGrabHandles(HWND window) {
  if (FedGetHandleOwner(window)) FedShowGrabHandles(window, 0, FED_HANDLES_POSITION | FED_HANDLES_SHOW, 1);
}

}  // namespace

void FedInstallDesigner() {
  WndDesignerRoutines r{};
  r.tabOrderMode = TabOrderMode;
  r.endEditing = EndEditing;
  r.isSelected = FedIsSelected;
  r.selectObject = SelectObject;
  r.setColumnSelected = SetColumnSelected;
  r.showsSelectionMark = FedNeedsSelectionMark;
  r.paintSelectionMark = PaintSelectionMark;
  r.invalidateEdgeStrips = InvalidateEdgeStrips;
  r.invalidateFrameBand = InvalidateFrameBand;
  r.designModeFilter = FedDesignFilter;
  r.paintDesignWindow = FedPaintDesignWindow;
  r.childDesignProc = FedChildDesignProc;
  r.tableDesignHook = FedTableDesignHook;
  r.tablePaintMark = PaintTableMark;
  r.attachTableHooks = FedAttachTableHooks;
  r.placeComboList = FedKeepComboList;
  r.paintGrayText = FedPaintGrayText;
  r.classStyle = FedClassStyle;
  r.drawLine = FedDrawLine;
  r.drawFrameLine = FedDrawFrameLine;
  r.drawSizeBar = FedDrawSizeBar;
  r.raiseGrabHandles = RaiseGrabHandles;
  WndInstallDesignerRoutines(&r);
  VbxPropEditorInstall();
  WndUserModeRoutines p{};
  p.setPendingField = FedRunSetPendingField;
  p.validatePendingField = FedRunValidatePendingField;
  p.isValidating = FedRunIsValidating;
  p.isOnValidateStack = FedRunIsOnValidateStack;
  p.validatingWindow = FedRunValidatingWindow;
  p.resetValidateStack = FedRunResetValidateStack;
  p.dragDetect = FedDragDetect;
  p.dragTrack = FedDragTrack;
  p.setItemCursor = FedSetItemCursor;
  p.inputMaskFormat = FedInputMaskFormat;
  WndInstallUserModeServices(&p);
}

BOOL FedRegisterPaletteClasses(HINSTANCE instance) {
  FedInstallDesigner();
  return FedRegisterToolBoxClasses(instance);
}

BOOL FedAnyOwnWindowOpen() {
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (WndIsOwnWindow(w)) return TRUE;
  return FALSE;
}

// A window must be a top-level item first. After that a form counts unless it is the client child
// of another window, while types 19 and 403 count without that test.
BOOL FedIsDesignTopWindow(HWND window) {
  if (!WndIsTopLevelItem(window)) return FALSE;
  WORD type = WndGetItemType(window);
  return (WndIsFormClass(window) && !WndIsClientChild(window)) || type == 19 || type == 403;
}


int FedOleNotify(DWORD, int, DWORD) { return 1; }
