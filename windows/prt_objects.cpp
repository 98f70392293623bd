#include "windows/prt_objects.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/user/controls.h"
#include "platform/user/system_bitmaps.h"
#include "windows/tbl_messages.h"
#include "windows/design_hooks.h"
#include "windows/drawn_objects.h"
#include "windows/frame_windows.h"
#include "windows/host_callbacks.h"
#include "windows/prt_page.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

// Set only while a print hook runs. It points at a local of the function calling the hook, so the
// pointer must not be kept.
const RECT* printRect = nullptr;

// What the drawing routines need, filled once by PrtPrintObject. r is in printer units, and pw,
// the pen width, serves as the unit for insets.
struct Object {
  HDC dc;
  HWND window;
  RECT r;
  POINT ch;  // printer character size
  int pw;
  std::string text;
};

LONG Style(HWND w) { return GetWindowLong(w, GWL_STYLE); }

// A line's rectangle holds its ends in drawing order.
RECT Normalized(RECT r) {
  // The added 1 makes up for the excluded right and bottom edges: a line from (50,10) to (20,10)
  // becomes (20,10,51,11) instead of an empty rectangle.
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right) + 1,
              std::max(r.top, r.bottom) + 1};
}

// A system bitmap stretched into the rectangle; only its black marks are
// laid over what is there.
void SystemBitmap(HDC dc, WORD id, const RECT& r) {
  HBITMAP bitmap = LoadBitmap(0, MAKEINTRESOURCE(id));
  if (!bitmap) return;
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  int saved = SaveDC(dc);
  // These colours turn a monochrome bitmap's 0 bits black and its 1 bits white; ANDing with white
  // leaves the page as it was.
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, info.bmWidth, info.bmHeight,
             SRCAND);
  RestoreDC(dc, saved);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

void Outline(HDC dc, const RECT& r) { PrtOutlineRect(dc, r); }

// Whole lines of height ch + 5 from the rectangle's top.
RECT LineFitted(const RECT& r, int ch) {
  int height = r.bottom - r.top, line = ch + 5;
  // A leftover of at least three quarters of a character earns another line. With ch 20 a line is
  // 25: height 50 gives 2 lines, while height 70 gives 2 + 1 and a bottom at 75, past the
  // rectangle.
  int n = std::max(1, height / line);
  if (height - n * ch >= ch * 3 / 4) ++n;
  return RECT{r.left, r.top, r.right, r.top + n * line};
}

void DrawBackgroundText(HDC dc, LPCSTR text, DWORD style, const RECT& r, int ch) {
  char shown[512];
  PrtStripMnemonics(text, shown, sizeof shown);
  RECT fitted = LineFitted(r, ch);
  UINT align = (style & 3) == 1 ? DT_CENTER : (style & 3) == 2 ? DT_RIGHT : DT_LEFT;
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, shown, -1, &fitted, align | DT_EXTERNALLEADING | DT_EXPANDTABS | DT_WORDBREAK);
}

void Caption(const Object& o, int left) {
  RECT r{left, 0, o.r.right, 0};
  int middle = (o.r.top + o.r.bottom) / 2;
  // The text starts 5/12 of a character above the middle: with a character height of 24 and the
  // middle at 100, the rectangle spans 90 to 119.
  r.top = middle - o.ch.y * 5 / 12;
  r.bottom = r.top + o.ch.y + 5;
  char shown[256];
  PrtStripMnemonics(o.text.c_str(), shown, sizeof shown);
  SetBkMode(o.dc, OPAQUE);
  DrawText(o.dc, shown, -1, &r, DT_SINGLELINE | DT_LEFT);
}

