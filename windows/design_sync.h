// Edits of the outline reaching the open design windows: each change is
// applied the cheapest way that is correct (a text, a place, colours, a
// style message, a menu, a list, or a new window when its styles change).
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// The item itself rather than one of its attributes.
#define WND_OWN_VALUE 0x0F00

// What design sync asks of the environment and the designer; the shell
// installs them. Without them: windows are destroyed directly, nothing is
// moved by the designer, no page marks or views are refreshed and no
// tool window follows its item.
struct WndDesignSyncHooks {
  BOOL (*destroyWindow)(HWND window);                 // TevDestroyWindow
  void (*moveObject)(HWND object, int x, int y, int width, int height);  // FedMoveItem
  void (*updatePageMarks)(HWND form);                 // FedUpdatePageMarks
  void (*refreshItemViews)(HITEM item, int mode);     // OedRemoveItemViews
  void (*applyOptionsBoxItem)(HITEM position);       // OedApplyOptionsBoxItem
  HWND (*mainWindow)();                               // the outline frame
  void (*applyOutlineState)(WORD state);              // 0 maximised, 1 minimised, 2 normal
  HWND (*toolWindow)(WORD positionType);              // the Tools box or class editor, 0 when closed
  void (*openToolWindow)(WORD positionType, BOOL open);
  void (*refreshToolsBox)();                          // FedToolsBoxRefresh
  // A sample Date/Time (1900-01-01) or Number (1) in the window's format;
  // FALSE leaves the plain text.
  BOOL (*formatSample)(HWND window, WORD dataType, LPSTR buffer, int size);
  // The value kind of a query table's column window (1 Number, 2 String,
  // 4 Date/Time); FALSE for other windows. Without it they show text.
  BOOL (*queryColumnKind)(HWND column, WORD* kind);
  // The design window takes its display style (etched or standard) with
  // its controls; without it only the form flags change.
  void (*refreshDesignWindow)(HWND window);           // RunRefreshDesignWindow
  void (*refreshDesignClass)(WORD outline, HITEM item);  // RunRefreshDesignClass
  // An include library item read again and merged.
  BOOL (*refreshInclude)(HITEM item);                 // IncRefreshItem
  void (*dropEmptyViews)();                           // OedDropOrphanViews
};
void WndSetDesignSyncHooks(const WndDesignSyncHooks* hooks);
const WndDesignSyncHooks& WndGetDesignSyncHooks();

