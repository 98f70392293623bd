// The designer's bits of an object's flag word (word 0 of the item property
// block) and the window tests the designer shares between its files.
#pragma once

#include "platform/user/user.h"
#include "windows/prop_block.h"

#define FED_GEOMETRY_CHANGED WND_OF_GEOMETRY
#define FED_VALIDATED WND_OF_VALIDATED
#define FED_SELECTED WND_OF_SELECTED
#define FED_VISIBLE WND_OF_VISIBLE
#define FED_REFERENCE 0x4000
#define FED_EDITED WND_OF_EDITED

// Cursor ids of the designer's cursor table.
#define FED_CUR_SIZE_LEFT 11000
#define FED_CUR_SIZE_RIGHT 11001
#define FED_CUR_SIZE_TOP 11002
#define FED_CUR_SIZE_TOPLEFT 11003
#define FED_CUR_SIZE_TOPRIGHT 11004
#define FED_CUR_SIZE_BOTTOM 11005
#define FED_CUR_SIZE_BOTTOMLEFT 11006
#define FED_CUR_SIZE_BOTTOMRIGHT 11007
#define FED_CUR_MOVE 11008
#define FED_CUR_INNER 11009
#define FED_CUR_BUSY 11027
#define FED_CUR_LINE_END2 11032
#define FED_CUR_LINE_END1 11033
#define FED_CUR_DUPLICATE 11034
#define FED_CUR_NO_ACTION 11035

// Tools that are not object types.
#define FED_TOOL_GRABBER 23
#define FED_TOOL_DUPLICATOR 24
#define FED_TOOL_SELECTOR 25
#define FED_TOOL_TAB_ORDER 26
#define FED_TOOL_CLASS_EDITOR 27

// Host permission codes (slot 24).
#define FED_MAY_MOVE 2
#define FED_MAY_WIDTH 3
#define FED_MAY_ADD 4
#define FED_MAY_DUPLICATE 5
#define FED_MAY_HEIGHT 6
#define FED_MAY_TOOLBAR 7
#define FED_MAY_GRAB 8
#define FED_MAY_SELECT_MANY 9

WORD FedObjectFlags(HWND object);
void FedSetObjectFlags(HWND object, WORD mask, BOOL on);
BOOL FedHasFlag(HWND object, WORD mask);
// An item window of this program that is a child object of a design form
// (not a handle window or a window inside an object).
BOOL FedIsDesignChild(HWND window);
// The picture or custom control that fills its parent cannot move.
BOOL FedFillsParent(HWND object);
BOOL FedKeyDown(int key);
