// The graphics device interface of the platform: Windows 3.x names, values
// and meaning over our own raster engine. Coordinates are native ints;
// handles are 16-bit values out of one table of GDI objects.
#pragma once

#include "platform/kernel/wintypes.h"

// ---- structures ---------------------------------------------------------

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // only x counts
  COLORREF lopnColor;
};

// lbStyle decides how the rest is read: BS_SOLID uses lbColor alone, BS_HATCHED uses both lbColor
// and an HS_ value in lbHatch.
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  int lbHatch;  // hatch style, or the HBITMAP of a pattern brush
};

// Counts the terminator, so a terminated name has at most 31 characters.
#define LF_FACESIZE 32

struct LOGFONT {
  // Positive asks for a cell height, negative for a character height without internal leading, 0
  // for a default. For MS Sans Serif, 16 and -13 pick the same size.
  int lfHeight;
  int lfWidth;
  int lfEscapement;
  int lfOrientation;
  // realize_font knows two weights: FW_SEMIBOLD (600) and up is bold, so 500 is still normal.
  int lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  // Does not steer the choice in face_for; characters are mapped by the charset of the face that
  // is found.
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  // A pitch in the low two bits ORed with an FF_ family in the high nibble; face_for acts on it
  // only when the name is unknown or is System.
  BYTE lfPitchAndFamily;
  // May be filled to the last byte with no terminator, so readers must bound the length.
  char lfFaceName[LF_FACESIZE];
};
typedef LOGFONT* LPLOGFONT;

// The member order is shared with NEWTEXTMETRIC: font enumeration copies one over the start of the
// other and hands it on through a cast pointer. A member added or moved here must be matched
// there.
struct TEXTMETRIC {
  // Ascent plus descent, without the external leading; line spacing is tmHeight +
  // tmExternalLeading.
  int tmHeight;
  int tmAscent;
  int tmDescent;
  // The part of tmHeight beyond the em: a cell of 20 over an em of 18 leaves 2.
  int tmInternalLeading;
  int tmExternalLeading;
  // For a raster face this is the advance of the letter x; for a scalable one it is scaled from
  // the font's own average.
  int tmAveCharWidth;
  int tmMaxCharWidth;
  int tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  // Family in the high nibble, TMPF_ flags below: a scalable swiss face of variable pitch gives
  // 0x20 + 1 + 2 + 4 = 0x27, a scalable modern one of fixed pitch 0x36.
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int tmOverhang;
  int tmDigitizedAspectX;
  int tmDigitizedAspectY;
};
typedef TEXTMETRIC* LPTEXTMETRIC;

// What EnumFonts and EnumFontFamilies hand to the callback for scalable
// faces; raster faces fill the TEXTMETRIC part alone.
struct NEWTEXTMETRIC {
  int tmHeight;
  int tmAscent;
  int tmDescent;
  int tmInternalLeading;
  int tmExternalLeading;
  int tmAveCharWidth;
  int tmMaxCharWidth;
  int tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int tmOverhang;
  int tmDigitizedAspectX;
  int tmDigitizedAspectY;
  // NTM_REGULAR is set only when neither bold nor italic is, so a bold italic entry has 0x20 +
  // 0x01 = 0x21.
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};

// Room for the longest name built in enumeration: 31 characters of face, a space, Bold Italic (11)
// and the terminator make 44.
#define LF_FULLFACESIZE 64
// The LOGFONT comes first, so a pointer to this can also be read as a pointer to a LOGFONT.
struct ENUMLOGFONT {
  LOGFONT elfLogFont;
  char elfFullName[LF_FULLFACESIZE];
  char elfStyle[LF_FACESIZE];
};

struct BITMAP {
  int bmType;
  int bmWidth;
  int bmHeight;
  // Bytes from one row to the next. Rows of a device bitmap are padded to 16 bits, so 17
  // monochrome pixels take 4 bytes.
  int bmWidthBytes;
  BYTE bmPlanes;
  // The number of colours is 2 to the power of bmPlanes * bmBitsPixel; four planes of 1 bit and
  // one plane of 4 bits both mean 16.
  BYTE bmBitsPixel;
  void* bmBits;
};
typedef BITMAP* LPBITMAP;

