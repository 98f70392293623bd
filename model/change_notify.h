// Change notification: every edit of an outline ends here. The item's type
// decides whether the edit keeps the compiled application, clears only the
// item's own code, or discards the whole compiled state.
#pragma once

#include "model/item.h"

// oldType: the item's type before a change of type (0: unchanged);
// propType: the changed property (0xF00: the item itself); withChildren
// also judges every item below. TRUE when compiled code was discarded.
BOOL ItemNotifyChanged(WORD oldType, HITEM item, WORD propType, BOOL withChildren);
BOOL ItemChangeKeepsCode(WORD type);
BOOL ItemChangeClearsItemCode(WORD type);
// The items that remember where the environment's own windows stand, and
// their position properties: no application content.
BOOL ItemIsDesignPositionItem(HITEM item);

// Edit-state counters around opening and converting files.
void OutlConvertNest(BOOL on);
void OutlStateNest(BOOL on);
BOOL OutlIsOpening();
// TRUE when conversion may go on; asks once per outermost open unless
// AutoConvert is set.
BOOL OutlConfirmConversion(HWND owner, LPCSTR fileName);
void OutlReadAutoConvert();
WORD OutlSetAutoConvertFlag(WORD value);