void CheckOrRadio(const Object& o, BOOL radio) {
  // The mark is a fixed 36 units in size; in an object 60 units high it starts 12 below the top.
  int top = o.r.top + (o.r.bottom - o.r.top - 36) / 2, left = o.r.left + 1;
  RECT box{left, top, left + 36, top + 36};
  HGDIOBJ brush = SelectObject(o.dc, GetStockObject(NULL_BRUSH));
  LRESULT checked = SendMessage(o.window, BM_GETCHECK, 0, 0);
  if (radio) {
    Ellipse(o.dc, box.left, box.top, box.right, box.bottom);
    if (checked) {
      SelectObject(o.dc, GetStockObject(BLACK_BRUSH));
      Ellipse(o.dc, box.left + 8, box.top + 8, box.right - 8, box.bottom - 8);
    }
  } else {
    Rectangle(o.dc, box.left, box.top, box.right, box.bottom);
    if (checked == 1) {
      RECT mark = box;
      InflateRect(&mark, -o.pw, -o.pw);
      SystemBitmap(o.dc, OBM_CHECK, mark);
    }
  }
  // brush still holds the context's own brush, even when the black one was selected for the dot.
  SelectObject(o.dc, brush);
  Caption(o, box.right + 2 * o.pw);
}

void Button(const Object& o, BOOL option) {
  HGDIOBJ brush = SelectObject(o.dc, GetStockObject(NULL_BRUSH));
  RECT r = o.r;
  if (option) InflateRect(&r, -o.pw, -o.pw);
  RoundRect(o.dc, r.left, r.top, r.right, r.bottom, 4 * o.pw, 4 * o.pw);
  if (option && SendMessage(o.window, BM_GETCHECK, 0, 0)) {
    RECT in = r;
    // With a pen width of 3 the outer outline lies 3 inside the object and this second one 9,
    // which shows the button as checked.
    InflateRect(&in, -2 * o.pw, -2 * o.pw);
    RoundRect(o.dc, in.left, in.top, in.right, in.bottom, 4 * o.pw, 4 * o.pw);
  }
  SelectObject(o.dc, brush);
  RECT text = o.r;
  InflateRect(&text, -o.pw, -o.pw);
  char shown[256];
  PrtStripMnemonics(o.text.c_str(), shown, sizeof shown);
  SetBkMode(o.dc, TRANSPARENT);
  DrawText(o.dc, shown, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void GroupBox(const Object& o) {
  int top = o.r.top + o.ch.y / 4, left = o.r.left + o.ch.x;
  char shown[256];
  PrtStripMnemonics(o.text.c_str(), shown, sizeof shown);
  SIZE extent{};
  GetTextExtentPoint(o.dc, shown, static_cast<int>(std::strlen(shown)), &extent);
  // One open path from the caption's left end around the box and back to its right end, so that
  // the line does not cross the text. An empty caption closes the gap.
  MoveTo(o.dc, left, top);
  LineTo(o.dc, o.r.left, top);
  LineTo(o.dc, o.r.left, o.r.bottom - 1);
  LineTo(o.dc, o.r.right - 1, o.r.bottom - 1);
  LineTo(o.dc, o.r.right - 1, top);
  LineTo(o.dc, *shown ? left + extent.cx : left, top);
  SetBkMode(o.dc, TRANSPARENT);
  TextOut(o.dc, left, o.r.top, shown, static_cast<int>(std::strlen(shown)));
}

void FieldText(const Object& o, const RECT& area) {
  RECT r{area.left + o.pw, area.top + o.pw, area.right - o.pw, area.bottom};
  UINT justify = DT_LEFT;
  LONG j = WndItemQuery(o.window, 4);
  if (j == 1 || (Style(o.window) & 3) == ES_CENTER) justify = DT_CENTER;
  if (j == 2 || (Style(o.window) & 3) == ES_RIGHT) justify = DT_RIGHT;
  // A password field prints without its text.
  if (Style(o.window) & ES_PASSWORD) return;
  SetBkMode(o.dc, OPAQUE);
  DrawText(o.dc, o.text.c_str(), -1, &r, justify | DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE);
}

// The outline with the scroll bars its style shows; answers the inner area.
RECT OutlineWithBars(const Object& o, const RECT& r) {
  Outline(o.dc, r);
  RECT inner = r;
  InflateRect(&inner, -o.pw, -o.pw);
  int vw = PrtScaleToPrinter(GetSystemMetrics(SM_CXVSCROLL), FALSE);
  int hh = PrtScaleToPrinter(GetSystemMetrics(SM_CYHSCROLL), TRUE);
  LONG style = Style(o.window);
  if (style & WS_VSCROLL) {
    // When both bars are present, each stops short of the shared corner. In an area 200 wide with
    // bars 20 wide, the horizontal bar ends at 180, and so does the inner area.
    RECT bar{r.right - vw, r.top, r.right, r.bottom - ((style & WS_HSCROLL) ? hh : 0)};
    Outline(o.dc, bar);
    inner.right = bar.left;
  }
  if (style & WS_HSCROLL) {
    RECT bar{r.left, r.bottom - hh, r.right - ((style & WS_VSCROLL) ? vw : 0), r.bottom};
    Outline(o.dc, bar);
    inner.bottom = bar.top;
  }
  return inner;
}

void ListItems(const Object& o, HWND list, const RECT& inner) {
  // Up to two items more than fit are drawn: an inner height of 100 and a character height of 30
  // give 3 rows and at most 5 items. The clip set by PrtPrintChildren cuts off what passes the
  // object's edge.
  int rows = std::max(1, static_cast<int>((inner.bottom - inner.top) / o.ch.y));
  LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  LRESULT first = std::max<LRESULT>(0, SendMessage(list, LB_GETTOPINDEX, 0, 0));
  SetBkMode(o.dc, TRANSPARENT);
  int y = inner.top;
  for (LRESULT i = first; i < count && i < first + rows + 2; ++i, y += o.ch.y) {
    LRESULT n = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    std::vector<char> buf(static_cast<size_t>(std::max<LRESULT>(n, 0)) + 1, 0);
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
    RECT line{inner.left + o.ch.x / 2, y, inner.right - o.ch.x / 2, y + o.ch.y};
    DrawText(o.dc, buf.data(), -1, &line, DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE);
  }
}

void Multiline(const Object& o) {
  RECT inner = OutlineWithBars(o, o.r);
  PrtObjectHook(o.dc, o.window, &o.r);
  int lines = static_cast<int>(SendMessage(o.window, EM_GETLINECOUNT, 0, 0));
  int first = std::max(0, static_cast<int>(SendMessage(o.window, EM_GETFIRSTVISIBLELINE, 0, 0)));
  SetBkMode(o.dc, TRANSPARENT);
  int saved = SaveDC(o.dc);
  IntersectClipRect(o.dc, inner.left, inner.top, inner.right, inner.bottom);
  int y = inner.top;
  for (int i = first; i < lines && y < inner.bottom; ++i, y += o.ch.y) {
    // EM_GETLINE takes the buffer's capacity from its first word and adds no terminator; the
    // returned count, held to 1023, says where the zero goes.
    char buf[1024];
    *reinterpret_cast<WORD*>(buf) = sizeof buf - 1;
    LRESULT n = SendMessage(o.window, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    buf[std::clamp<LRESULT>(n, 0, sizeof buf - 1)] = 0;
    TextOut(o.dc, inner.left + o.pw, y, buf, static_cast<int>(std::strlen(buf)));
  }
  RestoreDC(o.dc, saved);
  // Drawn again to restore borders that the hook may have covered.
  OutlineWithBars(o, o.r);
}

void ScrollBar(const Object& o, BOOL vertical) {
  Outline(o.dc, o.r);
  int length = vertical ? o.r.bottom - o.r.top : o.r.right - o.r.left;
  // At most half the length, so that the two arrows do not overlap.
  int thumb = std::min(length / 2, PrtScaleToPrinter(GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB), vertical));
  RECT a = o.r, b = o.r;
  if (vertical) {
    a.bottom = a.top + thumb;
    b.top = b.bottom - thumb;
  } else {
    a.right = a.left + thumb;
    b.left = b.right - thumb;
  }
  SystemBitmap(o.dc, vertical ? OBM_OLD_UPARROW : OBM_OLD_LFARROW, a);
  SystemBitmap(o.dc, vertical ? OBM_OLD_DNARROW : OBM_OLD_RGARROW, b);
  Outline(o.dc, a);
  Outline(o.dc, b);
  int min = 0, max = 0;
  GetScrollRange(o.window, SB_CTL, &min, &max);
  // Both are distances, so a reversed range works too; the 1 avoids dividing by zero when min and
  // max are equal.
  int range = std::max(1, std::abs(max - min)), pos = std::abs(GetScrollPos(o.window, SB_CTL) - min);
  int track = length - 2 * thumb;
  if (track >= thumb) {
    // Centres the thumb on its position. Length 300, thumb 30, range 0 to 100 and position 50 give
    // a track of 240 and at = 120 + 30 - 15 = 135.
    int at = pos * track / range + thumb - thumb / 2;
    // Keeps the thumb between the arrows: in the same bar, position 0 moves from 15 to 30 and
    // position 100 from 255 to 240. The test of track above keeps the two limits in order, as
    // std::clamp requires.
    at = std::clamp(at, thumb, thumb + track - thumb);
    RECT t = o.r;
    if (vertical) {
      t.top = o.r.top + at;
      t.bottom = t.top + thumb;
    } else {
      t.left = o.r.left + at;
      t.right = t.left + thumb;
    }
    Outline(o.dc, t);
  }
}

void Combo(const Object& o) {
  PrtObjectHook(o.dc, o.window, &o.r);
  int button = PrtScaleToPrinter(GetSystemMetrics(SM_CXVSCROLL), FALSE);
  int kind = Style(o.window) & 3;
  // The list part is not drawn, just this field, one and a half characters high where the object
  // allows it, and the button of the drop-down kinds.
  RECT edit = o.r;
  if (kind == CBS_SIMPLE) {
    edit.bottom = std::min<LONG>(o.r.bottom, o.r.top + o.ch.y * 3 / 2 + 1);
  } else {
    edit.bottom = std::min<LONG>(o.r.bottom, o.r.top + o.ch.y * 3 / 2 + 1);
    // A drop-down list has its button against the field, an editable drop-down half a button's
    // width away: a button 20 wide takes 20 or 30 from the field.
    edit.right -= kind == CBS_DROPDOWNLIST ? button : button * 3 / 2;
    RECT box{o.r.right - button, edit.top, o.r.right, edit.bottom};
    Outline(o.dc, box);
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2, s = button / 4;
    POINT arrow[3] = {{cx - s, cy - s / 2}, {cx + s, cy - s / 2}, {cx, cy + s / 2}};
    HGDIOBJ brush = SelectObject(o.dc, GetStockObject(BLACK_BRUSH));
    Polygon(o.dc, arrow, 3);
    SelectObject(o.dc, brush);
  }
  Outline(o.dc, edit);
  FieldText(o, edit);
}

// The hook calls in this switch come before the object's own marks, which therefore lie on top.
// Type 22 leaves its whole drawing to the hook, and types 16 to 18 are asked to print themselves.
void Paint(Object& o, WORD type, HRGN region) {
  switch (type) {
    case 3: PrtPrintTable(o.dc, o.window, &o.r); break;
    case 4:
      PrtObjectHook(o.dc, o.window, &o.r);
      if (Style(o.window) & WS_BORDER) Outline(o.dc, o.r);
      FieldText(o, o.r);
      break;
    case 5: Multiline(o); break;
    case 6:
      PrtObjectHook(o.dc, o.window, &o.r);
      Button(o, FALSE);
      break;
    case 7: CheckOrRadio(o, TRUE); break;
    case 8: CheckOrRadio(o, FALSE); break;
    case 9: GroupBox(o); break;
    case 10: ScrollBar(o, FALSE); break;
    case 11: ScrollBar(o, TRUE); break;
    case 12: DrawBackgroundText(o.dc, o.text.c_str(), static_cast<DWORD>(Style(o.window)), o.r, o.ch.y); break;
    case 14: ListItems(o, o.window, OutlineWithBars(o, o.r)); break;
    case 15: Combo(o); break;
    case 16:
    case 17:
    case 18: {
      FrmPrintRecord p{o.dc, region, o.r.left, o.r.top, o.r.right, o.r.bottom};
      SendMessage(o.window, FRM_PRINT, 0, reinterpret_cast<LPARAM>(&p));
      break;
    }
    case 20:
      PrtObjectHook(o.dc, o.window, &o.r);
      Button(o, TRUE);
      break;
    case 22: PrtObjectHook(o.dc, o.window, &o.r); break;
    default: break;
  }
}

BOOL IsShape(WORD type) { return type == 16 || type == 17 || type == 18; }

// Handed through the enumeration's LPARAM. texts chooses between texts and shapes; layer narrows
// the shapes to those whose own layer equals a child's handle, or 0.
struct DrawnWalk {
  HDC dc;
  HWND form;
  int layer;  // -1 all
  BOOL texts;
};

BOOL PrintDrawn(HWND form, FrmDrawnRecord* rec, const RECT*, LPARAM param) {
  // Every path answers TRUE so that the enumeration goes on to the next object.
  auto* walk = reinterpret_cast<DrawnWalk*>(param);
  if (!(rec->Style() & FRM_DRAWN_VISIBLE)) return TRUE;
  RECT display = rec->Rect(), r;
  PrtScaleRect(&display, &r);
  BOOL isText = rec->Type() == 12;
  if (walk->texts != isText) return TRUE;
  HDC dc = walk->dc;
  int saved = SaveDC(dc);
  if (isText) {
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    RECT box;
    // Saves making a font when nothing of the text's area is left to print on.
    if (GetClipBox(dc, &box) != NULLREGION && !IsRectEmpty(&box)) {
      HFONT font = PrtMakePrinterFont(dc, form);
      HGDIOBJ old = SelectObject(dc, font);
      POINT ch;
      WndGetDcCharSize(&ch, dc);
      DrawBackgroundText(dc, rec->Text(), rec->Style(), r, std::max<LONG>(1, ch.y));
      SelectObject(dc, old);
      DeleteObject(font);
    }
  } else if (walk->layer < 0 || static_cast<int>(rec->Layer()) == walk->layer) {
    if (rec->Type() == 17) {
      WndDrawFrameLine(dc, POINT{r.right, r.bottom}, POINT{r.left, r.top}, rec->ObjectStyle());
    } else {
      Outline(dc, r);
    }
  }
  RestoreDC(dc, saved);
  return TRUE;
}

// Cuts the visible children that come before below out of the clip region. Siblings are listed
// topmost first, so these lie above it; a null below takes in the whole list. Selectable graphics
// are passed over, so that what lies behind them still prints.
void ExcludeChildren(HDC dc, HWND form, HWND below) {
  for (HWND c = GetWindow(form, GW_CHILD); c && c != below; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!WndIsOwnWindow(c) || !(Style(c) & WS_VISIBLE) || WndIsSelectableGraphic(c)) continue;
    RECT r;
    PrtObjectRect(c, &r);
    r = Normalized(r);
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
}

}  // namespace

const RECT* PrtCurrentPrintRect() { return printRect; }

void PrtOutlineRect(HDC dc, const RECT& r) {
  HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, brush);
}

