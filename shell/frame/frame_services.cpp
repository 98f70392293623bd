/*
 * Keeps the design windows in step with the outline and holds the single go-to that waits for the
 * message loop. A go-to travels through oedPendingGoToData: OedPendingGoTo fills it and posts a
 * message, and OedRunPendingGoTo empties it and moves the main view. Design windows come and go
 * together through OedCreateDesignWindows and OedDestroyDesignWindows, while
 * OedNewTopLevelWindowItem adds one item with its window. Two global flags are raised here only
 * around the calls that make or place windows. The rest translates between palette positions and
 * item types or passes calls on.
 */
#include "shell/frame/frame_services.h"

#include "shell/frame/tool_window_handles.h"
#include "shell/frame/default_places.h"
#include "windows/item_geometry.h"

#include <iterator>

#include "builtins/dialogs.h"
#include "editors/attr_menu_popup.h"
#include "editors/editors.h"
#include "model/change_notify.h"
#include "model/class_names.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/default_names.h"
#include "model/display_lines.h"
#include "model/error_box.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_create.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/selection.h"
#include "model/type_groups.h"
#include "model/type_info.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/command_line.h"
#include "shell/edc/edc.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/view_set.h"
#include "shell/views/outline_view.h"
#include "shell/views/update_range.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "windows/windows.h"

OedGoToData oedPendingGoToData{0, -1, -1};
// Raised while OedCreateDesignWindows makes the windows and again while it places the tool box,
// but lowered in between, when the position items are refreshed.
BOOL buildingDesignWindows = FALSE;
BOOL creatingNewWindowItem = FALSE;

namespace {

constexpr UINT kNoResources = 2104;  // "Not enough System Resources to create window."
constexpr WORD kFirstDesignWindowId = 4096;

// The MDI client's parent, or 0 while there is no client; OedPendingGoTo then answers FALSE.
HWND Frame() { return hwndMDIClient ? GetParent(hwndMDIClient) : 0; }

// One table serves both directions. The search by type stops at the first match, so a type entered
// twice would always give its earlier position.
struct ToolType {
  int position;
  WORD type;
};
// Page 1: the object tools.
constexpr ToolType kObjectTools[] = {
    {0, 12}, {1, 9},   {2, 16},  {3, 17},  {4, 4},   {5, 5},   {6, 13},  {7, 22},
    {8, 6},  {9, 7},   {10, 8},  {11, 20}, {12, 14}, {13, 15}, {14, 3},  {15, 273},
    {16, 18}, {17, 10}, {18, 11}, {19, 27}, {20, 1},  {21, 66}, {22, 2},  {23, 274},
};
// The object tool whose type is the MDI window on the class page.
constexpr int kMdiToolPosition = 19;
// Page 0: the pointer tools.
constexpr ToolType kPointerTools[] = {{0, 23}, {1, 25}, {2, 24}, {3, 26}};

}  // namespace

BOOL OedPendingGoTo(HWND frame, HITEM item, int start, int end) {
  oedPendingGoToData = {item, start, end};
  if (!frame) return FALSE;
  MSG queued;
  // PM_NOREMOVE leaves the message in the queue. Taking it out here would lose the go-to, since
  // TRUE is returned without posting another.
  if (PeekMessage(&queued, frame, kOedPendingGoToMessage, kOedPendingGoToMessage, PM_NOREMOVE | PM_NOYIELD))
    return TRUE;
  return PostMessage(frame, kOedPendingGoToMessage, 0, 0);
}

// With start -1 the range is found from `end`: OedEditItemRange widens it to the identifier there.
// In the value "Set nCount = 1", end 7 gives the range 4 to 10. With end -1 as well, the item is
// only selected.
BOOL OedGoToItemLater(HITEM item, int end) { return OedPendingGoTo(Frame(), item, -1, end); }

void OedRunPendingGoTo() {
  OedGoToData go = oedPendingGoToData;
  // Emptied before anything runs, so that a go-to requested during the activation or the edit
  // below is kept for its own message.
  oedPendingGoToData = {0, -1, -1};
  if (!hwndMainView || !go.item || !OedIsApplicationCurrent()) return;
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, hwndMainView, 0);
  if (IsIconic(hwndMainView)) OedRestoreIconicView(hwndMainView);
  if (go.start < 0 && go.end < 0) OedSelectInMainView(go.item);
  else OedEditItemRange(hwndMainView, go.item, go.start, go.end);
}

