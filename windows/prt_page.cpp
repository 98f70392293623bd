/*
 * Prints a form window sheet by sheet under a callback driven by numbered codes. Code 10 measures
 * fonts, margins and form size into the one static job, code 3 paints the sheet that the job's
 * page, sheet and copy counters name, code 1 moves those counters on, and code 11 frees the pen
 * and clears the job. The scaling functions read the same job, so their results depend on it, and
 * the print window has to be set before code 10 arrives.
 */
#include "windows/prt_page.h"

#include <algorithm>
#include <cstring>

#include "windows/fonts.h"
#include "windows/frame_print.h"
#include "windows/frame_windows.h"
#include "windows/geometry.h"
#include "windows/prt_objects.h"
#include "windows/prt_params.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

// Page, sheet and copy count from 1; sheets run through a form page's columns from left to right,
// then through its rows downward.
struct Job {
  HDC dc = 0;
  HWND window = 0;
  char printerFace[32] = "";
  // Both sizes start equal, so before a job PrtScaleRect converts to form units and back with the
  // same character cell.
  POINT printerChar{8, 16}, displayChar{8, 16};
  PrtLayout layout;
  int page = 1, sheet = 1, copy = 1;
  HPEN framePen = 0;
  BOOL showRect = FALSE;
};
Job job;

// Puts the old font back so that the caller can delete its own, and keeps both sides at least 1
// because the unit conversions work from them.
int CharSizeOf(HDC dc, HFONT font, POINT* size) {
  HGDIOBJ old = SelectObject(dc, font);
  WndGetDcCharSize(size, dc);
  SelectObject(dc, old);
  if (size->x <= 0) size->x = 1;
  if (size->y <= 0) size->y = 1;
  return 0;
}

// The window's form size in form units to printer pixels; a child that
// fills the form (a tiled picture) gives its own size.
void FormSize(HWND window, int* sx, int* sy) {
  WORD pages = 1;
  LONG width = 0, height = 0;
  WndGetItemExtent(window, &pages, &width, &height);
  RECT client;
  GetClientRect(window, &client);
  // A side with no extent of its own is as wide as the window shows it.
  if (width <= 0) width = WndPixelsToUnits(client.right, FALSE, job.displayChar.x, job.displayChar.y);
  if (height <= 0) height = WndPixelsToUnits(client.bottom, TRUE, job.displayChar.x, job.displayChar.y);
  *sx = WndUnitsToPixels(job.printerChar.x, job.printerChar.y, FALSE, width);
  *sy = WndUnitsToPixels(job.printerChar.x, job.printerChar.y, TRUE, height);
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(c, &r);
    ScreenToClient(window, reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(window, reinterpret_cast<POINT*>(&r.right));
    // Such a child counts when it is visible and covers the whole client area; if several do, the
    // last one in the z-order walk sets the size.
    if (WndIsOwnWindow(c) && (GetWindowLong(c, GWL_STYLE) & WS_VISIBLE) && r.left <= 0 && r.top <= 0 &&
        r.right >= client.right && r.bottom >= client.bottom && WndGetItemType(c) == 18) {
      RECT p;
      PrtObjectRect(c, &p);
      *sx = p.right - p.left;
      *sy = p.bottom - p.top;
    }
  }
  if (*sx <= 0) *sx = 1;
  if (*sy <= 0) *sy = 1;
}

int Ceil(int a, int b) { return std::max(1, (a + b - 1) / b); }