// Drops every ampersand, "&File" giving "File". size counts the terminator, so at most size - 1
// characters are kept.
void PrtStripMnemonics(LPCSTR text, char* out, int size) {
  int n = 0;
  for (const char* p = text ? text : ""; *p && n < size - 1; ++p)
    if (*p != '&') out[n++] = *p;
  out[n] = 0;
}

void PrtObjectHook(HDC dc, HWND window, const RECT* rect) {
  auto hook = reinterpret_cast<HostPrintObjectProc>(WndGetHostCallback(16));
  if (!hook) return;
  int saved = SaveDC(dc);
  POINT origin{rect->left, rect->top};
  // Must come before the mapping mode changes, since it converts with the one in force. The hook
  // then finds the object's top left corner at (0,0).
  LPtoDP(dc, &origin, 1);
  SetMapMode(dc, MM_TEXT);
  SetViewportOrg(dc, origin.x, origin.y);
  SetWindowOrg(dc, 0, 0);
  RECT local{0, 0, rect->right - rect->left, rect->bottom - rect->top};
  // Kept and put back, so that a hook which prints another object finds its own rectangle again
  // afterwards.
  const RECT* outer = printRect;
  printRect = &local;
  hook(window, dc, &local);
  printRect = outer;
  RestoreDC(dc, saved);
}

