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
// Re-places a window from its item's position and size.
BOOL ItemApplyDesignChange(WORD outline, HITEM item, HWND window);
// Re-initialises a design table's columns from its item.
BOOL ItemRecreateTableColumns(WORD outline, HITEM table);
BOOL ItemRecreateTableColumnsCurrent(HITEM table);
// A change of attribute `attr` that a class definition (or an object
// inside one) holds itself reaches the design windows derived from it.
BOOL WndClassChangeToDerived(WORD outline, HITEM owner, WORD attr);
BOOL WndPropagateClassAttr(WORD outline, HITEM classDef, HITEM subObject, WORD attr);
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
// Every field of a design form gets its sample.
void WndDesignSampleTexts(HWND form);