void Start(HDC dc) {
  // A cancelled job ends without code 11: its pen goes here.
  if (job.framePen) DeleteObject(job.framePen);
  job = Job{};
  job.dc = dc;
  job.window = PrtGetPrintWindow();
  // Read before any font is made, because PrtMakeFont falls back to this face when the window's
  // font names none.
  GetTextFace(dc, sizeof job.printerFace, job.printerFace);
  int draft = 0, copies = 1, left = 0, top = 0, all = 1, from = 1, to = 1, show = 0;
  PrtGetParm(PRT_nDraftMode, &draft);
  PrtGetParm(PRT_nCopyCount, &copies);
  PrtGetParm(PRT_nMarginLeft, &left);
  PrtGetParm(PRT_nMarginTop, &top);
  PrtGetParm(PRT_nPrintAll, &all);
  PrtGetParm(PRT_nFromPage, &from);
  PrtGetParm(PRT_nToPage, &to);
  PrtGetParm(PRT_nShowFormPageRect, &show);
  job.showRect = show;
  Escape(dc, DRAFTMODE, sizeof draft, reinterpret_cast<LPCSTR>(&draft), nullptr);
  int query = SETCOPYCOUNT;
  // A driver that takes the count makes the copies itself, so the layout then plans one; otherwise
  // NextPage repeats each sheet.
  BOOL driverCopies = Escape(dc, QUERYESCSUPPORT, sizeof query, reinterpret_cast<LPCSTR>(&query), nullptr) > 0;
  if (driverCopies) Escape(dc, SETCOPYCOUNT, sizeof copies, reinterpret_cast<LPCSTR>(&copies), nullptr);

  HFONT font = PrtMakePrinterFont(dc, job.window);
  CharSizeOf(dc, font, &job.printerChar);
  DeleteObject(font);
  HDC screen = GetDC(0);
  CharSizeOf(screen, static_cast<HFONT>(SendMessage(job.window, WM_GETFONT, 0, 0)), &job.displayChar);
  ReleaseDC(0, screen);

  PrtLayout& l = job.layout;
  FormSize(job.window, &l.sx, &l.sy);
  l.copies = driverCopies ? 1 : copies;
  POINT offset{0, 0};
  Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset);
  // Margins are thousandths of an inch from the paper's edge, so the unprintable offset comes off:
  // 500 at 300 pixels per inch is 150, and an offset of 50 leaves 100.
  l.mx = std::max(0, GetDeviceCaps(dc, LOGPIXELSX) * left / 1000 - offset.x);
  l.my = std::max(0, GetDeviceCaps(dc, LOGPIXELSY) * top / 1000 - offset.y);
  POINT size = PrtDeviceSize(dc);
  // At least 1, because PrtPlanSheets divides by the page size.
  l.w = std::max(1, static_cast<int>(size.x));
  l.h = std::max(1, static_cast<int>(size.y));
  WORD pages = 1;
  LONG width, height;
  WndGetItemExtent(job.window, &pages, &width, &height);
  PrtPlanSheets(&l, pages, all, from, to);
  job.page = l.first;
  job.framePen = CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
}

// Copies turn fastest, then sheets, then form pages. With two copies and two sheets per page the
// order is sheet 1, sheet 1, sheet 2, sheet 2, and then sheet 1 of the next page.
void NextPage() {
  if (job.copy == job.layout.copies) {
    job.copy = 1;
    if (job.sheet == job.layout.nx * job.layout.ny) {
      ++job.page;
      job.sheet = 1;
    } else {
      ++job.sheet;
    }
  } else {
    ++job.copy;
  }
}

BOOL IsLastSheet() {
  return job.copy == job.layout.copies && job.page == job.layout.last && job.sheet == job.layout.nx * job.layout.ny;
}

// Returns FALSE once the last copy of the last sheet is painted. An empty band returns TRUE
// without painting, even on that sheet.
BOOL Band(HDC dc, const RECT* band) {
  if (IsRectEmpty(band)) return TRUE;
  const PrtLayout& l = job.layout;
  // With two columns, sheet 3 falls in column 1 of row 2.
  int column = (job.sheet - 1) % l.nx + 1, row = (job.sheet - 1) / l.nx + 1;
  int saved = SaveDC(dc);
  SelectObject(dc, job.framePen);
  // The margin shifts the first column and row; later sheets carry the picture on from the edge of
  // the printable area.
  SetViewportOrg(dc, column == 1 ? l.mx : 0, row == 1 ? l.my : 0);
  int wx = column == 1 ? 0 : (column - 1) * l.w - l.mx;
  // Form pages lie below one another in the form picture, each sy high, so page 3 begins at 2 *
  // sy.
  int wy = (row == 1 ? 0 : (row - 1) * l.h - l.my) + (job.page - 1) * l.sy;
  SetWindowOrg(dc, wx, wy);
  // The first column loses the margin and the last one ends with the form. With w 2400, mx 100 and
  // sx 2500, column 1 shows 0 to 2300 and column 2 shows 2300 to 2500.
  int cw = l.w - (column == 1 ? l.mx : 0) + (column == l.nx ? l.mx + l.sx - l.nx * l.w : 0);
  int ch = l.h - (row == 1 ? l.my : 0) + (row == l.ny ? l.my + l.sy - l.ny * l.h : 0);
  RECT box{};
  if (cw > 0 && ch > 0 && IntersectClipRect(dc, wx, wy, wx + cw, wy + ch) != NULLREGION && GetClipBox(dc, &box) &&
      !IsRectEmpty(&box)) {
    int clipped = job.showRect ? SaveDC(dc) : 0;
    if (WndGetItemType(job.window) == 2) {
      RECT all{0, 0, l.sx, l.sy};
      PrtPrintTable(dc, job.window, &all);
    } else {
      RECT page{0, wy, l.sx, l.sy * l.ny};
      PrtPrintFormSelf(dc, job.window, &page);
      PrtPrintChildren(dc, job.window);
    }
    if (job.showRect) {
      // Returns to the state just after the sheet was clipped, so that no clip or origin left by
      // the painters affects the page rectangle.
      RestoreDC(dc, clipped);
      HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      SelectObject(dc, job.framePen);
      // Lower rows of sheets show the page's bottom edge only.
      int top = (job.page - 1) * l.sy;
      Rectangle(dc, 0, top, l.sx, top + l.sy);
      SelectObject(dc, brush);
    }
  }
  RestoreDC(dc, saved);
  return !IsLastSheet();
}

