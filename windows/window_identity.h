// Which windows are the layer's item windows, of which item type, and the
// tests built on that: top-level items, containers, graphic and static
// types, MDI children, palette owners, and the class-name tests.
#pragma once

#include "platform/user/user.h"

// "WDEF", the tag at the end of every item class's extra bytes.
#define WND_CLASS_TAG 0x46454457L
// The control id of a frame's inner window (the MDI client, an accessory
// frame's form).
#define WND_CLIENT_CHILD_ID 0x7FF0

BOOL WndIsOwnWindow(HWND window);
WORD WndGetItemType(HWND window);
WORD WndGetItemTypeRaw(HWND window);
BOOL WndIsRunMode(HWND window);
BOOL WndIsTopLevelType(WORD type);
BOOL WndIsTopLevelItem(HWND window);
HWND WndGetTopLevelItem(HWND window);
BOOL WndIsChildStyle(HWND window);
BOOL WndIsFormChildControl(HWND window);
BOOL WndIsFormChildOrColumn(HWND window);
HWND WndFindCustControlParent(HWND window);
BOOL WndIsWindowContainer(HWND window);
BOOL WndIsGraphicType(WORD type);
BOOL WndIsStaticType(WORD type);
BOOL WndIsGraphicItem(HWND window);
BOOL WndIsSelectableGraphic(HWND window);
BOOL WndIsMdiOrAccFrame(WORD type);
BOOL WndIsFrameType(WORD type);
BOOL WndIsClientType(WORD type);
BOOL WndIsClientChild(HWND window);
BOOL WndIsMdiChildItem(HWND window);
BOOL WndIsPaletteOwner(HWND window);
HWND WndGetPaletteOwner(HWND window);
BOOL WndIsMultiSelList(HWND window);

BOOL WndIsFormClass(HWND window);
BOOL WndIsTableClass(HWND window);
BOOL WndIsHandleClass(HWND window);
BOOL WndIsEditClass(HWND window);
BOOL WndIsMultiClass(HWND window);
BOOL WndIsComboBoxClass(HWND window);
BOOL WndIsListBoxClass(HWND window);
BOOL WndIsPushButtonClass(HWND window);
BOOL WndIsBkTextClass(HWND window);
BOOL WndIsComboListBox(HWND window);
BOOL WndIsMdiClientClass(HWND window);
BOOL WndIsScrollBarClass(HWND window);

// Form flags of top-level windows.
#define WND_FF_USER 0x0001
#define WND_FF_GRID 0x0002
#define WND_FF_SNAP 0x0004
#define WND_FF_ETCHED 0x0100
#define WND_FF_ETCHED_BAR 0x0400  // form tool bars
#define WND_FF_NO_DESIGN_SCROLL 0x0800
BOOL WndFormHasFlag(HWND window, WORD mask);
LRESULT WndSetFormFlags(HWND window, WORD mask, BOOL set);
WORD WndGetToolBarSide(HWND window);
void WndSetToolBarSide(HWND window, WORD side);
BOOL WndTestCustomFlags(HWND window, WORD mask);
void WndSetCustomFlags(HWND window, WORD mask, BOOL set);
HWND WndGetLinkedWindow(HWND window);
HWND WndGetComboEditWindow(HWND window);
void WndAttachComboChild(HWND combo, HWND child);
HWND WndGetComboOfList(HWND list);
HFONT WndGetFormFont(HWND window);
HPALETTE WndGetPalette(HWND window);
void WndSetPalette(HWND window, HPALETTE palette);
void WndFreePalette(HWND window);
HPALETTE WndGetOwnerPalette(HWND window);