// 40 bytes, laid out as in a .BMP file. DIB functions read the header through
// byte helpers, so a header inside a resource needs no alignment.
struct BITMAPINFOHEADER {
  // Tells the header kinds apart: 40 for this one, 12 for BITMAPCOREHEADER. The colour table
  // starts this many bytes from the header's start.
  DWORD biSize;
  // Rows in a DIB are padded to 32 bits: 10 pixels at 24 bits are 240 bits, rounded up to 256, or
  // 32 bytes.
  LONG biWidth;
  // A positive height means the bottom row is stored first.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  // May be 0 for BI_RGB, where the size follows from the dimensions; compressed data needs the
  // real count.
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // Zero means the full table for the depth, 16 entries at 4 bits and 256 at 8.
  DWORD biClrUsed;
  DWORD biClrImportant;
};
// Three members of 4 bytes, two of 2 and six of 4 make 12 + 4 + 24. A LONG or DWORD of 8 bytes
// would shift members away from their places in a file, and the build stops here instead.
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");

// The older 12-byte header. Its colour table holds RGBTRIPLE entries of 3 bytes, not RGBQUADs, so
// code that looks for the pixels must check the size member first.
struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};

// Blue comes first, while a COLORREF has red in its low byte; converting needs the ends swapped,
// not a plain copy.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct RGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // The first entry of a table whose length depends on the header: 256 colours need 40 + 256 * 4 =
  // 1064 bytes.
  RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;

#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L

#define DIB_RGB_COLORS 0
// The colour table then holds 16-bit indices into the palette selected in the DC, so it means
// nothing without that palette.
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04L

// Red first, the reverse of RGBQUAD, so a DIB colour table cannot be copied into a palette byte
// for byte.
struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  // As many as palNumEntries says; 16 entries make 4 + 16 * 4 = 68 bytes in all.
  PALETTEENTRY palPalEntry[1];
};

// ---- stock objects ------------------------------------------------------

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

// GetObject's answer for a handle's kind (the handle names its object).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// ---- pens, brushes ------------------------------------------------------

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// ---- DC attributes ------------------------------------------------------

#define TRANSPARENT 1
#define OPAQUE 2

// Each R2_ value less one is a truth table: bit 3 is the result for pen 1 and destination 1, then
// come 1 and 0, 0 and 1, 0 and 0. R2_XORPEN gives 6, or 0110; R2_COPYPEN gives 12, or 1100.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define ALTERNATE 1
#define WINDING 2

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Two bits that include TA_RIGHT's, so the horizontal part must be masked with 6 and compared; a
// test for bit 2 alone takes centred text for right-aligned.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
// Contains TA_BOTTOM's bit in the same way; mask the vertical part with 24.
#define TA_BASELINE 24

#define ETO_GRAYED 1
#define ETO_OPAQUE 2
#define ETO_CLIPPED 4

// In MM_TEXT y grows downwards; in the metric and English modes and MM_TWIPS it grows upwards, so
// heights change sign when code moves between them.
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// ---- raster operations --------------------------------------------------

#define SRCCOPY 0x00CC0020L
#define SRCPAINT 0x00EE0086L
// Bits 16 to 23 are a truth table over pattern 0xF0, source 0xCC and destination 0xAA: 0xCC & 0xAA
// = 0x88 here, 0xCC ^ 0xAA = 0x66 for SRCINVERT, and 0xAA inverted is 0x55 for DSTINVERT.
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define SRCERASE 0x00440328L
#define NOTSRCCOPY 0x00330008L
#define NOTSRCERASE 0x001100A6L
#define MERGECOPY 0x00C000CAL
#define MERGEPAINT 0x00BB0226L
#define PATCOPY 0x00F00021L
#define PATPAINT 0x00FB0A09L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

// ---- regions ------------------------------------------------------------

#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

#define FLOODFILLBORDER 0
#define FLOODFILLSURFACE 1

// ---- device capabilities ------------------------------------------------

#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
// Colour depth is PLANES times BITSPIXEL; neither alone is enough on a planar device.
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
// Meaningful only if RASTERCAPS has RC_PALETTE, as are the two after it.
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6

#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

#define TC_OP_CHARACTER 0x0001
#define TC_OP_STROKE 0x0002
#define TC_CP_STROKE 0x0004
#define TC_CR_90 0x0008
#define TC_CR_ANY 0x0010
#define TC_SF_X_YINDEP 0x0020
#define TC_SA_DOUBLE 0x0040
#define TC_SA_INTEGER 0x0080
#define TC_SA_CONTIN 0x0100
#define TC_EA_DOUBLE 0x0200
#define TC_IA_ABLE 0x0400
#define TC_UA_ABLE 0x0800
#define TC_SO_ABLE 0x1000
#define TC_RA_ABLE 0x2000
#define TC_VA_ABLE 0x4000

