// The outline tool bar's configuration: the block with its built-in
// button, group and browser tables, the current sets read from WIN.INI,
// the two metrics records and the bar's bitmaps.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr WORD kOedToolBarConfigBytes = 2357;
// Offsets in the block.
constexpr int tbcDefaultButtons = 1079;
constexpr int tbcGroupTable = 1695;
constexpr int tbcDefaultGroups = 1743;
constexpr int tbcBrowserButtons = 1791;
constexpr int tbcIncludeFlags = 1945;
constexpr int tbcDefaultDirectory = 2352;
constexpr int tbcDragCursor = 2355;
constexpr WORD kOedDragCursorId = 3;

constexpr int kOedToolButtons = 44;  // 43 buttons and the end record
constexpr int kOedBrowserButtons = 11;
constexpr int kOedToolGroups = 12;
constexpr int kOedToolButtonBytes = 14;
constexpr int kOedGroupEntryBytes = 4;

// OedToolButton, the button record: seven 16-bit words in this order.
enum OedToolButtonField { tbCell, tbStrip, tbCommand, tbCaption, tbGroup, tbKind, tbFlags };
// Button kinds and flags.
constexpr WORD kTbButton = 1, kTbGap = 2, kTbNewRow = 4, kTbEmptyCell = 8, kTbEnd = 4096;
constexpr WORD kTbIncluded = 1, kTbPressedPicture = 2;
// OedToolGroup (the group table) and OedToolGroupEntry (the group list)
// are both 4 bytes: the group's mask, then its name string id or the
// entry's flags.
// Group list entry flags.
constexpr WORD kTgIncluded = 1, kTgNewRow = 2;

struct OedToolBarMetrics {
  WORD leftMargin, topMargin, buttonWidth, buttonHeight, rowStep, groupGap, captions;
};
extern const OedToolBarMetrics kOedMetricsWithCaptions;
extern const OedToolBarMetrics kOedMetricsPlain;
// The current metrics (0 until chosen).
extern const OedToolBarMetrics* oedToolBarMetrics;

extern LPBYTE OedToolBarConfig;
// The current button table (44 records) and group list (12 entries): the
// block's defaults, or private copies.
extern LPBYTE oedToolButtons;
extern LPBYTE oedToolGroupList;

WORD OedToolButtonGet(const BYTE* table, int index, OedToolButtonField field);
void OedToolButtonSet(LPBYTE table, int index, OedToolButtonField field, WORD value);
WORD OedGroupMask(const BYTE* list, int index);
WORD OedGroupFlags(const BYTE* list, int index);
void OedSetGroupEntry(LPBYTE list, int index, WORD mask, WORD flags);
// The group's name string, 0 for a mask no group has.
UINT OedGroupNameId(WORD mask);

// Allocates the zero-filled block and writes the defaults.
BOOL OedToolBarInitDefaults();
// Loads the drag cursor into the block; FALSE when it is missing.
BOOL OedToolBarLoadDragCursor(HINSTANCE instance);
void OedToolBarFreeConfig();
// ToolBarTools and ToolBarGroups from WIN.INI (the defaults when absent).
BOOL OedToolBarLoadSets();
// Writes both keys: the group list given (12 entries) and the included
// buttons of the current table.
void OedToolBarWriteSets(const BYTE* groupList);
// A private copy of a table or list (MemAllocFar); 0 when none.
LPBYTE OedToolBarCopy(const BYTE* from, int bytes);
// Frees the current button table or group list when it is private, and
// makes the given one current.
void OedToolBarSetButtons(LPBYTE table);
void OedToolBarSetGroupList(LPBYTE list);
void OedToolBarFreeLists();

// Bitmaps 115, 131, 134 (normal, disabled, checked faces), 135 (frames),
// 120 and 121 (the browser's faces).
enum OedToolBitmap { tbmFaces, tbmDisabled, tbmChecked, tbmFrames, tbmBrowser, tbmBrowserPressed, tbmCount };
// Chooses the metrics from ShowTextInToolBars unless chosen. The bitmaps
// wait for their first use.
BOOL OedToolBarChooseMetrics();
// One of the six bitmaps, loaded on first use; 0 when it cannot be loaded.
HBITMAP OedToolBarBitmap(OedToolBitmap which);
void OedToolBarFreeBitmaps();
