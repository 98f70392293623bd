// The palette manager of top-level windows: one logical palette per
// palette owner, chosen from the pictures it shows and realised when it
// is activated or the system palette changes. Only a display of more than
// 16 colours (with a palette) takes part; otherwise no window gets one.
#pragma once

#include "platform/user/user.h"

// Posted to a palette owner; wParam one of the codes below.
#define WND_PALETTE_NOTIFY 1525
#define WND_PAL_GAINED 1
#define WND_PAL_LOST 2
#define WND_PAL_ACTIVATED 3
#define WND_PAL_REPLACED 4

// Posts the notification to the window's palette owner when it matters.
void FrmNotifyPalette(HWND window, WORD code);
// WM_ACTIVATE, WM_MDIACTIVATE, WM_QUERYNEWPALETTE and WM_PALETTECHANGED.
LRESULT FrmRealizePalette(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// On the notification: the palette chosen again and realised.
void FrmRebuildPalette(HWND window);
// The palettes of the pictures the window shows, at most 2: the last one
// found is answered with its picture and whether the caller owns it.
int FrmCountPalettes(HWND window, HPALETTE* palette, HWND* source, BOOL* owned);
// A copy of the palette that wins, and its picture (the window itself for
// the default palette).
HPALETTE FrmFindPalette(HWND window, HWND* source);
// Tells the pictures to repaint (flushing their cached bitmaps first when
// the palette changed).
void FrmRepaintPictures(HWND window, BOOL paletteChanged);
// Fixed words of a palette owner: the source picture and the realised palette.
HWND FrmGetPaletteSource(HWND window);
HPALETTE FrmGetRealizedPalette(HWND window);
// At WM_NCDESTROY of a palette owner: its palettes go.
void FrmFreePalettes(HWND window);
// Whether the display takes part (tests may switch it).
BOOL FrmPalettesInUse();
void FrmSetPalettesInUse(BOOL on);
