/*
 * Window procedures of frames, pictures and lines. Both offer a message to Common first and handle
 * what it leaves over. Painting runs through FRM_PAINTINTO, whose record gives the context and the
 * place of the client area in it, so the same code serves the window's own WM_PAINT and other
 * contexts. The state lives in the window's extra bytes: the object style at 0, then the content
 * handle of a picture at 4, or the packed ends of a line at 4 and 8. Hit tests leave out what
 * visible graphic siblings above cover.
 */
#include "windows/frame_windows.h"

#include <utility>

#include "platform/user/controls.h"
#include "platform/user/messages.h"
#include "windows/child_clipping.h"
#include "windows/colours.h"
#include "windows/drawing.h"
#include "windows/drawn_objects.h"
#include "windows/frame_drag_state.h"
#include "windows/frame_marks.h"
#include "windows/frame_painter.h"
#include "windows/frame_print.h"
#include "windows/ole_objects.h"
#include "windows/pic_commands.h"
#include "windows/design_hooks.h"
#include "windows/pic_content.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {
// Shared by all pictures: the last click in whichever was clicked, measured from the inside of its
// border.
DWORD lastClick = 0;

DWORD Style(HWND w) { return static_cast<DWORD>(GetWindowLong(w, 0)); }
bool IsPicture(HWND w) { return WndGetItemType(w) == 18; }
bool RunMode(HWND w) { return WndIsRunMode(w) != 0; }

