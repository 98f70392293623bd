// What the attribute popups need of the shell, which sits above them: the
// shell installs its routines at start-up. With nothing installed a line
// edit always ends, nothing is repainted or shown, and items map to
// themselves.
#pragma once

#include "model/item.h"

struct AttrShellServices {
  BOOL (*endLineEdit)(BOOL reselect);           // EdcEndLineEdit
  void (*resetUpdateRange)();                   // EdcResetUpdateRange
  void (*refreshOutline)(HWND window);          // EdcRefreshOutline
  void (*repaintItemLine)(WORD outline, HITEM item);  // OedRepaintItemLine
  void (*invalidateItemViews)(HITEM item);      // OedInvalidateItemViews(item, 0x0F00, 0)
  void (*invalidateViews)(WORD line);           // OedInvalidateViews
  void (*beginViewUpdate)();                    // OedBeginViewUpdate
  void (*endViewUpdate)(int mode);              // OedEndViewUpdate
  void (*goToItem)(HITEM item);                 // OedGoToItem
  void (*openItemView)(HITEM item, UINT code);  // OedOpenItemView for the item
  void (*showItem)(HITEM item);                 // OedShowItem(item, 0, 1)
  BOOL (*isClassEditorWindow)(HWND window);     // OedIsClassEditorWindow
  HITEM (*mapClassToSample)(WORD outline, HITEM item);  // OedMapClassToSample
  HWND (*outlineFrame)();                       // the outline frame window
  HLOCAL (*disableAppWindows)(HWND except, int mode, HLOCAL saved);  // MaiDisableAppWindows
  void (*updateOwnWindows)();                   // MaiUpdateOwnWindows
  // The menu font made at start-up ("CustFont", "CustFontSize"), its bold
  // form, average character width, line height and external leading.
  BOOL (*menuFonts)(HFONT* font, HFONT* bold, int* charWidth, int* lineHeight, int* leading);
  // The query tables' Detail Tables... and Column Conditions... dialogs.
  void (*queryDialog)(WORD outline, HITEM item, BYTE kind);
};

void AttrSetShellServices(const AttrShellServices* services);
const AttrShellServices& AttrServices();
