// The frame menu's state: which commands are enabled, grayed and checked,
// and the texts of the variable items, brought up to date each time the
// menu opens or a command or the tool bar asks; with it the Arrange
// popups built at frame creation.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// Bar position of frame popup n (0 File .. 8 Help): one further right
// while a maximised view puts its system menu in front.
int OedMenuPos(int n);
// Position of the first item with that command, -1 when none.
int OedMenuItemPos(HMENU menu, UINT command);
// Appends the separator and the Align, Even Spacing and Equal Sizing
// popups to the Arrange popup.
void OedBuildArrangeMenus(HWND frame);
HBITMAP OedArrangeBitmap(UINT command);

// The rules, applied to the frame's menu (WM_INITMENU).
void OedInitFrameMenu(HWND frame, HMENU menu);
// bit 0: the Edit popup's state; bit 1: the whole frame menu.
BOOL OedUpdateMenuState(WORD flags);
void OedSetSectionMenuItem(HMENU menu, UINT command);
BOOL OedAppHasLibraries();
void OedMarkedCommentState(BOOL* canComment, BOOL* canUncomment);
// Window items are marked and every one is a Frame, Line or Picture.
BOOL OedMarkedFrontBack();
// The tool commands (200 + tool) of the frame menu follow a change of
// tool: the old one (its shown tool when not 0) loses its check, the new
// one gets it, and the Tools box shows the new tool (of sub-tool `sub`).
void OedCheckToolMenu(WORD newTool, WORD oldTool, WORD newShown, WORD oldShown, WORD sub = 0);
// Checks or unchecks User Mode and repaints the caption.
void OedShowUserMode(BOOL on);