void PrtPrintFormSelf(HDC dc, HWND form, const RECT* page) {
  auto hook = reinterpret_cast<HostPrintObjectProc>(WndGetHostCallback(16));
  if (!hook) return;
  int saved = SaveDC(dc);
  // Keeps the form's own drawing out of the areas where its children print. Unlike in
  // PrtObjectHook the origin is not moved, so the hook works in page coordinates.
  ExcludeChildren(dc, form, 0);
  RECT local = *page;
  const RECT* outer = printRect;
  printRect = &local;
  hook(form, dc, &local);
  printRect = outer;
  RestoreDC(dc, saved);
}

void PrtPrintObject(HDC dc, HWND window, HRGN region) {
  if (!WndIsOwnWindow(window) || !(Style(window) & WS_VISIBLE)) return;
  Object o{dc, window, {}, {}, 1, {}};
  PrtObjectRect(window, &o.r);
  char text[201] = "";
  GetWindowText(window, text, sizeof text);
  o.text = text;
  HFONT font = PrtMakePrinterFont(dc, window);
  HGDIOBJ old = SelectObject(dc, font);
  WndGetDcCharSize(&o.ch, dc);
  // ListItems divides by the height, so 0 must not get through.
  if (o.ch.y <= 0) o.ch.y = 1;
  if (o.ch.x <= 0) o.ch.x = 1;
  o.pw = PrtPenWidth(dc);
  Paint(o, WndGetItemType(window), region);
  SelectObject(dc, old);
  DeleteObject(font);
}