namespace {

// A top-level design window whose item keeps no place opens beside the
// outline instead of over the frame.
void place_if_unplaced(WORD outline, HITEM item, int* placed) {
  HWND w = ItemWindow(item);
  // A child window lives inside another window, so a place beside the outline means nothing to it.
  if (!w || (GetWindowLong(w, GWL_STYLE) & WS_CHILD)) return;
  WndGeometry g;
  WndGetItemGeometry(outline, item, FALSE, &g, nullptr);
  // The count goes up only for a window placed here: items that keep a position leave no gaps in
  // the numbers 0, 1, 2 handed on.
  if (g.positionNotGiven) OedPlaceDesignWindowByDefault(w, g.sizeNotGiven, (*placed)++);
}

}  // namespace

void OedCreateDesignWindows() {
  if (MaiRunOnlyFlag) return;
  buildingDesignWindows = TRUE;
  ClsBuildNameTable();
  WORD outline = OutlCurrentIndex();
  HITEM app = ItemFindByTypePath(0, itype::Application);
  int placed = 0;
  // With the build switch set, or without an application item, the loop has nothing to walk and no
  // window is made.
  for (HITEM c = app && !MaiSwitches.build ? ItemFirstRealChild(app) : 0; c; c = ItemNextRealSibling(c)) {
    if (!ItemIsLine(c)) continue;
    if (!WndOnItemInserted(outline, c)) {
      ErrBox(Frame(), kNoResources);
      // Leaves the loop, not the function: the name table must still be released and the flag
      // lowered. Windows made so far stay.
      break;
    }
    place_if_unplaced(outline, c, &placed);
  }
  ClsReleaseNameTable();
  buildingDesignWindows = FALSE;
  if (MaiSwitches.build || !app) return;
  for (WORD type : {itype::ClassEditorPosition, itype::ToolsPosition}) {
    HITEM found = 0;
    // Takes the first item of the type in tree order; a type that is not found is passed over.
    for (HITEM h = app; h && !found; h = ItemNextInTree(h))
      if (ItemGetType(h) == type) found = h;
    if (found) ItemRefreshViews(found, kOwnTypeProperty);
  }
  // Placed, not moved by the developer: the default place is not kept.
  buildingDesignWindows = TRUE;
  if (hwndToolBox && IsWindow(hwndToolBox) && OedToolWindowPlaceIsDefault(itype::ToolsPosition))
    OedPlaceToolWindowByDefault(hwndToolBox, itype::ToolsPosition);
  buildingDesignWindows = FALSE;
}

void OedDestroyDesignWindows() {
  if (!OedIsApplicationCurrent() || MaiRunOnlyFlag) return;
  // The class editor's sample lives in the application: it goes first.
  OedClassPreviewDiscard(OutlCurrentIndex());
  HITEM app = ItemFindByTypePath(0, itype::Application);
  // The next sibling is read from the item after its window is gone, so destroying a window here
  // must not delete its item.
  for (HITEM c = app ? ItemFirstRealChild(app) : 0; c; c = ItemNextRealSibling(c))
    if (HWND w = ItemWindow(c)) TevDestroyWindow(w);
  designWindowIdCounter = kFirstDesignWindowId;
}