// The window rectangle in the parent's client coordinates, or in screen coordinates when there is
// no parent.
RECT InParent(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  if (HWND parent = GetParent(w)) {
    ScreenToClient(parent, reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(parent, reinterpret_cast<POINT*>(&r.right));
  }
  return r;
}

// A rectangle too small for the deflation collapses to zero size instead of turning inside out, so
// regions made from it are empty.
RECT Deflated(RECT r, int by) {
  InflateRect(&r, -by, -by);
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// The object rectangle in the window's client coordinates.
RECT ObjectRect(HWND w) {
  RECT c;
  GetClientRect(w, &c);
  return Deflated(c, FrmDesignMargin(w));
}

// The corner is a quarter of the shorter side: 10 for a shape of 80 by 40.
HRGN ShapeRgn(const RECT& r, bool round) {
  if (!round) return CreateRectRgnIndirect(&r);
  int c = (r.right - r.left < r.bottom - r.top ? r.right - r.left : r.bottom - r.top) / 4;
  return CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom + 1, c, c);
}

// Visible graphic siblings above the window, their whole shapes, in the
// window's client coordinates.
void SubtractAbove(HWND w, HRGN region) {
  HWND parent = GetParent(w);
  if (!parent) return;
  RECT mine = InParent(w);
  // Going back through the z-order visits the siblings above. Each answers with a region in parent
  // coordinates that now belongs to this code, so it is shifted to the window's own coordinates,
  // cut out and deleted.
  for (HWND s = GetWindow(w, GW_HWNDPREV); s; s = GetWindow(s, GW_HWNDPREV)) {
    if (!IsWindowVisible(s) || !WndIsGraphicItem(s)) continue;
    HRGN r = static_cast<HRGN>(SendMessage(s, FRM_GETREGION, 2, 0));
    if (!r) continue;
    OffsetRgn(r, -mine.left, -mine.top);
    CombineRgn(region, region, r, RGN_DIFF);
    DeleteObject(r);
  }
}

// Marks the window's place in the parent for repainting, so that the background under the object
// is renewed as well. Without a parent nothing happens.
void InvalidateInParent(HWND w, BOOL erase) {
  if (HWND parent = GetParent(w)) {
    RECT r = InParent(w);
    InvalidateRect(parent, &r, erase);
  }
}

// The object is painted where the parent would paint it, in the window's
// own context: a parent that clips its children could not reach the area.
void PaintThroughParent(HWND w) {
  PAINTSTRUCT ps;
  // BeginPaint runs even if nothing is drawn, because it validates the update region; otherwise
  // WM_PAINT would keep coming.
  HDC dc = BeginPaint(w, &ps);
  RECT c;
  GetClientRect(w, &c);
  FrmPaintRecord rec{dc, 0, c.left, c.top, c.right, c.bottom, FrmNeedsObjectMarks(w)};
  if (IsWindowVisible(w)) SendMessage(w, FRM_PAINTINTO, 0, reinterpret_cast<LPARAM>(&rec));
  EndPaint(w, &ps);
}

LRESULT Common(HWND w, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (message) {
    case WM_PAINT: PaintThroughParent(w); return 0;
    case WM_ERASEBKGND: return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case FRM_SETSTYLE:
      // The style is stored in any case; wParam only decides whether the change is shown now.
      SetWindowLong(w, 0, static_cast<LONG>(lParam));
      if (wParam) InvalidateInParent(w, TRUE);
      return 0;
    case FRM_GETSTYLE: return Style(w);
    case FRM_GETCURSOR: return FRM_MOVE_CURSOR;
    case FRM_DRAWMARKS:
      // Shown from the window's state, so that drawing again changes nothing.
      if (FrmNeedsObjectMarks(w)) {
        HDC dc = GetDC(w);
        FrmDrawObjectMarks(w, dc, 0, 0, 0);
        ReleaseDC(w, dc);
      } else {
        // Marks already on the screen go away by repainting the area.
        InvalidateInParent(w, TRUE);
      }
      return 0;
    case FRM_PRINT: FrmPrintObjectWindow(w, reinterpret_cast<const FrmPrintRecord*>(lParam)); return 0;
    default: break;
  }
  *handled = false;
  return 0;
}

// --- frames and pictures ---

WORD Content(HWND w) { return static_cast<WORD>(GetWindowWord(w, 4)); }

// Stores a new record in the window's word at 4, where it stays until WM_NCDESTROY destroys it.
WORD MakeContent(HWND w) {
  if (WORD h = Content(w)) return h;
  WORD h = PicCreateContent();
  SetWindowWord(w, 4, h);
  return h;
}

bool IsPictureMessage(UINT m) {
  // The first range relies on cut, copy, paste, clear and undo having consecutive message numbers.
  return (m >= WM_CUT && m <= WM_UNDO) || m == 1032 || m == 1033 || (m >= PIC_SETCONTENT && m <= PIC_SETDISABLEDLOOK &&
                                                                     m != 1581);
}

// A picture message: the content record is made on demand by the messages
// that give it something to hold.
LRESULT PictureMessage(HWND w, UINT m, WPARAM wParam, LPARAM lParam) {
  WORD h = Content(w);
  if ((m >= WM_CUT && m <= WM_UNDO) || m == PIC_DOCOMMAND) {
    WPARAM command = m == PIC_DOCOMMAND ? wParam : m;
    // The command must be possible on an empty picture before a record is made, so that a refused
    // one leaves no empty record behind.
    if (!h && PicCommandMakesContent(command) && PicCanDoCommand(w, 0, command)) h = MakeContent(w);
    return h ? PicDoCommand(w, h, command) : FALSE;
  }
  switch (m) {
    case PIC_CANDO: return PicCanDoCommand(w, h, wParam);
    case 1033:
    case PIC_SETMODIFIED:
      // Only a nonzero wParam is worth a new record; with zero an empty picture falls through to
      // the answer 0 below.
      if (!h && wParam) h = MakeContent(w);
      break;
    case PIC_SETCONTENT: {
      auto* n = reinterpret_cast<const PicNewContent*>(lParam);
      bool empty = !n || !n->data || (n->flags & PIC_KIND_MASK) == PIC_KIND_EMPTY;
      // Setting nothing on a picture that holds nothing succeeds without making a record.
      if (!h && empty) return TRUE;
      if (!h) h = MakeContent(w);
      break;
    }
    case PIC_SETFIT: h = MakeContent(w); break;
    // An empty picture has answers of its own for some queries, apart from the general 0 below.
    case PIC_GETKIND: if (!h) return 0xFFFF; break;
    case PIC_GETTRANSPARENT: if (!h) return PIC_NO_TRANSPARENT; break;
    case PIC_GETDESCRIPTION:
      // The description of an empty picture is an empty string, written only if there is a buffer
      // and wParam is not 0.
      if (!h && lParam && wParam) *reinterpret_cast<char*>(lParam) = 0;
      break;
    default: break;
  }
  if (!h) return 0;
  LRESULT r = PicContentMessage(w, h, m, wParam, lParam);
  // These messages can change what shows, so the area is repainted once the content has handled
  // them.
  if (m == PIC_SETCONTENT || m == PIC_SETFIT || m == PIC_SETFRAME || m == PIC_SETFRAMES) InvalidateInParent(w, TRUE);
  return r;
}

// Kind 1 gives a ring one border unit wide, any other kind the whole shape. A given rectangle is
// used as it stands, while the window's own is first moved into parent coordinates. The caller
// owns the region.
HRGN FrameRegion(HWND w, WPARAM kind, const RECT* given) {
  RECT r = given ? *given : ObjectRect(w);
  if (!given) {
    RECT p = InParent(w);
    OffsetRect(&r, p.left, p.top);
  }
  bool round = (Style(w) & FRM_OS_ROUND) != 0;
  HRGN outer = ShapeRgn(r, round);
  if (kind != 1) return outer;
  int unit = GetSystemMetrics(SM_CXBORDER);
  HRGN inner = ShapeRgn(Deflated(r, unit), round);
  CombineRgn(outer, outer, inner, RGN_DIFF);
  DeleteObject(inner);
  return outer;
}

// Answers 1 for a hit and -1 for a miss. With ring set only a band along the edge counts, as wide
// as the design margin plus the larger of the border and twice the sizing frame: margin 4, border
// 2 and SM_CXFRAME 4 make 4 + 8 = 12 pixels.
LRESULT FrameHitTest(HWND w, WPARAM ring, LPARAM lParam) {
  // Screen coordinates are signed and can be negative with several monitors, so each half goes
  // through short.
  POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ScreenToClient(w, &p);
  RECT c;
  GetClientRect(w, &c);
  HRGN area = CreateRectRgnIndirect(&c);
  if (ring) {
    int unit = GetSystemMetrics(SM_CXBORDER);
    int thick = static_cast<int>(Style(w) & FRM_OS_THICKNESS) * unit;
    int frame = 2 * GetSystemMetrics(SM_CXFRAME);
    HRGN inside = CreateRectRgnIndirect(&c);
    RECT in = Deflated(c, FrmDesignMargin(w) + (frame > thick ? frame : thick));
    SetRectRgn(inside, in.left, in.top, in.right, in.bottom);
    CombineRgn(area, area, inside, RGN_DIFF);
    DeleteObject(inside);
  }
  SubtractAbove(w, area);
  BOOL hit = PtInRegion(area, p.x, p.y);
  DeleteObject(area);
  return hit ? 1 : -1;
}

// Lets the mouse through outside the object's shape and where a sibling covers it, answers
// HTCLIENT inside the border and HTNOWHERE on the border itself.
LRESULT PictureNcHitTest(HWND w, LPARAM lParam) {
  POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ScreenToClient(w, &p);
  RECT o = ObjectRect(w);
  bool round = (Style(w) & FRM_OS_ROUND) != 0;
  HRGN outer = ShapeRgn(o, round);
  HRGN inner = ShapeRgn(Deflated(o, FrmObjectBorderWidth(Style(w))), round);
  SubtractAbove(w, outer);
  SubtractAbove(w, inner);
  LRESULT result = !PtInRegion(outer, p.x, p.y) ? HTTRANSPARENT : PtInRegion(inner, p.x, p.y) ? HTCLIENT : HTNOWHERE;
  DeleteObject(outer);
  DeleteObject(inner);
  return result;
}

void PaintFrameInto(HWND w, const FrmPaintRecord* rec) {
  // The record describes the whole client area, so the design margin comes off here to reach the
  // object.
  RECT r = Deflated(RECT{rec->left, rec->top, rec->right, rec->bottom}, FrmDesignMargin(w));
  COLORREF text, background;
  HBRUSH brush = FrmGetWindowColors(w, &text, &background);
  int saved = SaveDC(rec->dc);
  // FrmPaintFrame takes the border colour from the text colour, so it has to be set before the
  // call.
  if (brush) SetTextColor(rec->dc, text);
  FrmPaintFrame(IsPicture(w) ? Content(w) : 0, w, rec->clip, brush, Style(w), &r, GetParent(w), rec->dc);
  if (IsPicture(w) && (Style(w) & FRM_OS_FOCUS_MARK) && GetFocus() == w) {
    HRGN outer = CreateRectRgnIndirect(&r);
    RECT in = Deflated(r, FrmObjectBorderWidth(Style(w)));
    HRGN inner = CreateRectRgnIndirect(&in);
    CombineRgn(outer, outer, inner, RGN_DIFF);
    SelectClipRgn(rec->dc, outer);
    // The focus shows as an inverted border, so this must come after the border is painted.
    PatBlt(rec->dc, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
    DeleteObject(outer);
    DeleteObject(inner);
  }
  RestoreDC(rec->dc, saved);
  // The marks lie in the margin outside the object, so they are placed from the record's corner,
  // and drawn after the focus clip is undone.
  if (rec->marks) FrmDrawObjectMarks(w, rec->dc, rec->clip, rec->left, rec->top);
}

// Places the window so that the object itself fills the rectangle: with a margin of 4, an object
// from 10 to 50 needs a window from 6 to 54. A tiled picture ignores the rectangle and covers the
// parent's client area.
void MoveToObject(HWND w, BOOL repaint, const RECT* r) {
  RECT to = *r;
  HWND parent = GetParent(w);
  if (IsPicture(w) && (Style(w) & FRM_OS_TILED) && parent) {
    GetClientRect(parent, &to);
  } else {
    int m = FrmDesignMargin(w);
    InflateRect(&to, m, m);
  }
  SetWindowPos(w, 0, to.left, to.top, to.right - to.left, to.bottom - to.top,
               SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void Click(HWND w, UINT message, LPARAM lParam) {
  POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  int off = FrmDesignMargin(w) + FrmObjectBorderWidth(Style(w));
  // A click on the border gives negative values: with no margin and a border of 2, a click at 1, 1
  // is kept as -1, -1.
  lastClick = MAKELONG(static_cast<WORD>(p.x - off), static_cast<WORD>(p.y - off));
  if (Style(w) & FRM_OS_CLICK_FOCUS) SetFocus(w);
  // The parent is told last, so that its handler already finds the click position stored and the
  // focus moved.
  if (HWND parent = GetParent(w))
    SendMessage(parent, WM_COMMAND, GetDlgCtrlID(w),
                MAKELPARAM(w, message == WM_LBUTTONDBLCLK ? 1026 : 1025));
}
}  // namespace

// In design mode the window is 4 pixels larger than its object on each side, which leaves room for
// the marks. Conversions between window and object rectangles use this value, so that they hold in
// both modes.
int FrmDesignMargin(HWND window) { return RunMode(window) ? 0 : 4; }
DWORD FrmLastPictureClick() { return lastClick; }

LRESULT FrmRealFrameProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled;
  LRESULT r = Common(w, message, wParam, lParam, &handled);
  if (handled) return r;
  if (IsPicture(w) && IsPictureMessage(message)) return PictureMessage(w, message, wParam, lParam);
  switch (message) {
    case WM_NCHITTEST:
      // A picture takes the mouse itself only in run mode and while nothing is dragged; otherwise
      // the window beneath gets it.
      if (IsPicture(w) && RunMode(w) && !FedIsDragging()) return PictureNcHitTest(w, lParam);
      return HTTRANSPARENT;
    case FRM_HITTEST: return FrameHitTest(w, wParam, lParam);
    case FRM_PAINTINTO: PaintFrameInto(w, reinterpret_cast<const FrmPaintRecord*>(lParam)); return 0;
    case FRM_GETREGION: return static_cast<LRESULT>(FrameRegion(w, wParam, reinterpret_cast<const RECT*>(lParam)));
    case FRM_SETOBJRECT: MoveToObject(w, static_cast<BOOL>(wParam), reinterpret_cast<const RECT*>(lParam)); return 0;
    // The reverse of FRM_SETOBJRECT for an untiled object: the window's place in the parent
    // without the margin.
    case FRM_GETOBJRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!out) return 0;
      *out = Deflated(InParent(w), FrmDesignMargin(w));
      return 1;
    }
    case FRM_GETCLICK: return lastClick;
    case FRM_INVALBORDER: {
      HWND parent = GetParent(w);
      if (!parent) return 0;
      RECT o = Deflated(InParent(w), FrmDesignMargin(w));
      // Only the border ring is invalidated, which leaves the inside of the object alone.
      HRGN ring = CreateRectRgnIndirect(&o);
      WndBorderMetrics m;
      DWORD ws = static_cast<DWORD>(GetWindowLong(w, GWL_STYLE));
      WndGetBorderMetrics(HIWORD(ws), LOWORD(ws), &m);
      RECT in = Deflated(o, m.width);
      HRGN inner = CreateRectRgnIndirect(&in);
      CombineRgn(ring, ring, inner, RGN_DIFF);
      InvalidateRgn(parent, ring, static_cast<BOOL>(wParam));
      DeleteObject(ring);
      DeleteObject(inner);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!IsPicture(w)) break;
      Click(w, message, lParam);
      return 0;
    case WM_DROPFILES:
      if (!IsPicture(w)) break;
      // A file that cannot be shown leaves the picture as it was.
      if (Content(w)) PicDropFiles(w, Content(w), static_cast<HDROP>(wParam));
      // The drop handle is released whether or not the picture took the files.
      DragFinish(static_cast<HDROP>(wParam));
      return 0;
    case WM_NCDESTROY:
      if (IsPicture(w)) OleDeleteWindowPending(w);
      if (IsPicture(w) && Content(w)) {
        PicDestroyContent(w, Content(w));
        // The word is cleared so that a later message does not find the destroyed record.
        SetWindowWord(w, 4, 0);
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Only a picture with the focus mark looks different with the focus. The parent is updated
      // at once rather than at its next paint.
      if (IsPicture(w) && (Style(w) & FRM_OS_FOCUS_MARK)) {
        InvalidateInParent(w, FALSE);
        if (HWND parent = GetParent(w)) UpdateWindow(parent);
      }
      return 0;
    default: break;
  }
  return DefWindowProc(w, message, wParam, lParam);
}

// --- lines ---

namespace {
struct Ends {
  POINT a, b;  // window coordinates
};

// Each end is packed into one long, x in the low word and y in the high word, both signed, so
// positions must fit into 16 bits.
Ends GetEnds(HWND w) {
  LONG a = GetWindowLong(w, 4), b = GetWindowLong(w, 8);
  return Ends{{static_cast<short>(LOWORD(a)), static_cast<short>(HIWORD(a))},
              {static_cast<short>(LOWORD(b)), static_cast<short>(HIWORD(b))}};
}

int HalfMark(HWND w) { return FrmLineHalfMark(w); }

// Region 2 of a line, in the given origin's coordinates.
HRGN LineShape(HWND w, POINT a, POINT b) {
  int s = HalfMark(w);
  // A level line becomes a plain rectangle: ends at 10, 20 and 60, 20 with s of 3 give 10, 17 to
  // 60, 23. An upright one works the same way across.
  if (a.y == b.y) return CreateRectRgn(a.x < b.x ? a.x : b.x, a.y - s, a.x < b.x ? b.x : a.x, a.y + s);
  if (a.x == b.x) return CreateRectRgn(a.x - s, a.y < b.y ? a.y : b.y, a.x + s, a.y < b.y ? b.y : a.y);
  POINT poly[4] = {{a.x - s, a.y - s}, {b.x - s, b.y - s}, {b.x + s, b.y + s}, {a.x + s, a.y + s}};
  if ((b.x - a.x) * (b.y - a.y) < 0) {
    poly[0] = {a.x - s, a.y + s};
    poly[1] = {b.x - s, b.y + s};
    poly[2] = {b.x + s, b.y - s};
    poly[3] = {a.x + s, a.y - s};
  }
  return CreatePolygonRgn(poly, 4, ALTERNATE);
}

HRGN LineThin(POINT a, POINT b) {
  POINT poly[4] = {a, b, {b.x + 1, b.y + 1}, {a.x + 1, a.y + 1}};
  return CreatePolygonRgn(poly, 4, ALTERNATE);
}

// Takes the ends in parent coordinates, puts the left one first, and sizes the window to hold both
// marks. Ends 50, 20 and 10, 40 with s of 3 are swapped and give the box 7, 17 to 53, 43; they are
// then stored relative to it as 3, 23 and 43, 3.
void SetEnds(HWND w, BOOL repaint, const RECT* e) {
  POINT a{e->left, e->top}, b{e->right, e->bottom};
  if (b.x < a.x) std::swap(a, b);
  int s = HalfMark(w);
  RECT box{(a.x < b.x ? a.x : b.x) - s, (a.y < b.y ? a.y : b.y) - s, (a.x > b.x ? a.x : b.x) + s,
           (a.y > b.y ? a.y : b.y) + s};
  // The ends are stored before the window moves, so that a repaint caused by the move finds the
  // new ones.
  SetWindowLong(w, 4, MAKELONG(static_cast<WORD>(a.x - box.left), static_cast<WORD>(a.y - box.top)));
  SetWindowLong(w, 8, MAKELONG(static_cast<WORD>(b.x - box.left), static_cast<WORD>(b.y - box.top)));
  SetWindowPos(w, 0, box.left, box.top, box.right - box.left, box.bottom - box.top,
               SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

LRESULT LineHitTest(HWND w, LPARAM lParam) {
  POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ScreenToClient(w, &p);
  Ends e = GetEnds(w);
  int s = HalfMark(w);
  HRGN area = LineShape(w, e.a, e.b);
  // The squares at the ends reach past the line, so they are added to let the marks be hit as
  // well.
  for (POINT q : {e.a, e.b}) {
    HRGN mark = CreateRectRgn(q.x - s, q.y - s, q.x + s, q.y + s);
    CombineRgn(area, area, mark, RGN_OR);
    DeleteObject(mark);
  }
  SubtractAbove(w, area);
  BOOL hit = PtInRegion(area, p.x, p.y);
  DeleteObject(area);
  return hit ? 1 : -1;
}

void PaintLineInto(HWND w, const FrmPaintRecord* rec) {
  Ends e = GetEnds(w);
  int saved = SaveDC(rec->dc);
  HWND parent = GetParent(w);
  // The parent may set colours in the context here; asking after SaveDC lets RestoreDC undo them.
  LRESULT answer = parent ? SendMessage(parent, WM_CTLCOLOR, rec->dc, MAKELPARAM(w, CTLCOLOR_STATIC)) : 0;
  WndDrawLineObject(rec->dc, POINT{rec->left + e.b.x, rec->top + e.b.y}, POINT{rec->left + e.a.x, rec->top + e.a.y},
                    Style(w), answer != 0);
  RestoreDC(rec->dc, saved);
  if (rec->marks) FrmDrawObjectMarks(w, rec->dc, rec->clip, rec->left, rec->top);
}
}  // namespace

void FrmLineEnds(HWND line, POINT* a, POINT* b) {
  Ends e = GetEnds(line);
  *a = e.a;
  *b = e.b;
}

// Half the border width rounded up, but at least 3 so that thin lines can still be grabbed: width
// 9 gives 5, width 2 gives 3. SetEnds also uses it as the space around the line, so a style with
// another width changes the box only when the ends are set again.
int FrmLineHalfMark(HWND line) {
  int s = (FrmObjectBorderWidth(Style(line)) + 1) / 2;
  return s < 3 ? 3 : s;
}

LRESULT FrmRealLineProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled;
  LRESULT r = Common(w, message, wParam, lParam, &handled);
  if (handled) return r;
  switch (message) {
    case WM_NCHITTEST: return HTTRANSPARENT;
    case FRM_HITTEST: return LineHitTest(w, lParam);
    case FRM_PAINTINTO: PaintLineInto(w, reinterpret_cast<const FrmPaintRecord*>(lParam)); return 0;
    case FRM_GETREGION: {
      Ends e = GetEnds(w);
      RECT p = InParent(w);
      // Moved into parent coordinates, as SubtractAbove expects of siblings.
      POINT a{e.a.x + p.left, e.a.y + p.top}, b{e.b.x + p.left, e.b.y + p.top};
      return static_cast<LRESULT>(wParam == 1 ? LineThin(a, b) : LineShape(w, a, b));
    }
    case FRM_SETENDS: SetEnds(w, static_cast<BOOL>(wParam), reinterpret_cast<const RECT*>(lParam)); return 0;
    // Gives back the ends in parent coordinates as SetEnds took them, except that the left one
    // comes first.
    case FRM_GETENDS: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!out) return 0;
      Ends e = GetEnds(w);
      RECT p = InParent(w);
      *out = RECT{e.a.x + p.left, e.a.y + p.top, e.b.x + p.left, e.b.y + p.top};
      return 1;
    }
    default: break;
  }
  return DefWindowProc(w, message, wParam, lParam);
}