void PrtPrintChildren(HDC dc, HWND form) {
  PrtPrintDrawnTexts(form, dc);
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!WndIsOwnWindow(c) || !(Style(c) & WS_VISIBLE)) continue;
    WORD type = WndGetItemType(c);
    int saved = SaveDC(dc);
    RECT r;
    PrtObjectRect(c, &r);
    r = Normalized(r);
    if (!WndIsSelectableGraphic(c)) IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    ExcludeChildren(dc, form, c);
    RECT box;
    if (GetClipBox(dc, &box) != NULLREGION && !IsRectEmpty(&box)) {
      // Shapes whose layer is this child's handle print just before it and under the same clip.
      if (IsShape(type)) PrtPrintDrawnShapes(form, dc, static_cast<int>(c));
      PrtPrintObject(dc, c, 0);
    }
    RestoreDC(dc, saved);
  }
  // Shapes of layer 0 lie behind the children, so they print with the children's areas cut out.
  int saved = SaveDC(dc);
  ExcludeChildren(dc, form, 0);
  PrtPrintDrawnShapes(form, dc, 0);
  RestoreDC(dc, saved);
}

void PrtPrintDrawnTexts(HWND form, HDC dc) {
  DrawnWalk texts{dc, form, -1, TRUE};
  FrmEnumDrawnObjects(form, PrintDrawn, reinterpret_cast<LPARAM>(&texts), FALSE);
}

void PrtPrintDrawnShapes(HWND form, HDC dc, int layer) {
  DrawnWalk shapes{dc, form, layer, FALSE};
  FrmEnumDrawnObjects(form, PrintDrawn, reinterpret_cast<LPARAM>(&shapes), FALSE);
}
