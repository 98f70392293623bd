// Design windows kept in step with the outline: refreshed after a change
// of the window defaults (etched or standard controls), a column dropped
// on a design table, and the designer's selection of a marked window.
#include <vector>

#include "engine/upper_routines.h"
#include "engine/host_callbacks.h"
#include "engine/host_shell.h"
#include "model/selection.h"
#include "model/run_state.h"
#include "engine/run_window_services.h"
#include "model/class_props.h"
#include "model/default_names.h"
#include "model/error_box.h"
#include "model/item_create.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "windows/tbl_messages.h"
#include "windows/accessory_frames.h"
#include "windows/apply_attrs.h"
#include "windows/containers.h"
#include "windows/item_create.h"
#include "windows/lib_startup.h"
#include "windows/windows.h"
#include "windows/routing.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kEtchedFlags = 256 | 512;
constexpr WORD kEtchedToolBar = 1024;
constexpr int kEtchedStyle = 2;
constexpr UINT kErrNoItemMemory = 2103;
constexpr WORD kOwnerNewObject = 0x2023;
constexpr WORD kOwnerObjectMade = 0x202A;
// The owner's answer to kOwnerNewObject that makes DropColumn discard the new column.
constexpr LONG kOwnerRefuses = 2;

// The answer 0 tells RunRefreshDesignClass that the item's parent is no window-defaults item and
// nothing needs a refresh.
WORD WindowTypeOfDefaults(WORD defaults) {
  switch (defaults) {
    case itype::DialogBoxDefs: return itype::DialogBox;
    case itype::FormWindowDefs: return itype::FormWindow;
    case itype::FormToolBarDefs: return itype::FormToolBar;
    default: return 0;
  }
}

// The window a control is made under again: inside an accessory frame the
// frame's parent, inside an MDI client the MDI window.
HWND RecreateParent(HWND parent) {
  if (!parent) return 0;
  if (WndGetItemType(parent) == itype::AccFrame) return GetParent(parent);
  if (WndIsMdiClientClass(parent)) return GetParent(parent);
  return parent;
}

// The reference is the active top-level window for a control without a parent, and the active MDI
// child for one directly under an MDI window; under another kind of parent the answer is false. A
// match one level apart also counts, when either window is the client child of the other.
bool CountsAsActive(HWND control) {
  HWND parent = GetParent(control);
  HWND active = 0;
  if (!parent) active = GetActiveWindow();
  else if (WndGetItemType(parent) == itype::MDIWindow) active = WndGetActiveMdiChild(parent);
  if (!active) return false;
  return control == active || (WndIsClientChild(active) && GetParent(active) == control) ||
         (WndIsClientChild(control) && GetParent(control) == active);
}

// Everything that depends on the old handle (item, outline, parent, selection, activation) is read
// before the window is destroyed, because the handle means nothing afterwards. A control without
// an item or a parent is left as it is, since it could not be made again.
void Recreate(HWND control) {
  HITEM item = ItemOfWindow(control);
  HWND parent = GetParent(control);
  if (!item || !parent) return;
  WORD outline = OutlOfWindow(control);
  bool selected = control == fedSelectedWindow;
  if (WndGetItemType(control) == itype::ComboBox) {
    RECT r;
    WndGetItemRect(control, &r);
    InvalidateRect(parent, &r, TRUE);
    UpdateWindow(parent);
  }
  bool active = CountsAsActive(control);
  RunBuiltins().destroyWindow(control);
  HWND made = WndCreateItemWindow(outline, item, RecreateParent(parent), FALSE, nullptr);
  // The layer has no bring-to-front mark yet: the window that was active
  // is activated again once made.
  if (active && made) SetActiveWindow(WndIsChildStyle(made) ? GetParent(made) : made);
  if (selected && made) {
    // The shared selection still holds the destroyed handle, so it is replaced before the designer
    // is told.
    fedSelectedWindow = made;
    RunDesigner().selectItem(made, TRUE);
  }
}

// The children are collected before any is touched, because Recreate destroys and makes siblings
// and would break the GW_HWNDNEXT walk. Statics come last and in reverse: for static A, edit B,
// static C the order is B, C, A. Each handle is tested again with IsWindow, as recreating one
// control may have taken another with it.
void RecreateEtchedChildren(HWND window) {
  std::vector<HWND> plain, statics;
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WORD t = WndIsOwnWindow(c) ? WndGetItemType(c) : 0;
    if (!t || !WndHasEtchedClass(t) || t == itype::DialogBox || t == itype::FormToolBar || t == itype::AccFrame)
      continue;
    (WndIsStaticType(t) ? statics : plain).push_back(c);
  }
  for (HWND c : plain)
    if (IsWindow(c)) Recreate(c);
  for (auto it = statics.rbegin(); it != statics.rend(); ++it)
    if (IsWindow(*it)) Recreate(*it);
}

// Callback of the walk in RunRefreshDesignClass; data points to that function's local type word.
// Windows in run mode are passed over, and a window that does not match still answers TRUE.
BOOL RefreshIfType(HWND window, LPVOID data) {
  WORD wanted = *static_cast<WORD*>(data);
  if (WndIsRunMode(window) || WndGetItemType(window) != wanted) return TRUE;
  RunRefreshDesignWindow(window);
  return TRUE;
}

}  // namespace