// The item comes first because the window is made from it. Every return after OedBeginViewUpdate
// has to pass OedEndViewUpdate, the failing ones too.
HWND OedNewTopLevelWindowItem(WORD type) {
  OedBeginViewUpdate();
  HITEM parent = ItemFindByTypePath(0, itype::Application);
  HWND parentWindow = 0;
  HITEM root = OedOutlineRoot();
  HITEM first = root ? ItemNextMarked(root) : 0;
  // A form or table made while the first marked item lies inside an MDI window goes into that
  // window. Other types stay directly under the application.
  if (first && ItemTypeIsFormOrTable(type) && ItemIsInsideMdiWindow(first)) {
    HITEM mdi = ItemEnclosingMdiWindow(first);
    HWND mdiWindow = mdi ? ItemWindow(mdi) : 0;
    HITEM contents = 0;
    for (HITEM c = mdi ? ItemFirstChild(mdi) : 0; c && !contents; c = ItemNextSibling(c))
      if (ItemGetType(c) == itype::MDIContents) contents = c;
    // Item parent and window parent change together or not at all; an MDI window that is not open,
    // or has no contents item, leaves both at the application.
    if (mdiWindow && contents) {
      parent = contents;
      parentWindow = mdiWindow;
    }
  }
  WORD line = 0;
  HITEM item = parent ? ItemAppendChild(parent, type, &line) : 0;
  if (!item) {
    OedEndViewUpdate(0);
    return 0;
  }
  WORD outline = OutlCurrentIndex();
  // Class and name are given before the change is announced and the window made, so both already
  // see the finished item.
  OutlApplyDefaultClass(outline, item);
  ItemMakeDefaultName(outline, item);
  ItemNotifyChanged(0, item, kOwnTypeProperty, FALSE);
  creatingNewWindowItem = TRUE;
  HWND window = WndCreateItemWindow(outline, item, parentWindow, 0, 0);
  // Lowered before the result is tested, so that a failed creation does not leave it raised.
  creatingNewWindowItem = FALSE;
  if (!window) {
    ItemDelete(item);
    OedRepaintAllViews();
    OedEndViewUpdate(0);
    return 0;
  }
  UpdateWindow(window);
  ItemRecountLines(item, kLinesExpandOne);
  OedInvalidateViews(ItemLineNumber(item));
  OedEndViewUpdate(0);
  EdcResetUpdateRange();
  // Without a main view the item and its window still stand; only showing and selecting the line
  // is left out.
  if (hwndMainView) {
    OedShowItem(item, TRUE, FALSE);
    OutlSelectItem(item, TRUE, FALSE, TRUE, 0);
    EdcRefreshOutline(0);
    OedRefreshActiveView();
  }
  return window;
}

BOOL OedToolToObjectType(int position, int page, WORD* type) {
  const ToolType* table = page ? kObjectTools : kPointerTools;
  int n = page ? static_cast<int>(std::size(kObjectTools)) : static_cast<int>(std::size(kPointerTools));
  for (int i = 0; i < n; ++i) {
    if (table[i].position != position) continue;
    // Two answers differ from the table: position 19 gives the MDI window on the class page, and
    // 273 comes out as 3, so positions 14 and 15 both give type 3.
    WORD t = table[i].type;
    if (page && position == kMdiToolPosition && OedClassEditorToolPage() == kClassToolPage) t = itype::MDIWindow;
    *type = t == 273 ? 3 : t;
    return TRUE;
  }
  return FALSE;
}

int OedObjectTypeToTool(WORD type, int* page) {
  // Both types share position 19. Type 19 is in neither table and would otherwise fall through to
  // the 0 at the end.
  if (type == 19 || type == 27) {
    *page = 1;
    return 19;
  }
  for (const ToolType& t : kObjectTools)
    if (t.type == type) {
      *page = 1;
      return t.position;
    }
  for (const ToolType& t : kPointerTools)
    if (t.type == type) {
      *page = 0;
      return t.position;
    }
  // An unknown type leaves *page untouched, and 0 is also the position of type 12, so the result
  // alone does not tell the two apart.
  return 0;
}

BOOL OedIsCompilableWindowItem(HITEM item) {
  return item && ItemIsLine(item) && ItemTypeIsTopLevelWindow(ItemGetType(item));
}

BOOL OedEditIsTypedLine() {
  HITEM item = inPlaceEdit ? OutlCurrentItem() : 0;
  return item && ItemIsInsertableChild(item) && !OutlCurrentItemTypeDiffers();
}

BOOL OedNoMessageFilter(const void*) { return FALSE; }

BOOL OedItemInsertedHook(WORD outline, HITEM item) {
  // Only a DesignOptions item is passed on, and its result can be FALSE; other types are accepted
  // with nothing done.
  return ItemGetType(item) == itype::DesignOptions ? WndOnItemInserted(outline, item) : TRUE;
}

LRESULT OedReturnZero() { return 0; }
void OedAttributeMenuHook() {}
void OedPopupMenuButtonUpFwd(HWND window, int trackFlags) { OedPopupMenuButtonUp(window, trackFlags); }
void OedDuplicateObjectsFwd(HWND window, LONG offset) { OedDuplicateObjects(window, offset); }
void OedTabOrderClosedHook() {}
BOOL OedIsAnyOutlineView(HWND window) { return OedIsOutlineView(window, kViewMaskAny); }

void OedRepaintItemLabelFor(WORD outline, HITEM item) {
  // OedRepaintItemLabel is given no outline, so items of other outlines are turned away here,
  // before the item itself is looked at.
  if (outline != OutlApplicationIndex() || !item || ItemIsFlag02(item)) return;
  OedRepaintItemLabel(item);
}
