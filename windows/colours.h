// Colours of item windows: a shared cache of colour pairs with one solid
// brush each, the per-type defaults, and the resolution of default colours
// through the type defaults and the parent form.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// Colour values with a low word of 0 and these high words stand for
// system colours or inheritance.
#define WND_COLOR_DEFAULT 0x30000000UL
#define WND_COLOR_SYS_WINDOW 0x10000000UL
#define WND_COLOR_SYS_WINDOWTEXT 0x20000000UL
#define WND_COLOR_SYS_FRAME 0x50000000UL
#define WND_COLOR_BACKGROUND 0x40000000UL

// The cache holds as many pairs as a window's 10-bit index can name.
#define WND_COLOR_CACHE_MAX 1022

BOOL FrmColoursStart();
void FrmColoursEnd();
int FrmColorCacheCount();

COLORREF FrmResolveColor(DWORD value, int defaultIndex, COLORREF fallback);
int FrmColorCacheLookup(DWORD text, DWORD background, BOOL backgroundOnly);
HBRUSH FrmGetBackgroundBrush(DWORD background);
WORD FrmColorIndex(DWORD text, DWORD background);
// The pair and brush of an index + 1 (0: both default, brush 1).
HBRUSH FrmColorEntry(WORD indexPlusOne, DWORD* text, DWORD* background);

HBRUSH FrmGetWindowColors(HWND window, COLORREF* text, COLORREF* background);
BOOL FrmSetObjectColors(HWND window, DWORD text, DWORD background, BOOL repaint);
// The window's own pair, unresolved; answers its brush (1 without a pair).
HBRUSH WndGetItemColors(HWND window, DWORD* text, DWORD* background);

// Per-type defaults; slots for types 0-26, 66 and 270.
int WndTypeSlot(WORD type);
BOOL FrmSetTypeColors(WORD type, BOOL isControl, DWORD text, DWORD background, BOOL repaint);
HBRUSH FrmGetTypeColors(HWND window, WORD type, DWORD* text, DWORD* background);
WORD WndGetTypeFontSlot(WORD type);
void WndSetTypeFontSlot(WORD type, WORD indexPlusOne);
HBRUSH FrmSetDrawnColors(HWND form, WORD type, HDC dc, WORD indexPlusOne);

// Brushes of entries that stand for system colours, after a colour change.
void FrmRenewSystemColourBrushes();

// Walks every item window of a type (the walk of type-default changes).
void WndForEachItemOfType(WORD type, BOOL isControl, void (*visit)(HWND, void*), void* data);
