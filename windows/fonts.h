// Fonts of item windows: descriptions (face, points, enhancement) whose
// default parts are completed from the type defaults and, for a control on
// a form, from the form's font; one font object per completed description
// and owner, shared through the font cache.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#define FONT_EnhNormal 0
#define FONT_EnhDefault 1
#define FONT_EnhItalic 2
#define FONT_EnhUnderline 4
#define FONT_EnhBold 8
#define FONT_EnhStrikeOut 0x10

struct WndFontSpec {
  char face[32];  // "" = default
  WORD size;      // points; 0 = default
  WORD enh;       // FONT_EnhDefault = default
};

BOOL FrmFontsStart();
void FrmFontsEnd();
int FrmFontCacheCount();  // entries holding a font object

// Pixels of a point size on a context (0: the display), and back.
int WndPointsToPixelsDc(HDC dc, int points);
int WndPixelsToPoints(HDC dc, int pixels);
// A new font of the description; the caller owns it.
HFONT WndCreateFont(HDC dc, LPCSTR face, int points, WORD enhancement);
// The character size pair of a font (0: the system font).
void WndGetFontCharSize(HFONT font, POINT* size);

void FrmGetTypeFont(WORD outline, WORD type, WndFontSpec* desc);
BOOL FrmSetTypeFont(WORD type, BOOL isControl, const WndFontSpec& desc, BOOL repaint);
void FrmCompleteFontSpec(WORD outline, WORD type, const WndFontSpec* parent, WndFontSpec* desc);
// The cached font for the description, 0 for the system font.
HFONT FrmGetFont(HWND source, WORD type, BOOL isChild, const WndFontSpec& desc, const WndFontSpec* parent);
// The window's own description as it was asked, defaults completed from
// its type.
void FrmGetWindowFontSpec(HWND window, WndFontSpec* desc);
// The description behind a cached font: what was asked (asked) or the
// completed one; FALSE for a font the cache does not hold.
BOOL FrmFindCachedFont(HFONT font, WndFontSpec* asked, WndFontSpec* completed);
BOOL FrmSetObjectFont(HWND window, LPCSTR face, WORD size, WORD enhancement, BOOL repaint, BOOL rescale);
// A form's answer to WM_SETFONT: its controls get freshly made fonts and
// the form's earlier ones are deleted.
void FrmRefreshFormFonts(HWND form, HFONT font, BOOL repaint);
// A form that goes away deletes the fonts cached for its controls, so that
// forms opened again and again do not pile up fonts.
void FrmReleaseFormFonts(HWND form);
