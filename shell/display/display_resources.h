// The fonts, colours and small drawn bitmaps that the shell's windows paint
// with. One set per program instance, made at start-up and made again when
// the preferences or the system colours change; the painting code reads the
// handles directly and tests each before use.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/wintypes.h"

constexpr int kMarkerBitmaps = 32;
constexpr int kListGlyphs = 8;
// The list-button glyphs followed by the open glyph: the icon-area bitmaps
// of an outline line.
constexpr int kIconAreaBitmaps = kListGlyphs + 1;
constexpr int kOpenGlyph = kListGlyphs;
constexpr int kChevrons = 2;
constexpr int kPinFaces = 4;

struct MaiDisplayResources {
  // Outline font and its metrics.
  HFONT hfontOutline;
  int outlineCharWidth;
  int outlineLineHeight;    // character height + external leading
  int outlineExtLeading;
  // Lines with enhancements, made from the outline font.
  HFONT hfontIncluded;
  HFONT hfontBreak;
  HFONT hfontComment;
  HFONT hfontIncludedBreak;
  // List font of owner-drawn lists and tool bar captions.
  HFONT hfontList;
  int listCharWidth;
  int listLineHeight;
  HFONT hfontListBold;
  HFONT hfontListIncluded;
  // Menu font of attribute popup menus and the tool box.
  HFONT hfontMenu;
  int menuCharWidth;
  int menuLineHeight;
  int menuExtLeading;
  HFONT hfontMenuBold;      // hfontMenu itself when the bold form failed
  HFONT hfontVarPitch;

  // Colours.
  COLORREF windowColor;
  HBRUSH hbrWindow;
  COLORREF breakColor;
  COLORREF includedColor;
  COLORREF commentColor;

  // Drawn bitmaps.
  HBITMAP markerBitmaps[kMarkerBitmaps];
  HBITMAP iconAreaBitmaps[kIconAreaBitmaps];
  int iconAreaWidth;        // outline character width + 12
  int openGlyphWidth;
  HBITMAP hbmDropArrow;
  int dropArrowWidth;
  int dropArrowHeight;
  HBITMAP chevronBitmaps[kChevrons];
  HBITMAP pinFaceBitmaps[kPinFaces];
};

// The process-wide set.
extern MaiDisplayResources maiDisplay;

// The system font height that start-up measured (MaiScreenMetrics); until
// it is set, the height of the stock system font.
void MaiSetSystemFontHeight(int pixels);
int MaiSystemFontHeight();
// The window that a repaint flag invalidates with all its children: the
// outline frame.
void MaiSetOutlineFrame(HWND frame);
HWND MaiOutlineFrame();

// A font of the face at the point size on the context; 0 on failure.
// "System" and "System (Fixed)" take the system font height.
HFONT MaiCreateFont(HDC ic, LPCSTR face, int points);
BOOL MaiCreateOutlineFonts(BOOL repaint);
BOOL MaiCreateCustomFonts();
BOOL MaiCreateEnhancementFonts(BOOL repaint);
// TRUE when every set was drawn; stops at the first failure.
BOOL MaiDrawBitmaps(BOOL repaint);
void MaiCreateBrushes();
void MaiDeleteBrushes();
void MaiFreeDisplayResources();

// The colour of a preference colour index (red, yellow, green, cyan, blue,
// pink, black, grey, dark grey for 0..8; black for any other).
COLORREF MaiColorOfIndex(int index);