// The central entry: attribute type `attr` of owner item `owner` changed
// (WND_OWN_VALUE: the owner's own value).
void WndApplyAttrToWindow(WORD outline, HITEM owner, WORD attr);
// The same for the current outline.
void ItemRefreshViews(HITEM item, WORD attr);
// After an item itself was edited (current outline).
BOOL ItemApplyChangeToWindow(HITEM item);
// After an item was inserted: its window made when it should have one.
BOOL WndOnItemInserted(WORD outline, HITEM item);
BOOL WndShouldCreateInsertedWindow(WORD outline, HITEM item, HWND parent);
// A mirror of a class's object that the class's change brought in gets
// its design window when the window it lies in lives; one that goes has
// its window destroyed first.
void WndMakeMirrorWindow(WORD outline, HITEM mirror);
void WndDestroyMirrorWindow(WORD outline, HITEM mirror);
// Re-places a window from its item's position and size.
BOOL ItemApplyDesignChange(WORD outline, HITEM item, HWND window);
// Re-initialises a design table's columns from its item.
BOOL ItemRecreateTableColumns(WORD outline, HITEM table);
BOOL ItemRecreateTableColumnsCurrent(HITEM table);
// A change of attribute `attr` that a class definition (or an object
// inside one) holds itself reaches the design windows derived from it.
BOOL WndClassChangeToDerived(WORD outline, HITEM owner, WORD attr);
BOOL WndPropagateClassAttr(WORD outline, HITEM classDef, HITEM subObject, WORD attr);
// Walks of the design windows made from classes: filter -1 (the class's
// object type and any class child reference) or -2 (its object type only),
// or an object type; each qualifying window shows the attribute again, or
// every attribute when attr is 0.
BOOL WndWalkDerivedWindows(WORD classType, int filter, WORD ownerType, WORD attr);
// Menus and lists of a class's windows; nothing while a propagation runs.
BOOL WndWalkClassWindows(WORD type, WORD attr, BOOL typeIsObjectType);
BOOL WndApplyToDerivedWindow(HWND window, const void* record);
// Every window attribute the window's item (or its class) sets, shown
// again; FALSE when the window had to be made again on the way.
BOOL WndReapplyWindowAttrs(HWND window);
void WndMenuItemChanged(WORD outline, HITEM item);
void WndListItemChanged(WORD outline, HITEM item);
// Whether an item of oldType under parent may become newType: to or from a
// comment or new line when the other type may stand there, else within one
// syntax class.
BOOL WndCanChangeItemType(HITEM parent, WORD oldType, WORD newType);
// The item as the new type (current outline): a comment, text line or new
// line is replaced by a new item carrying its text and children, anything
// else changes in place. The item that now stands there, or 0 (nothing
// changed).
HITEM WndChangeItemType(HITEM item, WORD type);
// The first half of that change: the replacing item is made beside the
// old one, which stays until WndReplaceChangedItem (a store that then
// fails deletes the new item and keeps the old). An in-place change is
// done at once and answers the item itself.
HITEM WndMakeChangedItem(HITEM item, WORD type);
// What the outline remembers of the old item names the new one; the old
// item and its views go.
void WndReplaceChangedItem(HITEM old, HITEM made);

// The parent's frames, lines and pictures take their z-order from the
// outline, those tiled to the parent beneath the others.
void WndOrderGraphics(HWND parent);
// A custom control's Tile To Parent value becomes its tiled flag; with
// resize it is sized to its parent's client area or back to its item's.
void WndApplyTileToParent(WORD outline, HITEM item, HWND window, BOOL resize);
// An accessory frame or MDI window lays out its tool bar, status bar and
// inner window again from their items.
void WndRelayoutFormBars(HWND frame);
// The form flags of the window's display style (etched: 0x100, 0x200 and
// 0x400 on a tool bar).
void WndApplyDisplayStyle(HWND window);
// A tool-bar or accessory setting: a form whose accessory frame no longer
// matches its setting is made again (recreate, TRUE); else its bars are
// laid out again.
BOOL WndApplyAccessorySetting(WORD outline, HWND window, HWND (*recreate)(WORD, HITEM, HWND));

// Set to 1 whenever design sync re-created a window: a walk working on the
// old window stops. Cleared by whoever watches it.
extern WORD wndRecreatedMarker;
// The application's compile options as last applied (QualifyExtReferences,
// NoMultipleInstances, DoRuntimeExtVarChecks, Use40ScopeRules).
struct WndCompileOptions {
  WORD qualifyExtReferences, noMultipleInstances, doRuntimeExtVarChecks, use40ScopeRules;
};
extern WndCompileOptions wndCompileOptions;

// Design sample texts: a data field, multiline field or table column (in
// its table's context row) shows a value of its data type and length (a
// String of n characters as n letters A, 100 without a length; a mask of
// the developer's own as itself).
BOOL WndDesignSampleText(HWND window);
// The sample for a data type into buffer; its length, 0 for a type with
// no sample.
int WndSampleValueText(HWND window, WORD dataType, LPCSTR mask, int maxLength, LPSTR buffer, int size);
// A table's first row, made once and used again, with every column's
// sample (a query table's ROWID column keeps its text) or with every cell
// empty; 0 when the table has no row set, else the last cell's answer.
LONG WndTableFirstRow(HWND table, BOOL samples);
// Every field of a design form, and every column of its tables, gets its
// sample; a design table window's columns get theirs in a first row of the
// table's own.
void WndDesignSampleTexts(HWND window);
