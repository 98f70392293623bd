// What the application model and the shell need of the window layer: item
// windows and their property blocks, design windows, class refreshes,
// window tests and the unit conversions.
#pragma once

#include "model/item.h"
#include "model/value_units.h"
#include "windows/containers.h"
#include "windows/design_sync.h"
#include "windows/item_create.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

// Item notifications and class propagation (design sync: design_sync.h).
void WndPropagateItemChange(WORD outline, HITEM item);
void WndPropagateClassChange(WORD outline, HITEM item);
void WndRefreshClassInfo(WORD outline, WORD classType, BOOL redraw);
void WndInvalidateOwnerItem(WORD outline, HITEM item);
void WndFindOwnerWindowItem(WORD outline, HITEM item);
void WndApplyWindowDefaults(int flag);
void ItemRecreateControlFont(WORD outline, HITEM item);
void WndCopyDllSettings(WORD outline, HITEM target, HITEM source);

// Item windows.
extern WORD designShowFlag;
extern WORD designWindowIdCounter;
BOOL WndRegisterStatusBarClass(HINSTANCE instance, LPCSTR name);
BOOL WndRegisterBarClass(HINSTANCE instance, LPCSTR name);
BOOL WndGetItemRect(HWND window, RECT* rect);
void WndInvalidateItemArea(HITEM item);
void WndSetDesignFormFlags(WORD flags, BOOL on);
void WndSetDesignGridSize(int width, int height);

BOOL WndInvalidateAll(HWND window);

// Font sizes: a point size in pixels of the display (96 per inch), and the
// character set of a face ("Terminal" is OEM, "Symbol" and "WingDings"
// symbol, every other face ANSI).
int WndPointsToPixels(int points);
BYTE WndGetFontCharSet(LPCSTR face);

// Fonts and pictures.
// The character size pair of the font selected into the context: the
// average width and the even-rounded height. The window layer keeps the
// pair of the screen's information context as its own unit of measure.
void WndGetDcCharSize(POINT* size, HDC dc);
extern POINT wndCharSize;
// Draws the bitmap centred in the window's client area; mode 10 copies it
// as it is (the only mode so far). FALSE without a window or bitmap.
BOOL WndShowBitmap(HWND window, HBITMAP bitmap, int mode, int flags);

// The window layer's handler of OLE notifications (codes 0..3) for the
// objects of its windows.
int WndOleNotify(DWORD client, int code, DWORD object);

// Scrolling of windows that scroll in units (lines, columns).
// The scroller: bar 0 horizontal, 1 vertical; codes 0 line up, 1 line down,
// 2 page up, 3 page down, 4 to `position`, 6 to the start, 7 to the end,
// 50 and 51 by the signed amount `position` (the flag 0x4000 is ignored).
// The position is clamped to the bar's range; the window's contents move
// by the change times `unit` pixels. Nothing when the unit is 0 or the
// range is empty. Answers the change in units.
int WndScrollItem(HWND window, WORD type, const RECT* rect, int bar, int code, int position, int unit);
// Keyboard paging: by a line with shift, else by a page; horizontally with
// horizontal set (pages of pageX columns / pageY lines).
void WndTrackItem(HWND window, BOOL horizontal, BOOL shift, int unitX, int unitY);
// Scrolls so that the rectangle (client pixels) shows with the margins, in
// the directions of the style mask (WS_VSCROLL, WS_HSCROLL); the window
// scrolls in units of unitX columns and unitY lines.
void WndEnsureVisible(HWND window, LONG left, LONG top, LONG right, LONG bottom, int marginX, int marginY,
                      DWORD styleMask, int unitX, int unitY);