#define CP_NONE 0
#define CP_RECTANGLE 1

// ---- fonts --------------------------------------------------------------

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2

// Families sit in the high nibble so that they can be ORed with a pitch. They are numbers and not
// separate bits, as FF_MODERN (0x30) contains both FF_ROMAN and FF_SWISS, so mask with 0xF0 and
// compare.
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily: note TMPF_FIXED_PITCH set means a variable pitch.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

#define NTM_ITALIC 0x00000001L
#define NTM_BOLD 0x00000020L
#define NTM_REGULAR 0x00000040L

// Nonzero asks for the next font and zero stops. The structures are temporaries of the
// enumeration, so a callback must copy what it wants to keep.
typedef int (CALLBACK* FONTENUMPROC)(const LOGFONT*, const TEXTMETRIC*, int, LPARAM);
typedef int (CALLBACK* FONTENUMPROC_FAMILY)(const ENUMLOGFONT*, const NEWTEXTMETRIC*, int, LPARAM);

// ---- escapes (printer drivers answer them; the display answers none) ---

#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define SETCOLORTABLE 4
#define GETCOLORTABLE 5
#define FLUSHOUTPUT 6
#define DRAFTMODE 7
#define QUERYESCSUPPORT 8
#define SETABORTPROC 9
#define STARTDOC 10
#define ENDDOC 11
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
#define GETSCALINGFACTOR 14
#define BANDINFO 24
#define SETCOPYCOUNT 17
#define GETTECHNOLOGY 20
#define SETLINECAP 21
#define SETLINEJOIN 22
#define SETMITERLIMIT 23
#define GETSETPAPERBINS 29
#define ENUMPAPERBINS 31
#define GETEXTENDEDTEXTMETRICS 256
#define GETPAIRKERNTABLE 258
#define EXTTEXTOUT 512
#define GETFACENAME 513
#define ENABLEPAIRKERNING 769
#define SETKERNTRACK 770
#define ENABLEDUPLEX 28
#define GETSETPAPERORIENT 30
#define ENUMPAPERMETRICS 34
// Negative, so that it stays apart from 0, the answer for an escape that is not supported.
#define SP_ERROR (-1)

// ---- device contexts ----------------------------------------------------

HDC WINAPI CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data);
HDC WINAPI CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data);
HDC WINAPI CreateCompatibleDC(HDC hdc);
BOOL WINAPI DeleteDC(HDC hdc);
int WINAPI SaveDC(HDC hdc);
// Takes the number SaveDC returned, or -1 for the latest save.
BOOL WINAPI RestoreDC(HDC hdc, int saved);
int WINAPI GetDeviceCaps(HDC hdc, int index);
int WINAPI Escape(HDC hdc, int escape, int in_size, LPCSTR in_data, void* out_data);
// Packs x into the low 16 bits and y into the high ones, as do the other DWORD results for
// positions and extents.
DWORD WINAPI GetDCOrg(HDC hdc);

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC hdc);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetBkColor(HDC hdc);
int WINAPI SetBkMode(HDC hdc, int mode);
int WINAPI GetBkMode(HDC hdc);
int WINAPI SetROP2(HDC hdc, int mode);
int WINAPI GetROP2(HDC hdc);
int WINAPI SetPolyFillMode(HDC hdc, int mode);
int WINAPI GetPolyFillMode(HDC hdc);
int WINAPI SetStretchBltMode(HDC hdc, int mode);
int WINAPI GetStretchBltMode(HDC hdc);
UINT WINAPI SetTextAlign(HDC hdc, UINT flags);
UINT WINAPI GetTextAlign(HDC hdc);
int WINAPI SetTextCharacterExtra(HDC hdc, int extra);
int WINAPI GetTextCharacterExtra(HDC hdc);
DWORD WINAPI SetBrushOrg(HDC hdc, int x, int y);
DWORD WINAPI GetBrushOrg(HDC hdc);

// ---- coordinates --------------------------------------------------------

