// Windowless background texts, frames and lines of a form: one block of
// records per form, painted, hit-tested, labelled and rescaled by the form.
// The block moves when it grows, so records name each other by their byte
// offset in the block (0 = none), never by address.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "windows/fonts.h"

// Header: count, texts, frames, lines (16 bits each), last record (32),
// bytes used by the records (32); the records follow it.
#define FRM_DRAWN_HEADER 16
#define FRM_DRAWN_FIRST_SIZE 507

// Record fields by byte offset.
#define FRM_REC_SIZE 0
#define FRM_REC_PREVIOUS 2
#define FRM_REC_TYPE 6
#define FRM_REC_RECT 8
#define FRM_REC_STYLE 16
#define FRM_REC_COLORS 20
#define FRM_REC_LABEL 22   // texts
#define FRM_REC_FONT 24
#define FRM_REC_FLAGS 26
#define FRM_REC_TEXT 28
#define FRM_REC_OBJSTYLE 22  // frames and lines
#define FRM_REC_LAYER 26

#define FRM_DRAWN_VISIBLE 0x10000000L
#define FRM_DRAWN_DISABLED 0x08000000L

struct FrmDrawnTextDesc {
  HWND label;
  LPCSTR text;
  DWORD textColor, background;
  WndFontSpec font;
  WndFontSpec formFont;
};
struct FrmDrawnShapeDesc {
  DWORD color, background;  // lines: background unused
  DWORD objectStyle;
  HWND layer;
};

// One record as the walk hands it out: valid only during the callback.
struct FrmDrawnRecord {
  BYTE* data;
  WORD Type() const;
  DWORD Style() const;
  void SetStyle(DWORD style);
  WORD Colors() const;
  RECT Rect() const;  // unscrolled; lines: x1, y1, x2, y2
  DWORD ObjectStyle() const;
  HWND Layer() const;
  HWND Label() const;
  HFONT Font() const;
  void SetFont(HFONT font);
  LPCSTR Text() const;
};

typedef BOOL (*FrmDrawnObjectProc)(HWND form, FrmDrawnRecord* record, const RECT* rect, LPARAM param);

BOOL FrmAddDrawnObject(HWND form, WORD type, int left, int top, int width, int height, DWORD style,
                       const void* description);
BOOL FrmEnumDrawnObjects(HWND form, FrmDrawnObjectProc proc, LPARAM param, BOOL backward);
void FrmFreeDrawnObjects(HWND form);

void FrmDrawStaticText(HDC dc, LPCSTR text, DWORD style, const RECT* rect);
void FrmPaintDrawnTexts(HWND form, HDC dc, const RECT* paint, BOOL exclude);
// layer: a window, 0 the bottom layer, (HWND)-1 every layer.
void FrmPaintDrawnShapes(HWND form, HDC dc, const RECT* paint, HWND layer, HRGN* region, BOOL noExclude,
                         BOOL* stopped);
void FrmExcludeDrawnObjects(HWND form, HDC dc, WORD flags);
void FrmSubtractDrawnTexts(HWND form, HRGN region);
void FrmRefreshDrawnFonts(HWND form, BOOL repaint);
void FrmRescaleDrawnObjects(HWND form, const POINT* oldSize, const POINT* newSize);
void FrmGetDrawnExtent(HWND form, int* right, int* bottom);
void FrmGetLineBox(const RECT* ends, DWORD objectStyle, RECT* out);

BOOL FrmEnableOrShowLabel(HWND control, WORD highBits, WORD lowBits, BOOL on);
BOOL FrmSetLabelText(HWND control, LPCSTR text);
int FrmGetLabelText(HWND control, LPSTR buffer, int size);
BOOL FrmHasDrawnMnemonic(HWND form, char character);

// The form's whole painting of its drawn objects for one paint rectangle.
void FrmPaintDrawnObjects(HWND form, HDC dc, const RECT* paint);
