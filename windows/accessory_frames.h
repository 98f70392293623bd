// Accessory frames and the bars of frames: a form, table or dialog whose
// accessories are enabled, and every MDI window, carry a form tool bar
// (id 32754) and a status bar (id 32753) around their inner window (id
// 0x7FF0); the frame lays the three out whenever it is sized.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"
#include "windows/item_geometry.h"
#include "windows/prop_block.h"

// Host slot 38: code 1 at the frame's WM_NCCREATE makes its bars (0
// refuses the frame), code 2 at WM_SIZE lays them out.
LONG WndHostFormCreate(HWND frame, WORD code);
// The frame procedures ask slot 38 through this; an empty slot creates the
// frame without bars and leaves the sizing to the default.
LONG WndHostFormCreateSlot(HWND frame, WORD code);

BOOL WndAccessoriesEnabled(WORD outline, HITEM item);
HWND WndCreateFormToolBar(HWND frame);
HWND WndCreateStatusBar(HWND frame, WORD style);
void WndSetToolBarSideFromItem(HWND toolBar);
void WndShowFormBars(HWND frame);
void WndLayoutFormBars(HWND frame);
// Places the tool bar on its side of its frame and answers its rectangle.
void WndLayoutToolBar(HWND toolBar, RECT* out);
// The tool bar's border on each side: the system border sizes, doubled
// for an etched tool bar (form flag 0x400).
SIZE WndToolBarBorderSize(HWND toolBar);
int WndToolBarThickness(WORD outline, HITEM item, WORD side, const POINT* charSize);
void WndFitClientWindow(HWND inner, const RECT* toolBar, const RECT* statusBar);
void WndUpdateFormBars(HWND frame);
HWND WndFormOfToolBar(HWND toolBar);
HWND WndFindParentMdiWindow(HWND window);

// The accessory frame's window procedure ("Tarn:AccFrame").
LRESULT FrmAccFrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
// Records the item and outline of the creation record in a frame's block
// at WM_NCCREATE, so that its bars can be made from the item then.
void WndRecordFrameItem(HWND frame, const WndCreateParams* params);

// Window creation: the outer frame of an item with accessories (0 on
// failure); the inner window's style and rectangle are adjusted in g.
HWND WndCreateAccFrame(const WndCreateParams& params, HWND parent, int id, WndGeometry* g, BOOL asMdiChild);