// A form tool bar passes 256 + 512 + 1024 = 1792 as its flags, other windows 768. The flags go in
// before the children are recreated, so the new controls are made under a window that already has
// its new look. A window without an item counts as not etched.
void RunRefreshDesignWindow(HWND window) {
  if (!window || !IsWindow(window)) return;
  HITEM item = ItemOfWindow(window);
  WORD type = WndGetItemType(window);
  BOOL etched = item && WndGetItemDisplayStyle(OutlOfWindow(window), item) == kEtchedStyle;
  WORD flags = kEtchedFlags | (type == itype::FormToolBar ? kEtchedToolBar : 0);
  WndSetFormFlags(window, flags, etched);
  if (type == itype::FormToolBar && GetParent(window)) WndLayoutFormBars(GetParent(window));
  InvalidateRect(window, nullptr, TRUE);
  RecreateEtchedChildren(window);
}

// The changed item is a child of a defaults item, and the parent's type picks the windows: a
// change under FormWindowDefs refreshes the FormWindow design windows and no others.
void RunRefreshDesignClass(WORD, HITEM item) {
  HITEM parent = item ? ItemParent(item) : 0;
  WORD wanted = parent ? WindowTypeOfDefaults(ItemGetType(parent)) : 0;
  if (!wanted) return;
  WndForEachChild(0, RefreshIfType, &wanted);
}

void RunSelectIfMarked(HWND window) {
  HITEM item = window && IsWindow(window) ? ItemOfWindow(window) : 0;
  if (!item) return;
  // The mark queries take no outline argument, so they run inside OutlCall for the window's own
  // outline. A window that is already the selected one is selected again without looking at its
  // mark; another must be marked and be a child of the current mark parent.
  BOOL select = OutlCall(OutlOfWindow(window), [window, item]() -> BOOL {
    if (window == fedSelectedWindow) return TRUE;
    return ItemIsMarked(item) && ItemParent(item) == OutlMarkParent();
  });
  if (select) RunDesigner().selectItem(window, TRUE);
}

namespace {

// A table window keeps no property block: its item is the one that
// records it as its window.
HITEM FindItemOfWindow(HITEM under, HWND window) {
  for (HITEM c = ItemFirstRealChild(under); c; c = ItemNextRealSibling(c)) {
    // Depth first: an item is tested before its own children, and the first match ends the search.
    if (ItemIsWindowItem(c) && ItemWindow(c) == window) return c;
    if (HITEM found = FindItemOfWindow(c, window)) return found;
  }
  return 0;
}

// The item linked to the window is tried first. The fallback searches from the item stored in the
// first four bytes of the current outline's header, so the table's outline must be the current one
// by then.
HITEM TableItemOf(HWND table) {
  if (HITEM item = ItemOfWindow(table)) return item;
  BYTE* header = OutlCurrentHeader();
  return header ? FindItemOfWindow(tarn::get32(header), table) : 0;
}

WORD TableOutline(HWND table) {
  WORD outline = OutlOfWindow(table);
  return outline ? outline : OutlCurrentIndex();
}

// Runs under OutlCall from RunTblColumnDropped and relies on the current outline throughout. The
// item is inserted and given its default class before the owner is asked, so the owner can inspect
// a real column item.
HWND DropColumn(HWND table, int position) {
  HITEM tableItem = TableItemOf(table);
  HITEM contents = tableItem ? ItemFindChildOfType(tableItem, itype::TableContents, FALSE) : 0;
  if (!contents || contents == tableItem) return 0;
  WORD line = 0;
  HITEM column = ItemInsertAtPosition(contents, position, itype::TableColumn, &line);
  if (!column) {
    ErrBox(0, kErrNoItemMemory);
    return 0;
  }
  WORD outline = OutlCurrentIndex();
  OutlApplyDefaultClass(outline, column);
  const RunShellServices& shell = RunShell();
  // The owner is asked only while a program runs. A refusal removes the item before it has a name,
  // a window or a mark, so nothing else has to be undone.
  if (RunState.running && shell.notifyDesignOwner(table, kOwnerNewObject, static_cast<LPARAM>(column)) == kOwnerRefuses) {
    ItemDestroyNew(column);
    return 0;
  }
  if (ItemTypeGetsDefaultName(itype::TableColumn)) ItemMakeDefaultName(outline, column);
  HWND window = WndCreateItemWindow(outline, column, table, FALSE, nullptr);
  // Old marks go first, which leaves the new column's tree as the only marked one.
  OutlUnmarkAll();
  ItemSetMarkTree(column, TRUE, contents);
  shell.itemChanged(outline, column, TRUE);
  if (RunState.running) shell.notifyDesignOwner(table, kOwnerObjectMade, static_cast<LPARAM>(window));
  return window;
}

}  // namespace

BOOL RunTblColumnDropped(HWND table, int position) {
  if (!table || !IsWindow(table)) return FALSE;
  BOOL shown = FALSE;
  // Outside a run, an open line edit has to end before the outline changes; if it cannot, the drop
  // is refused and no item is made.
  if (!RunState.running && !RunShell().endLineEdit(&shown)) return FALSE;
  return OutlCall(TableOutline(table), DropColumn, table, position) != 0;
}

namespace {
LRESULT ColumnDropHook(int, HWND table, int position) { return RunTblColumnDropped(table, position); }
}  // namespace

void RunTblSetColumnDropCallback(HWND table) {
  // The typed variable lets the compiler check the hook's signature, which the cast to LPARAM
  // would otherwise hide.
  TblColumnPosHook hook = ColumnDropHook;
  if (table && IsWindow(table)) SendMessage(table, TBL_SetHook, TBL_HookColumnPos, reinterpret_cast<LPARAM>(hook));
}
