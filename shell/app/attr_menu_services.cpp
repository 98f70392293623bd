// The shell's routines that the attribute popups call.
#include "shell/app/attr_menu_services.h"

#include "editors/attr_services.h"
#include "editors/class_editor.h"
#include "model/item_find.h"
#include "shell/app/outline_frame.h"
#include "shell/display/display_resources.h"
#include "shell/edc/edc.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/outline_commands.h"
#include "shell/frame/view_set.h"
#include "shell/loop/dialogs.h"
#include "shell/views/line_edit.h"
#include "shell/views/outline_view.h"
#include "shell/views/update_range.h"
#include "shell/views/view_redraw.h"
#include "platform/user/user.h"

namespace {

void ResetUpdateRange() { EdcResetUpdateRange(); }
void InvalidateItemViews(HITEM item) { OedInvalidateItemViews(item, FALSE); }
void GoToItem(HITEM item) { OedShowFoundItem(item); }
// The variables and actions sections show in the outline as the item's
// children of that type.
void OpenItemView(HITEM item, UINT code) {
  HITEM section = ItemFindChildOfType(item, code == 849 ? 118 : 173, FALSE);
  OedShowFoundItem(section ? section : item);
}
void ShowItem(HITEM item) { OedRevealItem(item); }
HWND OutlineFrame() { return hwndOutlineFrame; }
// An item of the class being edited stands for its sample's item.
HITEM ItemOrSample(WORD outline, HITEM item) {
  HITEM sample = OedMapClassToSample(outline, item);
  return sample ? sample : item;
}
// Every top-level window of the program repaints after a value box.
void UpdateOwnWindows() {
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (IsWindowVisible(w)) UpdateWindow(w);
}
BOOL MenuFonts(HFONT* font, HFONT* bold, int* charWidth, int* lineHeight, int* leading) {
  if (!maiDisplay.hfontMenu) return FALSE;
  *font = maiDisplay.hfontMenu;
  *bold = maiDisplay.hfontMenuBold;
  *charWidth = maiDisplay.menuCharWidth;
  *lineHeight = maiDisplay.menuLineHeight;
  *leading = maiDisplay.menuExtLeading;
  return TRUE;
}

const AttrShellServices kServices{EdcEndLineEdit, ResetUpdateRange, EdcRefreshOutline, OedRepaintItemLabelFor,
                                  InvalidateItemViews, OedInvalidateViews, OedBeginViewUpdate, OedEndViewUpdate,
                                  GoToItem, OpenItemView, ShowItem, OedIsClassEditorWindow, ItemOrSample, OutlineFrame,
                                  MaiDisableAppWindows, UpdateOwnWindows, MenuFonts,
                                  nullptr /* the query dialogs install theirs */};

}  // namespace

void MaiInstallAttrMenuServices() { AttrSetShellServices(&kServices); }