void End(HDC dc) {
  // A pen must not be deleted while it is selected in a context, so a stock pen takes its place
  // first.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  if (job.framePen) DeleteObject(job.framePen);
  job = Job{};
}

}  // namespace

// Needs the form size, margins and printable size already filled in. With margin 100, form width
// 2500 and page width 2400, the 2600 pixels take two columns.
void PrtPlanSheets(PrtLayout* l, int pages, BOOL printAll, int from, int to) {
  l->nx = Ceil(l->mx + l->sx, l->w);
  l->ny = Ceil(l->my + l->sy, l->h);
  if (pages < 1) pages = 1;
  if (printAll) {
    l->first = 1;
    l->last = pages;
    return;
  }
  // Numbers outside the form's pages fall back to its ends, and a reversed range shrinks to its
  // first page: of 5 pages, 4 to 9 prints 4 and 5, while 4 to 2 prints page 4.
  l->first = from < 1 || from > pages ? 1 : from;
  l->last = to < 1 || to > pages ? pages : to;
  if (l->last < l->first) l->last = l->first;
}

BOOL PrtPageCallback(HDC dc, int code, const RECT* rect) {
  switch (code) {
    case 10: Start(dc); return TRUE;
    case 1: NextPage(); return TRUE;
    case 3: return Band(dc, rect);
    case 11: End(dc); return TRUE;
    default: return TRUE;
  }
}

HDC PrtGetPrinterDC() { return job.dc; }
HPEN PrtFramePen() { return job.framePen; }

// Each edge is converted by itself, not as a width, so objects that share an edge on the display
// still share it on paper.
void PrtScaleRect(const RECT* d, RECT* out) {
  auto sx = [](LONG v) {
    return WndUnitsToPixels(job.printerChar.x, job.printerChar.y, FALSE,
                            WndPixelsToUnits(v, FALSE, job.displayChar.x, job.displayChar.y));
  };
  auto sy = [](LONG v) {
    return WndUnitsToPixels(job.printerChar.x, job.printerChar.y, TRUE,
                            WndPixelsToUnits(v, TRUE, job.displayChar.x, job.displayChar.y));
  };
  *out = RECT{sx(d->left), sy(d->top), sx(d->right), sy(d->bottom)};
}

void PrtObjectRect(HWND window, RECT* out) {
  RECT r{};
  HWND form = job.window ? job.window : GetParent(window);
  WORD type = WndGetItemType(window);
  // Frames and pictures know their object's rectangle, lines their ends,
  // both in the parent's client area.
  UINT ask = type == 16 || type == 18 ? FRM_GETOBJRECT : type == 17 ? FRM_GETENDS : 0;
  // The object's own answer is used when its parent is the form, since it is relative to that
  // parent; otherwise the window rectangle is taken over into the form's client area.
  if (!ask || GetParent(window) != form || !SendMessage(window, ask, 0, reinterpret_cast<LPARAM>(&r))) {
    GetWindowRect(window, &r);
    ScreenToClient(form, reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(form, reinterpret_cast<POINT*>(&r.right));
  }
  POINT scroll{0, 0};
  // Adding the scroll offset makes the result independent of how far the form is scrolled.
  WndGetScrollOffset(form, 1, &scroll);
  OffsetRect(&r, scroll.x, scroll.y);
  PrtScaleRect(&r, out);
}

int PrtScaleToPrinter(int pixels, BOOL vertical) {
  HDC screen = GetDC(0);
  int index = vertical ? LOGPIXELSY : LOGPIXELSX;
  int display = std::max(1, GetDeviceCaps(screen, index));
  ReleaseDC(0, screen);
  // Outside a job both resolutions are the same and the value comes back unchanged.
  int printer = job.dc ? GetDeviceCaps(job.dc, index) : display;
  return static_cast<int>(static_cast<double>(pixels) * printer / display + 0.5);
}

int PrtScaleByChar(int value, BOOL vertical, const POINT* displayChar, const POINT* printerChar) {
  int d = vertical ? displayChar->y : displayChar->x, p = vertical ? printerChar->y : printerChar->x;
  // Without a usable display size there is no ratio, so the value stays as it is.
  if (d <= 0) return value;
  return static_cast<int>(static_cast<double>(value) * p / d + 0.5);
}

HFONT PrtMakeFont(HDC dc, LPCSTR face, int points, WORD enhancement) {
  if ((!face || !*face) && job.printerFace[0]) face = job.printerFace;
  return WndCreateFont(dc, face, points, enhancement);
}

HFONT PrtMakePrinterFont(HDC dc, HWND window) {
  WndFontSpec font{};
  FrmGetWindowFontSpec(window, &font);
  return PrtMakeFont(dc, font.face, font.size ? font.size : 8, font.enh);
}

int PrtPenWidth(HDC dc) { return FrmSelectedPenWidth(dc); }

POINT PrtDeviceSize(HDC dc) { return POINT{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)}; }