int WINAPI SetMapMode(HDC hdc, int mode);
int WINAPI GetMapMode(HDC hdc);
DWORD WINAPI SetWindowOrg(HDC hdc, int x, int y);
DWORD WINAPI GetWindowOrg(HDC hdc);
DWORD WINAPI SetWindowExt(HDC hdc, int x, int y);
DWORD WINAPI GetWindowExt(HDC hdc);
DWORD WINAPI SetViewportOrg(HDC hdc, int x, int y);
DWORD WINAPI GetViewportOrg(HDC hdc);
DWORD WINAPI SetViewportExt(HDC hdc, int x, int y);
DWORD WINAPI GetViewportExt(HDC hdc);
DWORD WINAPI OffsetWindowOrg(HDC hdc, int dx, int dy);
DWORD WINAPI OffsetViewportOrg(HDC hdc, int dx, int dy);
DWORD WINAPI ScaleWindowExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom);
DWORD WINAPI ScaleViewportExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom);
// Hands the old origin back as full ints, where the DWORD form keeps 16 bits of each coordinate.
BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, POINT* old);
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, POINT* old);
BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, SIZE* old);
BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, SIZE* old);
BOOL WINAPI LPtoDP(HDC hdc, POINT* points, int count);
BOOL WINAPI DPtoLP(HDC hdc, POINT* points, int count);

// ---- objects ------------------------------------------------------------

HPEN WINAPI CreatePen(int style, int width, COLORREF color);
HPEN WINAPI CreatePenIndirect(const LOGPEN* lp);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HBRUSH WINAPI CreateHatchBrush(int style, COLORREF color);
HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lb);
HGDIOBJ WINAPI GetStockObject(int index);
// Returns the object it displaces. Put that back before deleting your own, as an object must not
// be deleted while a DC holds it.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ obj);
BOOL WINAPI DeleteObject(HGDIOBJ obj);
int WINAPI GetObject(HGDIOBJ obj, int size, void* out);
BOOL WINAPI UnrealizeObject(HGDIOBJ obj);
BOOL WINAPI IsGDIObject(HGDIOBJ obj);
COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color);

HPALETTE WINAPI CreatePalette(const LOGPALETTE* lp);
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE pal, BOOL force_background);
UINT WINAPI RealizePalette(HDC hdc);
UINT WINAPI GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out);
UINT WINAPI SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in);
UINT WINAPI GetNearestPaletteIndex(HPALETTE pal, COLORREF color);
BOOL WINAPI ResizePalette(HPALETTE pal, UINT entries);
void WINAPI AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in);
UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* out);
int WINAPI UpdateColors(HDC hdc);

// ---- rectangles ---------------------------------------------------------

void WINAPI SetRect(RECT* r, int left, int top, int right, int bottom);
void WINAPI SetRectEmpty(RECT* r);
void WINAPI CopyRect(RECT* dst, const RECT* src);
BOOL WINAPI IsRectEmpty(const RECT* r);
BOOL WINAPI EqualRect(const RECT* a, const RECT* b);
// Left and top edges are inside, right and bottom are outside, so neighbouring rectangles share no
// point.
BOOL WINAPI PtInRect(const RECT* r, POINT pt);
void WINAPI OffsetRect(RECT* r, int dx, int dy);
void WINAPI InflateRect(RECT* r, int dx, int dy);
BOOL WINAPI IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL WINAPI UnionRect(RECT* dst, const RECT* a, const RECT* b);
BOOL WINAPI SubtractRect(RECT* dst, const RECT* a, const RECT* b);

// ---- regions and clipping -----------------------------------------------

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateRectRgnIndirect(const RECT* r);
HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateEllipticRgnIndirect(const RECT* r);
HRGN WINAPI CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh);
HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fill_mode);
HRGN WINAPI CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fill_mode);
void WINAPI SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int WINAPI CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
int WINAPI OffsetRgn(HRGN rgn, int dx, int dy);
int WINAPI GetRgnBox(HRGN rgn, RECT* box);
BOOL WINAPI PtInRegion(HRGN rgn, int x, int y);
BOOL WINAPI RectInRegion(HRGN rgn, const RECT* r);
BOOL WINAPI EqualRgn(HRGN a, HRGN b);
BOOL WINAPI FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL WINAPI FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL WINAPI PaintRgn(HDC hdc, HRGN rgn);
BOOL WINAPI InvertRgn(HDC hdc, HRGN rgn);

