/*
 * Defines the values the views, the frame and the line editor share, and sets them back to none in
 * one call. The reset also clears the redraw code's nesting depth, pending line and update range,
 * so that no update begun before it carries over. The function pointers start as null and are not
 * touched by the reset.
 */
#include "shell/views/view_state.h"

#include "model/display_lines.h"
#include "shell/views/view_redraw.h"

HWND hwndMDIClient = 0;
HWND hwndActiveView = 0;
HWND hwndMainView = 0;
HWND hwndCurObjectView = 0;
HITEM hItemCurWindow = 0;
HWND inPlaceEdit = 0;
HWND hwndEditView = 0;
BOOL inViewPaint = FALSE;
int hScrollRepeat = 0;
BOOL destroyingLineEditor = FALSE;
BOOL loadingApplication = FALSE;
BOOL sectionViewSwitching = FALSE;
HITEM hItemAttrMenu = 0;
HITEM hItemAttrBox = 0;
HWND hwndAttrBoxView = 0;
BOOL (*oedEditItemWhole)(HWND view, HITEM item) = nullptr;
LRESULT (*oedViewMouse)(HWND view, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
BOOL (*oedViewSetCursor)(HWND view) = nullptr;
void (*oedViewDragTick)(HWND view) = nullptr;
void (*oedRefreshFrameParts)() = nullptr;
void (*oedMarksToggled)() = nullptr;

void OedResetViewState() {
  hwndMDIClient = hwndActiveView = hwndMainView = hwndCurObjectView = 0;
  hItemCurWindow = 0;
  inPlaceEdit = hwndEditView = 0;
  inViewPaint = destroyingLineEditor = loadingApplication = sectionViewSwitching = FALSE;
  hScrollRepeat = 0;
  hItemAttrMenu = hItemAttrBox = 0;
  hwndAttrBoxView = 0;
  viewUpdateDepth = 0;
  viewPendingLine = kNoLine;
  OedResetUpdateRange();
}
