// The attribute popup of one item: building it from the attribute menu
// table, tracking it under the hidden owner window "Tarn:DialogMenu" with a
// message-filter hook, and executing the chosen entries. One popup at a
// time; its state lives from OedPopupMenuRun to the end of tracking.
#pragma once

#include <utility>
#include <vector>

#include "editors/attr_menu_table.h"
#include "model/item.h"

// Entry records: every owner-drawn entry's item data is an index into the
// record list. Entries with an in-place editor carry MAKELONG(0, 1) (text
// editor) or MAKELONG(0, 2) (combo box) instead.
enum MenuEntryKind : WORD {
  kEntrySwatch = 1,
  kEntryLabel = 2,
  kEntryValueText = 3,
  kEntryHeader = 4,
  kEntrySpecialColor = 5,
  kEntryBlank = 6,
  kEntryCopiedText = 7,
  kEntryCustomCmd = 8,
};
struct MenuEntryRecord {
  WORD kind;
  DWORD data;     // colour, string id, attribute item, menu + position, command number
  WORD type;      // attribute type
  WORD width;     // pixels, set when measured
  WORD height;
  WORD ellipsis;  // appends "..." to a label
};
inline constexpr DWORD kEntryTextEditor = 0x00010000;
inline constexpr DWORD kEntryComboEditor = 0x00020000;

struct AttrPopupState {
  WORD outline = 0;
  HITEM item = 0;
  HWND notify = 0;
  BOOL editable = FALSE;
  HMENU popup = 0;
  HMENU verbs = 0;
  UINT selected = 0;      // command entry under the selection; 0 = none
  BOOL selectedGrey = FALSE;
  BOOL buttonDown = FALSE;
  HWND topPopup = 0;      // the top popup window while tracking
  // A call made while a mouse button was down, run at the button-up.
  HWND pendingWindow = 0;
  WORD pendingOutline = 0;
  HITEM pendingItem = 0;
  UINT pendingFlags = 0;
  BOOL pending = FALSE;
  HWND reopenWindow = 0;  // a value box asks to show the popup again on it
  std::vector<MenuEntryRecord> records;
  // The list whose entries were drawn last.
  WORD lastDrawnList = 0xFFFF;
  // The popup that each value or style row opened (row index, menu).
  std::vector<std::pair<int, HMENU>> rowPopups;
};
AttrPopupState& AttrPopup();
HWND AttrMenuOwner();

// Track flags: 0x0E go to TrackPopupMenu; 0x1000 places the popup at the
// point the outline view stored.
inline constexpr UINT kAttrTrackAtStoredPoint = 0x1000;

BOOL OedPopupMenuTrack(WORD outline, HITEM item, HWND notify, UINT trackFlags);
// The screen point beside an item's icon that an outline view stores for
// a popup tracked with kAttrTrackAtStoredPoint.
void AttrMenuSetPopupPoint(POINT screen);
void OedPopupMenuButtonUp(HWND window, int trackFlags);
BOOL OedPopupMenuForWindow(HWND window, UINT trackFlags);
BOOL OedPopupMenuRun(WORD outline, HITEM item, UINT trackFlags, BOOL refresh);
LRESULT OEDDIALOGMENUWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Building (current outline = the popup's outline, state filled).
HMENU AttrMenuBuild(HITEM item);
// The editable flag of an item of an outline.
BOOL AttrItemIsEditable(WORD outline, HITEM item);
BOOL AttrItemIsClassItem(HITEM item);
// The item that holds a row's attribute, 0 when the row is not offered.
HITEM AttrMenuFindAttrItem(HITEM item, const AttrMenuRow& row);
// Index of a new record (zero-filled but kind and data); -1 when none.
int AttrAddRecord(WORD kind, DWORD data, WORD type);
// Builds the entries of a value row's popup into `into` (emptied first).
BOOL AttrMenuFillValuePopup(AttrMenuRow& row, HMENU into);
HMENU AttrMenuPopupOfRow(const AttrMenuRow& row);
// Fills a value popup again (after a font name changed, the sizes).
void AttrMenuRefillValuePopup(WORD type);
void AttrMenuRefreshVerbs();
// The Open dialog of a file-name row; the chosen name is posted for storing.
void AttrMenuFileDialog(const AttrMenuRow& row);
void AttrMenuRepaintPopups(BOOL flag);
void AttrMenuCloseLevel();
void AttrMenuNotifyChanged(WORD outline, HITEM item, WORD type);
// Executes a chosen id (WM_COMMAND of the owner).
void AttrMenuCommand(UINT id);
// Whether the attribute takes part in class inheritance and is at its
// class value.
BOOL AttrTakesClassValue(HITEM attrItem, WORD type);
BOOL AttrIsAtClassValue(HITEM attrItem, WORD type);

// Custom commands of a running application.
BOOL AttrMenuSetCustomCmd(int number, LPCSTR text);
void AttrMenuClearCustomCmds();
int AttrMenuCustomCmdCount();
LPCSTR AttrMenuCustomCmd(int number);

// Design notifications to the tool that designs an outline.
inline constexpr UINT kDesignPopupOpening = 0x2024;
inline constexpr UINT kDesignCustomCommand = 0x2027;
inline constexpr UINT kDesignAttrChanged = 0x202B;
// Sends a design notification to the tool that designs the popup's outline.
LRESULT AttrSendDesignNotify(UINT message, WPARAM wParam, LPARAM lParam);
// Steps 2 and 4 of a popup's run: the editable flag, the popup's outline
// and item remembered, the hidden rows shown again.
void AttrMenuPrepare(WORD outline, HITEM item);
// Forgets the popup: the menus, the records and the item.
void AttrMenuForget();
// The in-place editor (one at a time) that the filter hook feeds.
struct AttrEditorState {
  HWND editor = 0;          // EDIT or COMBOBOX child of the popup window
  HWND comboEdit = 0;
  HWND comboList = 0;
  AttrMenuRow* row = nullptr;
  BOOL active = FALSE;
  BOOL readOnly = FALSE;
  BOOL enterWasDown = FALSE;
  BOOL endingKey = FALSE;
  BOOL mouseArmed = FALSE;
  WNDPROC baseProc = nullptr;
  WNDPROC comboEditProc = nullptr;
};
AttrEditorState& AttrEditor();