int WINAPI SelectClipRgn(HDC hdc, HRGN rgn);
int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI OffsetClipRgn(HDC hdc, int dx, int dy);
int WINAPI GetClipBox(HDC hdc, RECT* box);
BOOL WINAPI PtVisible(HDC hdc, int x, int y);
BOOL WINAPI RectVisible(HDC hdc, const RECT* r);

// ---- drawing ------------------------------------------------------------

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
DWORD WINAPI MoveTo(HDC hdc, int x, int y);
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, POINT* old);
DWORD WINAPI GetCurrentPosition(HDC hdc);
// The end point itself is not drawn, so joined segments do not paint a shared point twice, which
// would cancel it under R2_XORPEN.
BOOL WINAPI LineTo(HDC hdc, int x, int y);
BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count);
BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count);
BOOL WINAPI PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons);
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int ew, int eh);
BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL WINAPI Chord(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
int WINAPI FillRect(HDC hdc, const RECT* r, HBRUSH brush);
int WINAPI FrameRect(HDC hdc, const RECT* r, HBRUSH brush);
void WINAPI InvertRect(HDC hdc, const RECT* r);
void WINAPI DrawFocusRect(HDC hdc, const RECT* r);
BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color);
BOOL WINAPI ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);

// ---- bitmaps ------------------------------------------------------------

BOOL WINAPI BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xsrc, int ysrc, DWORD rop);
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL WINAPI StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xsrc, int ysrc,
                       int wsrc, int hsrc, DWORD rop);
int WINAPI StretchDIBits(HDC hdc, int x, int y, int width, int height, int xsrc, int ysrc, int wsrc, int hsrc,
                         const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int WINAPI SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int xsrc, int ysrc, UINT start_scan,
                             UINT scans, const void* bits, const BITMAPINFO* info, UINT usage);

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm);
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP WINAPI CreateDiscardableBitmap(HDC hdc, int width, int height);
HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage);
int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start_scan, UINT scans, void* bits, BITMAPINFO* info, UINT usage);
int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start_scan, UINT scans, const void* bits, const BITMAPINFO* info,
                     UINT usage);
LONG WINAPI GetBitmapBits(HBITMAP hbm, LONG size, void* bits);
LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD size, const void* bits);
DWORD WINAPI SetBitmapDimension(HBITMAP hbm, int x, int y);
DWORD WINAPI GetBitmapDimension(HBITMAP hbm);

// ---- icons and cursors --------------------------------------------------

HICON WINAPI CreateIcon(HINSTANCE inst, int width, int height, BYTE planes, BYTE bits_per_pixel,
                        const void* and_bits, const void* xor_bits);
HCURSOR WINAPI CreateCursor(HINSTANCE inst, int xhot, int yhot, int width, int height, const void* and_bits,
                            const void* xor_bits);
BOOL WINAPI DestroyIcon(HICON icon);
BOOL WINAPI DestroyCursor(HCURSOR cursor);
BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon);

// ---- text ---------------------------------------------------------------

HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                        BYTE underline, BYTE strike_out, BYTE charset, BYTE out_precision, BYTE clip_precision,
                        BYTE quality, BYTE pitch_and_family, LPCSTR face);
HFONT WINAPI CreateFontIndirect(const LOGFONT* lf);
// A null or empty name gives one entry per face; a name gives the sizes of a raster face, or the
// regular style of a scalable one.
int WINAPI EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROC proc, LPARAM data);
// Like EnumFonts, but a named scalable face yields four styles, and the callback gets full and
// style names as well.
int WINAPI EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC_FAMILY proc, LPARAM data);
BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
int WINAPI GetTextFace(HDC hdc, int size, LPSTR face);
DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR str, int count);
BOOL WINAPI GetTextExtentPoint(HDC hdc, LPCSTR str, int count, SIZE* size);
// Both ends are included: 'A' to 'Z' writes 26 ints.
BOOL WINAPI GetCharWidth(HDC hdc, UINT first, UINT last, int* widths);
BOOL WINAPI TextOut(HDC hdc, int x, int y, LPCSTR str, int count);
// dx, if given, holds one advance for each character and replaces the font's own widths.
BOOL WINAPI ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR str, UINT count,
                       const int* dx);
LONG WINAPI TabbedTextOut(HDC hdc, int x, int y, LPCSTR str, int count, int tab_count, const int* tabs,
                          int tab_origin);
DWORD WINAPI GetTabbedTextExtent(HDC hdc, LPCSTR str, int count, int tab_count, const int* tabs);
