#include "windows/design_sync.h"

#include <cstring>

#include "compiler/compiler.h"
#include "model/attr_cache.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "windows/apply_attrs.h"
#include "windows/accessory_frames.h"
#include "windows/apply_pictures.h"
#include "windows/containers.h"
#include "windows/ctl_class_check.h"
#include "windows/ctl_libraries.h"
#include "windows/drawn_objects.h"
#include "windows/fonts.h"
#include "windows/geometry.h"
#include "windows/geometry_writeback.h"
#include "windows/item_attrs.h"
#include "windows/item_create.h"
#include "windows/item_geometry.h"
#include "windows/menu_build.h"
#include "windows/routing.h"
#include "windows/scroll_ranges.h"
#include "windows/type_defaults.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

// Set to 1 by Recreate once the old window is destroyed, even when no new window follows.
WORD wndRecreatedMarker = 0;
WndCompileOptions wndCompileOptions{};

namespace {

// Any entry may be null, so each use tests it first; some hooks replace a built-in step, others
// add one that is otherwise skipped.
WndDesignSyncHooks hooks{};
// A connect value's copy holds up to 100 bytes, its terminating zero included.
constexpr int kDbConnectCopy = 100;
// Creation's answer for items that make no window of their own.
const HWND kNoWindow = 0xFFFF;

// The nearest item from `item` up that has a live window, and the window.
HWND WindowOf(HITEM item, HITEM* owner) {
  // A handle whose window is gone counts as no window, and the climb goes on to the parent.
  for (HITEM h = item; h; h = ItemParent(h)) {
    HWND w = ItemWindow(h);
    if (w && IsWindow(w)) {
      if (owner) *owner = h;
      return w;
    }
  }
  if (owner) *owner = 0;
  return 0;
}

// A client child sits inside a frame window. Caption, placing, activation and destruction act on
// the frame, while type queries and repainting use the inner window.
HWND FrameOrSelf(HWND window) {
  return WndIsClientChild(window) && GetParent(window) ? GetParent(window) : window;
}

// An installed hook takes over completely. Otherwise an MDI child has to go through WM_MDIDESTROY
// to its MDI client, which keeps its own record of children and of the active one; a plain
// DestroyWindow would bypass that.
BOOL DestroyItemWindow(HWND window) {
  if (hooks.destroyWindow) return hooks.destroyWindow(window);
  HWND w = FrameOrSelf(window);
  if (WndIsMdiChildItem(w) && GetParent(w)) {
    SendMessage(GetParent(w), WM_MDIDESTROY, static_cast<WPARAM>(w), 0);
    return TRUE;
  }
  return DestroyWindow(w);
}

// The parent a window of the item is made in: the form of a control, the
// MDI window of an MDI child, none for a top-level window.
HWND CreationParent(HITEM item) {
  // The nearest window or class-derived ancestor decides. When it has no live window the answer is
  // 0 at once, without looking further up, so 0 can also mean a parent that is not open;
  // HasParentItemWindow tells the two cases apart.
  for (HITEM p = ItemParent(item); p; p = ItemParent(p)) {
    if (!ItemIsWindowItem(p) && !ItemIsClassDerived(p)) continue;
    HWND w = ItemWindow(p);
    return w && IsWindow(w) ? w : 0;
  }
  return 0;
}

bool HasParentItemWindow(HITEM item) {
  for (HITEM p = ItemParent(item); p; p = ItemParent(p))
    if (ItemIsWindowItem(p) || ItemIsClassDerived(p)) return true;
  return false;
}

// Styles are fixed at creation: the window is made again, active and
// selected when the old one was.
HWND Recreate(WORD outline, HITEM item, HWND window) {
  HWND parent = CreationParent(item);
  // Parent and activity are read before the destruction, which would change the active window.
  bool wasActive = GetActiveWindow() == FrameOrSelf(window);
  DestroyItemWindow(window);
  wndRecreatedMarker = 1;
  // The item belongs inside a window that is not open. Creating it with parent 0 would make it
  // top-level, so it stays without a window.
  if (HasParentItemWindow(item) && !parent) return 0;
  HWND made = WndCreateItemWindow(outline, item, parent, FALSE, nullptr);
  if (made && made != kNoWindow && wasActive) SetActiveWindow(FrameOrSelf(made));
  return made;
}

// Accepts a form or a control on it; for a control the marks of its parent form are updated.
void UpdatePageMarks(HWND window) {
  HWND form = window && WndIsFormChildControl(window) ? GetParent(window) : window;
  if (form && hooks.updatePageMarks) hooks.updatePageMarks(form);
}

bool IsPositionAttr(WORD b) {
  switch (b) {
    case itype::BeginX: case itype::BeginY: case itype::Coordinates: case itype::WindowHeight:
    case itype::WindowLeft: case itype::WindowPosition: case itype::WindowTop: case itype::WindowWidth:
    case itype::EndX: case itype::EndY: return true;
    default: return false;
  }
}

bool IsStyleAttr(WORD b) {
  switch (b) {
    case itype::AlwaysShowList: case itype::Border: case itype::DialogType: case itype::Editable:
    case itype::Justify: case itype::Maximizable: case itype::Minimizable: case itype::Resizable:
    case itype::Sorted: case itype::SystemMenu: case itype::VertScroll: case itype::WordWrap:
    case itype::MSWinStyle: case itype::MSWinStyleEx: case itype::TableView: case itype::BrowseBar: return true;
    // This range test relies on the item type constants from CustVertScroll to CustHollow staying
    // contiguous; a constant placed between them becomes a style attribute.
    default: return b >= itype::CustVertScroll && b <= itype::CustHollow;
  }
}

bool IsMenuType(WORD t) {
  switch (t) {
    case itype::MenuColumn: case itype::MenuItem: case itype::MenuRow: case itype::MenuSeparator:
    case itype::PopupMenu: case itype::ObjectMenu: case itype::WindowsMenu: case itype::PopupMenuTitle:
    case itype::PopupMenuName: case itype::NamedWindowsMenu: return true;
    default: return false;
  }
}

bool IsStatementType(WORD t) {
  switch (t) {
    case itype::BreakStmt: case itype::ElseIfStmt: case itype::ElseStmt: case itype::FunctionCall:
    case itype::IfStmt: case itype::JumpStmt: case itype::LoopStmt: case itype::OnSqlError:
    case itype::ReturnStmt: case itype::SetStmt: case itype::WhileStmt: return true;
    default: return false;
  }
}

bool IsTopLevelItemType(WORD t) { return t == 1 || t == 2 || t == 66 || t == 274; }

void ApplyText(HITEM a, WORD b, HWND window, HITEM windowItem) {
  char text[256] = {};
  // The change may arrive on the title attribute item itself or on the window item. In the first
  // case its parent holds the attribute, so the lookup starts there.
  if (b == itype::WindowTitle) WndAttrText(ItemGetType(a) == b ? ItemParent(a) : a, b, text, sizeof text);
  else ItemTextCopy(windowItem, WND_OWN_VALUE, text, sizeof text, FALSE, nullptr);
  WORD type = WndGetItemType(window);
  // For these three window types the text "(untitled)" is shown as an empty caption.
  if ((type == 6 || type == 20 || type == 22) && !std::strcmp(text, "(untitled)")) text[0] = 0;
  SetWindowText(FrameOrSelf(window), text);
  InvalidateRect(window, nullptr, TRUE);
}

void ApplyDesignVisible(WORD outline, HITEM a, HITEM owner, HWND window) {
  // Starts above the attribute item when the change arrived there, then climbs to the nearest
  // window or class-derived item, whose window is the one to open or close.
  HITEM target = ItemGetType(a) == itype::DesignVisible ? ItemParent(a) : a;
  while (target && !ItemIsWindowItem(target) && !ItemIsClassDerived(target)) target = ItemParent(target);
  if (!target) return;
  HWND own = ItemWindow(target);
  if (own && !IsWindow(own)) own = 0;
  (void)owner;
  (void)window;
  if (WndAttrYes(target, itype::DesignVisible)) {
    if (own) {
      WndBringItemToTop(own);
      return;
    }
    // An item under a window item needs that window open. If it is not, nothing is created now; an
    // item with no such ancestor keeps parent 0 and becomes top-level.
    HWND parent = 0;
    if (HITEM mdi = ItemParent(target); mdi && HasParentItemWindow(target)) {
      parent = CreationParent(target);
      if (!parent) return;
    }
    // Raised for the length of this one creation, so it has to be lowered again right after it.
    designShowFlag = 1;
    WndCreateItemWindow(outline, target, parent, FALSE, nullptr);
    designShowFlag = 0;
  } else if (own) {
    DestroyItemWindow(own);
  }
}

// The application's compile options: a changed value discards the
// compiled code.
void ApplyCompileOption(HITEM a, WORD b) {
  HITEM holder = ItemGetType(a) == b ? ItemParent(a) : a;
  WORD value = holder ? static_cast<WORD>(WndAttrYes(holder, b) ? 1 : 0) : 0;
  // Whatever is not one of the first three lands in use40ScopeRules. An option added to
  // IsCompileOption therefore needs its own branch here, or it would overwrite that value.
  WORD* slot = b == itype::QualifyExtReferences    ? &wndCompileOptions.qualifyExtReferences
               : b == itype::NoMultipleInstances   ? &wndCompileOptions.noMultipleInstances
               : b == itype::DoRuntimeExtVarChecks ? &wndCompileOptions.doRuntimeExtVarChecks
                                                   : &wndCompileOptions.use40ScopeRules;
  if (*slot == value) return;
  *slot = value;
  CmpDiscardCompiled();
  OutlSetFlag02(FALSE);
}

void ApplyToolPosition(WORD outline, HITEM a, WORD b) {
  // The position item itself, from one of its attributes or from above.
  HITEM position = 0;
  for (HITEM h = a; h && !position; h = ItemParent(h))
    if (ItemGetType(h) == b) position = h;
  // With no position item at or above a, it is looked for below, as when the change arrives on an
  // item that holds the positions.
  if (!position) position = ItemFindChildOfType(a, b, TRUE);
  if (!position) return;
  switch (b) {
    case itype::OptionsPosition:
      if (hooks.applyOptionsBoxItem) hooks.applyOptionsBoxItem(position);
      return;
    case itype::OutlinePosition:
      if (hooks.mainWindow)
        if (HWND main = hooks.mainWindow()) ItemApplyDesignChange(outline, position, main);
      return;
    case itype::OutlineState:
      if (hooks.applyOutlineState) hooks.applyOutlineState(WndAttrChoice(position, itype::OutlineState));
      return;
    default: {
      HWND tool = hooks.toolWindow ? hooks.toolWindow(b) : 0;
      // A position without the Visible attribute counts as visible. Visible with no window opens
      // the tool, hidden with a window closes it, visible with a window moves it, and hidden
      // without one needs nothing.
      BOOL visible = !WndHasAttr(position, itype::Visible) || WndAttrYes(position, itype::Visible);
      if (visible && !tool) {
        if (hooks.openToolWindow) hooks.openToolWindow(b, TRUE);
      } else if (!visible && tool) {
        if (hooks.openToolWindow) hooks.openToolWindow(b, FALSE);
      } else if (tool) {
        ItemApplyDesignChange(outline, position, tool);
      }
      return;
    }
  }
}

bool IsToolPosition(WORD b) {
  return b == itype::OptionsPosition || b == itype::OutlinePosition || b == itype::OutlineState ||
         b == itype::ToolsPosition || b == itype::ClassEditorPosition;
}

bool IsCompileOption(WORD b) {
  return b == itype::QualifyExtReferences || b == itype::NoMultipleInstances || b == itype::DoRuntimeExtVarChecks ||
         b == itype::Use40ScopeRules;
}

// The tool position an attribute item lies under, 0 for none.
WORD ToolPositionAbove(HITEM a) {
  for (HITEM h = a; h; h = ItemParent(h))
    if (IsToolPosition(ItemGetType(h))) return ItemGetType(h);
  return 0;
}

// Declared ahead because ApplyToWindow and ApplyByType call it again, for a related attribute or
// for the parent item.
void Apply(WORD outline, HITEM a, WORD b);

// The library item at or above a, read again and merged; views left
// showing removed items close.
void RefreshInclude(HITEM a) {
  HITEM library = a;
  while (library && ItemGetType(library) != itype::DBInclude && ItemGetType(library) != itype::IncludeFile &&
         ItemGetType(library) != itype::SelectInclude)
    library = ItemParent(library);
  if (!library || !hooks.refreshInclude) return;
  hooks.refreshInclude(library);
  // Views are dropped after the refresh, since the refresh is what removes items from under them.
  if (hooks.dropEmptyViews) hooks.dropEmptyViews();
}

// A database include's connect value: the copy the include was read with
// is replaced when the text changed, and the include read again.
void ApplyDbConnect(HITEM value) {
  if (!value || !ItemHasAttrRecord(value, DK_STRUCT)) return;
  // The copy buffer has one byte more than is read into it, so it stays zero-terminated even when
  // the record fills all 100 bytes.
  char text[kDbConnectCopy] = {}, copy[kDbConnectCopy + 1] = {};
  ItemTextCopy(value, WND_OWN_VALUE, text, sizeof text, FALSE, nullptr);
  ItemGetAttr(value, DK_STRUCT, copy, kDbConnectCopy);
  if (!std::strncmp(text, copy, sizeof text)) return;
  // Stored before the include is read, so that a further call with the same text finds both equal
  // and stops. The length counts the zero: "abc" is stored as 4 bytes.
  ItemStoreAttr(value, DK_STRUCT, text, static_cast<WORD>(std::strlen(text) + 1));
  RefreshInclude(value);
}

// The design windows of the type whose defaults hold the display style.
void ApplyDisplayStyleDefaults(WORD outline, HITEM attr) {
  HITEM defaults = attr ? ItemParent(attr) : 0;
  if (!defaults) return;
  // The hook does the whole job when present; the loop below is the fallback and restyles design
  // windows of the one matching type.
  if (hooks.refreshDesignClass) {
    hooks.refreshDesignClass(outline, attr);
    return;
  }
  WORD d = ItemGetType(defaults);
  WORD wanted = d == itype::DialogBoxDefs ? itype::DialogBox : d == itype::FormWindowDefs ? itype::FormWindow
              : d == itype::FormToolBarDefs ? itype::FormToolBar : 0;
  if (!wanted) return;
  // The lambda captures nothing so that it can serve as a plain callback; the wanted type travels
  // through the data pointer. Returning TRUE keeps the enumeration going.
  WndForEachChild(0, [](HWND w, LPVOID data) -> BOOL {
    if (!WndIsRunMode(w) && WndGetItemType(w) == *static_cast<WORD*>(data)) WndApplyDisplayStyle(w);
    return TRUE;
  }, &wanted);
}

// The size a "... Editable? No" setting holds to the class's value.
WORD EditableSizeAttr(WORD b, WORD windowType) {
  // For a table column the width is held in ColumnWidth, for other windows in WindowWidth. An
  // attribute that is neither of the two editable ones tested here gives the tool bar size.
  if (b == itype::WindowWidthEditable) return windowType == itype::TableColumn ? itype::ColumnWidth : itype::WindowWidth;
  return b == itype::WindowHeightEditable ? itype::WindowHeight : itype::FormToolBarSize;
}

// Step 2: changes a live window shows at once. TRUE when done.
bool ApplyToWindow(WORD outline, HITEM a, WORD b, HWND window, HITEM windowItem) {
  // The answer steers Apply: TRUE ends the work on the windows, FALSE lets ApplyByType run as
  // well. Some cases below do their part and still answer FALSE.
  WORD wtype = WndGetItemType(window);
  switch (b) {
    case itype::GroupBox: case itype::BkgdText: case itype::WindowTitle:
      ApplyText(a, b, window, windowItem);
      return true;
    case itype::Frame: case itype::Line:
      return true;
    case itype::BkgdColor: case itype::BorderColor: case itype::LineColor: case itype::TextColor:
      WndApplyItemColors(window, outline, windowItem, FALSE, TRUE);
      return true;
    case itype::BorderStyle: case itype::BorderThick: case itype::Corners:
      WndApplyFrameStyle(window, TRUE);
      return true;
    case itype::ChildVisible:
      if (wtype == itype::TableColumn) {
        // The table item lies two levels above the column item, and it is the table that shows the
        // change.
        ItemRecreateTableColumns(outline, ItemParent(ItemParent(windowItem)));
      } else {
        // The area is invalidated in the parent before the window is shown or hidden, so what lies
        // behind it is repainted too.
        RECT r{};
        if (WndGetItemRect(window, &r) && GetParent(window)) InvalidateRect(GetParent(window), &r, TRUE);
        WndShowItem(window, WndAttrYes(windowItem, itype::ChildVisible) ? SW_SHOW : SW_HIDE);
        UpdatePageMarks(window);
      }
      return true;
    case itype::ColumnTitle: case itype::ColumnWidth:
      // The change may come from a column or from the table, so the climb skips column items and
      // stops at the first other window item.
      for (HITEM t = windowItem; t; t = ItemParent(t))
        if (ItemIsWindowItem(t) && ItemGetType(t) != itype::TableColumn) {
          ItemRecreateTableColumns(outline, t);
          break;
        }
      return true;
    case itype::FontEnh: case itype::FontName: case itype::FontSize:
      WndApplyItemFont(window, outline, windowItem, FALSE, TRUE);
      if (wtype == 1) FrmSetScrollRanges(window, FALSE);
      return true;
    case itype::FormSize:
      FrmRefreshDrawnFonts(window, TRUE);
      FrmSetScrollRanges(window, FALSE);
      UpdatePageMarks(window);
      return true;
    case itype::InitState: {
      WORD state = WndAttrChoice(windowItem, itype::InitState);
      // Choice 0 is maximized, 1 minimized, and any other value shows the window in its normal
      // state.
      ShowWindow(FrameOrSelf(window), state == 0 ? SW_SHOWMAXIMIZED : state == 1 ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
      return true;
    }
    case itype::LineThick: case itype::LineStyle:
      WndApplyLineStyle(window, TRUE);
      return true;
    case itype::PictFile: case itype::PictFile2: case itype::PictStore:
      WndLoadPictureContent(window, TRUE);
      if (wtype == 6 || wtype == 20) InvalidateRect(window, nullptr, TRUE);
      return true;
    case itype::PictFit: case itype::ScaleHeight: case itype::ScaleWidth:
      WndApplyPictureFit(window, TRUE);
      return true;
    case itype::ColorTransparent:
      WndApplyTransparentColor(window, TRUE);
      return true;
    case itype::ButtonStyle:
      WndApplyButtonStyle(window, TRUE);
      return true;
    case itype::ImageStyle:
      WndApplyImageStyle(window, TRUE);
      return true;
    case itype::TileToParent:
      WndApplyFrameStyle(window, TRUE);
      WndOrderGraphics(GetParent(window));
      InvalidateRect(window, nullptr, TRUE);
      // The window is done, but ApplyByType still gets the change and can carry it up to the
      // parent item.
      return false;
    case itype::CustTileToParent:
      WndApplyTileToParent(outline, windowItem, window, TRUE);
      return false;
    case itype::FormToolBarSize:
      if (wtype == itype::FormToolBar) {
        HWND frame = GetParent(window);
        WORD ftype = frame ? WndGetItemType(frame) : 0;
        // Inside an accessory frame or an MDI window all bars of the frame are laid out together,
        // since the size of one shifts the others; elsewhere the bar is laid out alone.
        if (ftype == itype::AccFrame || ftype == itype::MDIWindow) WndLayoutFormBars(frame);
        else WndLayoutToolBar(window, nullptr);
      }
      return false;
    case itype::FormToolBarSide: case itype::AccesoriesEnabledYes: case itype::StatusBarVisible:
    case itype::FormToolBarVisible: case itype::AccesoriesEnabledNo:
      WndApplyAccessorySetting(outline, window, Recreate);
      return true;
    case itype::FormDispStyle:
      WndApplyDisplayStyle(window);
      return false;
    case itype::WindowWidthEditable: case itype::WindowHeightEditable: case itype::FormToolBarSizeEditable:
      // Once a size is no longer editable, the matching size attribute is applied again, so the
      // window returns to the size its item now yields.
      if (!WndAttrYes(windowItem, b)) Apply(outline, windowItem, EditableSizeAttr(b, wtype));
      return false;
    default: break;
  }
  if (IsPositionAttr(b)) {
    // A missing DesignVisible counts as yes. An item set to no is not moved, yet the change still
    // counts as done.
    if (!WndHasAttr(windowItem, itype::DesignVisible) || WndAttrYes(windowItem, itype::DesignVisible))
      ItemApplyDesignChange(outline, windowItem, window);
    return true;
  }
  if (IsStyleAttr(b)) {
    // Editable and Sorted need a new window for types 14 and 15 alone; for others the change
    // passes on to ApplyByType.
    if ((b == itype::Editable || b == itype::Sorted) && wtype != 14 && wtype != 15) return false;
    if (b == itype::Justify && wtype == itype::TableColumn) return true;
    HWND made = Recreate(outline, windowItem, window);
    // Recreate can answer 0 or kNoWindow, and neither may be used as a window, so both are ruled
    // out before the type is read.
    if (made && made != kNoWindow &&
        ((b == itype::Border && WndGetItemType(made) == 4) || (b == itype::AlwaysShowList && WndGetItemType(made) == 15)))
      UpdatePageMarks(made);
    return true;
  }
  return false;
}

// Step 5: changes of items that have no window of their own to restyle.
void ApplyByType(WORD outline, HITEM a, WORD b, HWND window) {
  // Tool positions come first because attributes under them, such as Visible, also occur on
  // ordinary windows. A change to Visible below ToolsPosition is thus applied as a change of
  // ToolsPosition.
  if (IsToolPosition(b) || ToolPositionAbove(a)) {
    ApplyToolPosition(outline, a, IsToolPosition(b) ? b : ToolPositionAbove(a));
    return;
  }
  if (IsCompileOption(b)) {
    ApplyCompileOption(a, b);
    return;
  }
  switch (b) {
    case itype::Application: case itype::AutoCreate: case itype::Country:
      return;
    case itype::DesignVisible:
      ApplyDesignVisible(outline, a, 0, window);
      return;
    case itype::ListInitialization:
      WndListItemChanged(outline, a);
      return;
    case itype::Menu: case itype::PopupMenu: case itype::WindowsMenu: case itype::NamedPopupMenu:
    case itype::NamedWindowsMenu:
      WndMenuItemChanged(outline, a);
      return;
    case itype::DBConnectDB: case itype::DBConnectPassword: case itype::DBConnectUser:
      // The change may arrive on the connect value itself or on an item that holds it, hence the
      // search below a.
      if (outline == OutlApplicationIndex()) ApplyDbConnect(ItemGetType(a) == b ? a : ItemFindChildOfType(a, b, FALSE));
      return;
    case itype::DBInclude: case itype::IncludeFile: case itype::SelectInclude:
      if (outline == OutlApplicationIndex()) RefreshInclude(a);
      return;
    case itype::FormDispStyleDefs:
      ApplyDisplayStyleDefaults(outline, ItemGetType(a) == b ? a : ItemFindChildOfType(a, b, FALSE));
      return;
    default: break;
  }
  BOOL isControl = FALSE;
  WORD objectType = 0;
  if (WndDefaultsItemType(b, &objectType, &isControl)) {
    // Type defaults reach windows for the current outline alone; the same change in another
    // outline ends here.
    if (outline == OutlCurrentIndex()) WndApplyTypeDefaults(a, FALSE, TRUE);
    return;
  }
  if (IsMenuType(b)) {
    WndMenuItemChanged(outline, a);
    return;
  }
  // A selector of a Select From include brings its library in afresh.
  if (outline == OutlApplicationIndex() && ItemTypeCanContain(itype::SelectInclude, b)) {
    for (HITEM h = a; h; h = ItemParent(h))
      if (ItemGetType(h) == itype::SelectInclude) {
        RefreshInclude(h);
        return;
      }
  }
  // From here on the change would climb to the parent. Statements and top-level items stop it, as
  // do an MDI window at or above the item, a class definition, a custom control or a top-level
  // item as parent.
  if (IsStatementType(b) || IsTopLevelItemType(b)) return;
  HITEM parent = ItemParent(a);
  if (!parent) return;
  for (HITEM p = a; p; p = ItemParent(p))
    if (ItemGetType(p) == itype::MDIWindow) return;
  WORD ptype = ItemGetType(parent);
  if (ptype == itype::CustControl || ItemIsClassDef(parent) || IsTopLevelItemType(ptype)) return;
  // The parent is applied under its own type, as if it had changed itself. Each round moves one
  // level up, so the climb ends at a stop above or at the root.
  Apply(outline, parent, ptype);
}

// Another class or library: the old control data belongs to the old class,
// and the window is made again over the new class.
void ApplyCustomClass(WORD outline, HITEM a, WORD b, HWND window) {
  // A new class name drops the stored control data, a new DLL name keeps it. The removal comes
  // before the window is made again, so that the new window does not start with data of the old
  // class.
  if (b == itype::MSWinClass) CtlRemoveCustomData(outline, a);
  WndCheckCustomControlClass(outline, a, TRUE);
  if (window) Recreate(outline, a, window);
}

void Apply(WORD outline, HITEM a, WORD b) {
  if (!a) return;
  // From here b is a real type. Example: a font size item below a button arrives as FontSize;
  // WindowOf climbs to the button's window, ApplyToWindow sets the font there and answers TRUE,
  // and ApplyByType is not reached.
  if (b == WND_OWN_VALUE) b = ItemGetType(a);
  HITEM windowItem = 0;
  HWND window = WindowOf(a, &windowItem);
  // Outline views are refreshed before the run-mode test, so they follow the change even when the
  // window itself is left alone. An attribute applied on behalf of another item does not refresh
  // them.
  if (outline == OutlApplicationIndex() && b == ItemGetType(a) && hooks.refreshItemViews) hooks.refreshItemViews(a, 2);
  if (window && WndIsRunMode(window)) return;
  bool done = window && ApplyToWindow(outline, a, b, window, windowItem);
  // When b differs from the item's type, the item is the holder of the attribute and not the
  // attribute itself; items derived from it are then told of the change.
  if (b != ItemGetType(a)) WndClassChangeToDerived(outline, a, b);
  if (!done && (b == itype::MSWinClass || b == itype::DLLName) && ItemGetType(a) == itype::CustControl)
    ApplyCustomClass(outline, a, b, windowItem == a ? window : 0);
  if (!done) ApplyByType(outline, a, b, window);
}

}  // namespace

// The record is copied, so the caller's may go away afterwards; null clears every hook.
void WndSetDesignSyncHooks(const WndDesignSyncHooks* h) { hooks = h ? *h : WndDesignSyncHooks{}; }
const WndDesignSyncHooks& WndGetDesignSyncHooks() { return hooks; }

void WndApplyAttrToWindow(WORD outline, HITEM owner, WORD attr) {
  if (!owner) return;
  // Attribute lookups made by Apply would otherwise be answered from values cached before the
  // change.
  ItemPropCacheClear();
  OutlCall(outline, Apply, outline, owner, attr);
}

void ItemRefreshViews(HITEM item, WORD attr) { WndApplyAttrToWindow(OutlCurrentIndex(), item, attr); }

// Handles a change of the item as a whole, not of one attribute: depending on its type the table,
// the drawing order, the menus, the list or the derived classes are brought up to date. TRUE means
// that an item was given, not that a window changed.
BOOL ItemApplyChangeToWindow(HITEM item) {
  if (!item) return FALSE;
  ItemPropCacheClear();
  HWND window = ItemWindow(item);
  if (window && !IsWindow(window)) window = 0;
  WORD type = ItemGetType(item);
  WORD outline = OutlCurrentIndex();
  if (window && type == itype::TableColumn) ItemRecreateTableColumns(outline, ItemParent(ItemParent(item)));
  if (window && (type == itype::Frame || type == itype::Line || type == itype::Pict)) WndOrderGraphics(GetParent(window));
  if (IsMenuType(type)) WndMenuItemChanged(outline, item);
  else if (type == itype::ListValue) WndListItemChanged(outline, item);
  else if (type == itype::BaseClassRef) WndPropagateClassChange(outline, ItemEnclosingClassDef(item));
  if (hooks.refreshItemViews && ItemParent(item)) hooks.refreshItemViews(ItemParent(item), 3);
  return TRUE;
}

BOOL ItemApplyDesignChange(WORD outline, HITEM item, HWND window) {
  if (!window || !IsWindow(window) || !item) return FALSE;
  WORD wtype = WndGetItemType(window);
  // The bar's size goes through the layout code, which places it within its frame, so no rectangle
  // is worked out here.
  if (wtype == itype::FormToolBar) {
    WndApplyAttrToWindow(outline, item, itype::FormToolBarSize);
    return TRUE;
  }
  bool own = WndIsOwnWindow(window) != 0;
  // A child window that is not one of the layer's own is left where it is and reported as done; a
  // foreign top-level window, such as the main window, is still moved.
  if (!own && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) return TRUE;
  bool formChild = own && WndIsFormChildControl(window);
  POINT cs{};
  if (own) {
    // A control is measured in the font of its form, so that positions on one form share the same
    // units.
    HWND measured = formChild ? GetParent(window) : window;
    WndGetFontCharSize(static_cast<HFONT>(SendMessage(measured, WM_GETFONT, 0, 0)), &cs);
  }
  // Without a usable font size the shared size serves, and 8 by 16 when that is not set either; a
  // zero size would make the conversion worthless.
  if (cs.x <= 0 || cs.y <= 0) cs = wndCharSize.x > 0 ? wndCharSize : POINT{8, 16};
  int x = 0, y = 0, w = 0, h = 0;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  WORD itype_ = OutlCall(outline, ItemGetType, item);
  bool windowItem = OutlCall(outline, ItemIsWindowItem, item) || OutlCall(outline, ItemIsClassDerived, item);
  // Window items get a full geometry. Position items take the other way, where a default position
  // or size is kept by telling SetWindowPos not to move or not to size.
  if (windowItem && itype_ != itype::WindowPosition) {
    WndGeometry g;
    WndGetItemGeometry(outline, item, WndIsMdiChildItem(FrameOrSelf(window)), &g, &cs);
    x = g.x, y = g.y, w = g.width, h = g.height;
  } else {
    WndItemPixels r = OutlCall(outline, WndItemRectPixels, item, cs, cs);
    x = r.left, y = r.top, w = r.width, h = r.height;
    if (r.positionDefault) flags |= SWP_NOMOVE;
    if (r.sizeDefault) flags |= SWP_NOSIZE;
  }
  if (formChild) {
    // Item positions count from the canvas origin, window positions from the visible corner: x 300
    // on a form scrolled by 120 becomes 180.
    POINT offset{};
    WndGetScrollOffset(GetParent(window), 1, &offset);
    x -= offset.x, y -= offset.y;
    if (hooks.moveObject) hooks.moveObject(window, x, y, w, h);
    else SetWindowPos(window, 0, x, y, w, h, flags);
    UpdatePageMarks(window);
    return TRUE;
  }
  SetWindowPos(FrameOrSelf(window), 0, x, y, w, h, flags);
  return TRUE;
}

BOOL ItemRecreateTableColumns(WORD outline, HITEM table) {
  if (!table) return FALSE;
  // The new control font and a full repaint are what bring the columns up to date. The answer is
  // TRUE for any table item, with or without a window.
  ItemRecreateControlFont(outline, table);
  HWND window = OutlCall(outline, ItemWindow, table);
  if (window && IsWindow(window)) InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

BOOL ItemRecreateTableColumnsCurrent(HITEM table) { return ItemRecreateTableColumns(OutlCurrentIndex(), table); }

void WndMenuItemChanged(WORD outline, HITEM item) {
  for (HITEM h = item; h; h = OutlCall(outline, ItemParent, h)) {
    WORD t = OutlCall(outline, ItemGetType, h);
    if (OutlCall(outline, ItemIsClassDef, h)) {
      // The windows made from the class show its menu again.
      WndWalkClassWindows(t, itype::Menu, FALSE);
      return;
    }
    if (OutlCall(outline, ItemIsWindowItem, h) || OutlCall(outline, ItemIsClassDerived, h) ||
        t == itype::NamedPopupMenu || t == itype::NamedWindowsMenu || t == itype::NamedPopupMenuList) {
      WndRebuildMenusForItem(outline, h);
      return;
    }
  }
}

void WndListItemChanged(WORD outline, HITEM item) {
  struct Walk {
    WORD type = 0;
    BOOL objectType = FALSE;
  } walk;
  OutlCall(outline, [](HITEM item, Walk* walk) {
    for (HITEM h = item, below = 0; h; below = h, h = ItemParent(h)) {
      if (ItemIsClassDef(h)) {
        // The class's own list, or the list of an object inside the class.
        bool own = !below || !ItemIsWindowItem(below);
        HITEM object = own ? h : below;
        for (HITEM c = item; !own && c && c != h; c = ItemParent(c))
          if (ItemIsWindowItem(c)) object = c;
        walk->type = ItemGetType(object);
        walk->objectType = !own;
        return;
      }
      if (ItemIsWindowItem(h) || ItemIsClassDerived(h)) {
        HWND w = ItemWindow(h);
        if (w && IsWindow(w)) WndFillListFromItem(w);
        return;
      }
    }
  }, item, &walk);
  if (walk.type) WndWalkClassWindows(walk.type, itype::ListInitialization, walk.objectType);
}

BOOL WndShouldCreateInsertedWindow(WORD outline, HITEM item, HWND parent) {
  return OutlCall(outline, [](HITEM item, HWND parent) -> BOOL {
    WORD type = ItemGetType(item);
    // A top-level item or MDI window needs its own DesignVisible. Below an MDI window that window
    // must be design-visible and open as well.
    if (IsTopLevelItemType(type) || type == itype::MDIWindow) {
      if (!WndAttrYes(item, itype::DesignVisible)) return FALSE;
      for (HITEM p = ItemParent(item); p; p = ItemParent(p))
        if (ItemGetType(p) == itype::MDIWindow) return WndAttrYes(p, itype::DesignVisible) && CreationParent(item);
      return TRUE;
    }
    if (!parent) return FALSE;
    for (HITEM p = ItemParent(item); p; p = ItemParent(p)) {
      // For other items the nearest ancestor that has the attribute decides, and with none on the
      // way up the window is created.
      if (!WndHasAttr(p, itype::DesignVisible)) continue;
      return WndAttrYes(p, itype::DesignVisible);
    }
    return TRUE;
  }, item, parent);
}

void WndMakeMirrorWindow(WORD outline, HITEM mirror) {
  OutlCall(outline, [outline](HITEM item) {
    HWND own = ItemWindow(item);
    if ((own && IsWindow(own)) || ItemEnclosingClassDef(item)) return;
    // A column comes with its table's columns made again.
    if (ItemGetType(item) == itype::TableColumn) {
      for (HITEM t = ItemParent(item); t; t = ItemParent(t))
        if (ItemIsWindowItem(t)) {
          HWND table = ItemWindow(t);
          if (table && IsWindow(table)) ItemRecreateTableColumns(outline, t);
          return;
        }
      return;
    }
    HWND parent = CreationParent(item);
    if (parent && WndShouldCreateInsertedWindow(outline, item, parent)) WndCreateItemWindow(outline, item, parent, FALSE, nullptr);
  }, mirror);
}

void WndDestroyMirrorWindow(WORD outline, HITEM mirror) {
  HWND window = OutlCall(outline, ItemWindow, mirror);
  if (!window || !IsWindow(window) || ItemOfWindow(window) != mirror) return;
  // A column window stays with its table until the table is made again;
  // it no longer names the item.
  if (WndGetItemType(window) == itype::TableColumn) {
    WndSetPropLongAt(window, 0, 0);
    return;
  }
  HWND parent = GetParent(window);
  RECT r{};
  bool form = parent && WndIsFormClass(parent) && WndGetItemRect(window, &r);
  DestroyItemWindow(window);
  if (form && IsWindow(parent)) InvalidateRect(parent, &r, TRUE);
}

// FALSE means that the item or its parent is missing, or that a wanted window could not be made.
// An item that needs no window, for instance inside a class definition, still answers TRUE.
BOOL WndOnItemInserted(WORD outline, HITEM item) {
  if (!item) return FALSE;
  HITEM parentItem = OutlCall(outline, ItemParent, item);
  if (!parentItem) return FALSE;
  WORD type = OutlCall(outline, ItemGetType, item);
  bool inClass = OutlCall(outline, ItemEnclosingClassDef, item) != 0;
  bool windowType = (type >= 1 && type <= 22 && type != 13) || type == 66 || type == 273 || type == 274;
  if (windowType) {
    if (inClass) return TRUE;
    HWND parent = OutlCall(outline, CreationParent, item);
    if (!WndShouldCreateInsertedWindow(outline, item, parent)) return TRUE;
    HWND made = WndCreateItemWindow(outline, item, parent, FALSE, nullptr);
    if (!made) return FALSE;
    // The geometry the new window really got is stored back to the item. The sentinel is no window
    // and has to be kept out.
    if (made != kNoWindow && type >= 3 && type <= 22 && type != 19)
      WndStoreWindowGeometry(made);
    if (parent) UpdatePageMarks(parent);
    return TRUE;
  }
  if (type == itype::TableColumn) {
    if (!inClass)
      for (HITEM t = parentItem; t; t = OutlCall(outline, ItemParent, t))
        if (OutlCall(outline, ItemIsWindowItem, t)) return ItemRecreateTableColumns(outline, t);
    return TRUE;
  }
  if (type == itype::DesignOptions) {
    if (outline != OutlCurrentIndex()) return TRUE;
    for (WORD t : {itype::OutlinePosition, itype::OutlineState, itype::OptionsPosition, itype::ToolsPosition,
                   itype::ClassEditorPosition})
      if (HITEM p = ItemFindChildOfType(item, t, TRUE)) ItemRefreshViews(p, t);
    // Set directly and not through ApplyCompileOption, so inserting the options does not discard
    // the compiled code at this point.
    wndCompileOptions.qualifyExtReferences = WndAttrYes(item, itype::QualifyExtReferences) ? 1 : 0;
    return TRUE;
  }
  if (type == itype::Globals) {
    if (outline == OutlCurrentIndex()) WndApplyAllTypeDefaults(TRUE);
    return TRUE;
  }
  if (type == itype::ListValue) {
    WndListItemChanged(outline, item);
    return TRUE;
  }
  if (IsMenuType(type)) {
    WndMenuItemChanged(outline, item);
    return TRUE;
  }
  if (type == itype::BaseClassRef) {
    WndPropagateClassChange(outline, OutlCall(outline, ItemEnclosingClassDef, item));
    return TRUE;
  }
  return TRUE;
}
