// Attributes of an item handed to its window: colours, fonts, list
// contents, frame and line styles, and what the property block keeps of
// the item for the window's actions. Each routine reads its group of
// attributes from the window's item in the given outline.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

BOOL WndApplyItemColors(HWND window, WORD outline, HITEM item, BOOL run, BOOL repaint);
BOOL WndApplyWindowColors(HWND window, BOOL repaint);
// The item's own colour pair (default for what it leaves out); FALSE when
// it sets neither.
BOOL WndGetItemColorPair(WORD outline, HITEM item, DWORD* text, DWORD* background);
// Face "" and size 0 when Default; the enhancement in FONT_Enh bits
// (FONT_EnhDefault when Default). FALSE when the item has no font.
BOOL WndGetItemFontAttrs(WORD outline, HITEM item, LPSTR face, int faceSize, WORD* size, WORD* enhancement,
                         BOOL defaults);
BOOL WndApplyItemFont(HWND window, WORD outline, HITEM item, BOOL run, BOOL repaint);
// A font of the item's own description, owned by the caller; 0 for none.
HFONT WndCreateItemFont(WORD outline, HITEM item);
// List box and combo box entries from the item's list initialization.
void WndFillListFromItem(HWND window);
// The item, outline and, in user mode, the actions, data type, field state
// and data length in the property block.
void WndApplyActions(WORD outline, HITEM item, HWND window);
// 1 Standard, 2 Etched.
int WndGetItemDisplayStyle(WORD outline, HITEM item);
LONG WndFrameStyleBits(WORD outline, HITEM item);
LONG WndLineStyleBits(WORD outline, HITEM item);
void WndApplyFrameStyle(HWND window, BOOL repaint);
void WndApplyLineStyle(HWND window, BOOL repaint);
// The type defaults of an outline: its window-default item of a type.
HITEM WndFindTypeDefaultsItem(WORD outline, WORD type, BOOL* isControl);
// Host slots 44 and 45 answered from the outline's window defaults.
BOOL WndOutlineTypeColours(WORD outline, WORD type, DWORD* text, DWORD* background);
BOOL WndOutlineTypeFont(WORD outline, WORD type, LPSTR face, WORD* size, WORD* enhancement);
// The object type and class of a window-default item's type; FALSE for
// other item types.
BOOL WndDefaultsItemType(WORD defaultsType, WORD* objectType, BOOL* isControl);
// The colours a window-default item sets (default for what it leaves out),
// in the current outline.
void WndReadDefaultColours(HITEM defaults, WORD type, BOOL isControl, DWORD* text, DWORD* background);
