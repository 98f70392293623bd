// Selection of outline items across the outline views, the form designer
// and the windows of a running application. The views, the line editor and
// the design-window lookup belong to the shell, which installs them here;
// without them marks are toggled in the outline itself and no design
// window exists.
#pragma once

#include "model/item.h"

struct OutlSelectionServices {
  BOOL (*endLineEdit)();                            // FALSE: the edit refused to end
  HWND (*designWindowOf)(WORD outline, HITEM item);  // through "derived from" links
  BOOL (*toggleLine)(WORD outline, HITEM item, int paintFlag);  // the views toggle the mark
  HWND (*lineEditor)();                             // the open line editor window, 0 when none
};
// Null restores the stand-ins.
void OutlSetSelectionServices(const OutlSelectionServices* services);

// The designer object currently selected, 0 when none.
extern HWND fedSelectedWindow;

// Message to a running application's window whose item was (un)marked.
constexpr UINT kMsgItemMarked = 0x2028;

// The design window that shows the item, through the shell's lookup (an
// item of the class open in the Class Editor is shown by its sample); 0
// when none.
HWND OutlDesignWindowOf(WORD outline, HITEM item);

// TRUE when the outline is the application that runs.
BOOL OutlIsRunningApplication(WORD outline);
BOOL OutlSetItemMarked(WORD outline, HITEM item, BOOL tellDesigner, int paintFlag);
BOOL OutlSetItemMarkedCur(HITEM item, int paintFlag, BOOL tellDesigner);
BOOL OutlSelectItemIn(WORD outline, HITEM item, BOOL select, BOOL takeDesign, BOOL deselectOthers, int paintFlag);
BOOL OutlSelectItem(HITEM item, BOOL select, BOOL takeDesign, BOOL deselectOthers, int paintFlag);
BOOL OutlClearSelection();
BOOL OutlClearSelectionIn(WORD outline);
// FALSE when no line editor is open; TRUE when its text (at most 80
// characters read) is empty or only blanks and line ends.
BOOL OutlEditLineIsBlank();
