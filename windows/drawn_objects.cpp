/*
 * Keeps texts, frames and lines that have no window of their own as packed records in one global
 * memory block per form, and paints, measures, rescales and edits them from there. The block has a
 * header with counters, the offset of the last record and the bytes used, followed by records of
 * varying length in order of creation. Most operations hand a callback to one enumerator, which
 * locks the block and passes each record with its rectangle already shifted by the form's scroll
 * offset. Records refer to each other by offset, never by address, so the block may move when it
 * grows. Type 12 is a text, 16 a frame and 17 a line.
 */
#include "windows/drawn_objects.h"

#include <cstring>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "windows/child_clipping.h"
#include "windows/colours.h"
#include "windows/design_hooks.h"
#include "windows/drawing.h"
#include "windows/frame_painter.h"
#include "windows/geometry.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {
// Fields are copied bytewise because records have odd lengths, such as 29, so a field can start at
// an address that is not aligned for its type.
WORD Word(const BYTE* p) {
  WORD v;
  std::memcpy(&v, p, 2);
  return v;
}
DWORD Long(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, 4);
  return v;
}
void PutWord(BYTE* p, WORD v) { std::memcpy(p, &v, 2); }
void PutLong(BYTE* p, DWORD v) { std::memcpy(p, &v, 4); }
short Short(const BYTE* p) { return static_cast<short>(Word(p)); }

// Offsets in the block header. The used count leaves the header itself out, so the first free byte
// is at FRM_DRAWN_HEADER plus used.
constexpr int kHdrCount = 0, kHdrTexts = 2, kHdrFrames = 4, kHdrLines = 6, kHdrLast = 8, kHdrUsed = 12;
constexpr WORD kShapeSize = 29, kTextBase = 30;
// A record's size is stored in a WORD, so a text may take at most 65535 - 30 = 65505 bytes.
constexpr size_t kMaxText = 0xFFFF - kTextBase;

HGLOBAL Block(HWND form) { return static_cast<HGLOBAL>(WndGetPropLong(form, WND_FIX_DRAWN_OBJECTS)); }

// Locks the form's block for one operation.
struct Locked {
  HGLOBAL handle;
  BYTE* base;
  explicit Locked(HWND form) : handle(Block(form)), base(handle ? static_cast<BYTE*>(GlobalLock(handle)) : nullptr) {}
  ~Locked() {
    if (base) GlobalUnlock(handle);
  }
  DWORD Used() const { return Long(base + kHdrUsed); }
  BYTE* At(DWORD offset) const { return base + offset; }
};

POINT ScrollOffset(HWND form) {
  POINT offset{0, 0};
  if (!WndGetScrollOffset(form, 1, &offset)) offset = POINT{0, 0};
  return offset;
}

// Turns form coordinates into client coordinates: a left edge of 100 on a form scrolled by 30 is
// shown at 70.
RECT Shifted(RECT r, POINT by) {
  OffsetRect(&r, -by.x, -by.y);
  return r;
}

// The area a record covers on the form (lines: their bounding box).
RECT CoverOf(const FrmDrawnRecord& r, const RECT& rect) {
  if (r.Type() != 17) return rect;
  RECT box;
  FrmGetLineBox(&rect, r.ObjectStyle(), &box);
  return box;
}

bool Visible(const FrmDrawnRecord& r) { return (r.Style() & FRM_DRAWN_VISIBLE) != 0; }
}  // namespace

WORD FrmDrawnRecord::Type() const { return Word(data + FRM_REC_TYPE); }
DWORD FrmDrawnRecord::Style() const { return Long(data + FRM_REC_STYLE); }
void FrmDrawnRecord::SetStyle(DWORD style) { PutLong(data + FRM_REC_STYLE, style); }
WORD FrmDrawnRecord::Colors() const { return Word(data + FRM_REC_COLORS); }
// Coordinates are signed 16-bit values, so objects may lie left of or above the form's origin.
RECT FrmDrawnRecord::Rect() const {
  const BYTE* p = data + FRM_REC_RECT;
  return RECT{Short(p), Short(p + 2), Short(p + 4), Short(p + 6)};
}
// The end of a record differs by type: texts hold label, font and characters, shapes hold object
// style and layer. This and the following accessors answer a neutral value for the wrong type
// rather than read another field's bytes.
DWORD FrmDrawnRecord::ObjectStyle() const { return Type() == 12 ? 0 : Long(data + FRM_REC_OBJSTYLE); }
HWND FrmDrawnRecord::Layer() const { return Type() == 12 ? 0 : Word(data + FRM_REC_LAYER); }
HWND FrmDrawnRecord::Label() const { return Type() == 12 ? Word(data + FRM_REC_LABEL) : 0; }
HFONT FrmDrawnRecord::Font() const { return Type() == 12 ? Word(data + FRM_REC_FONT) : 0; }
void FrmDrawnRecord::SetFont(HFONT font) {
  if (Type() == 12) PutWord(data + FRM_REC_FONT, font);
}
LPCSTR FrmDrawnRecord::Text() const {
  return Type() == 12 ? reinterpret_cast<LPCSTR>(data + FRM_REC_TEXT) : "";
}

namespace {
void SetRect16(BYTE* p, const RECT& r) {
  PutWord(p, static_cast<WORD>(r.left));
  PutWord(p + 2, static_cast<WORD>(r.top));
  PutWord(p + 4, static_cast<WORD>(r.right));
  PutWord(p + 6, static_cast<WORD>(r.bottom));
}
}  // namespace

// Appends one record behind the others. The description is read as FrmDrawnTextDesc for type 12
// and as FrmDrawnShapeDesc for 16 and 17, so the caller must pass the one that fits the type. For
// a line, width and height are the distance to its other end and may be negative.
BOOL FrmAddDrawnObject(HWND form, WORD type, int left, int top, int width, int height, DWORD style,
                       const void* description) {
  if ((type != 12 && type != 16 && type != 17) || !description || !WndHasPropBlock(form)) return FALSE;
  const auto* text = static_cast<const FrmDrawnTextDesc*>(description);
  const auto* shape = static_cast<const FrmDrawnShapeDesc*>(description);
  size_t length = 0;
  if (type == 12) {
    length = text->text ? std::strlen(text->text) : 0;
    // An overlong text is cut here, whereas FrmSetLabelText refuses it.
    if (length > kMaxText) length = kMaxText;
  }
  WORD size = type == 12 ? static_cast<WORD>(kTextBase + length) : kShapeSize;

  HGLOBAL h = Block(form);
  // The block is made when the first object is added; GMEM_ZEROINIT gives it valid empty counters
  // and a last offset of 0.
  if (!h) {
    h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, FRM_DRAWN_FIRST_SIZE);
    if (!h) return FALSE;
    WndSetPropLong(form, WND_FIX_DRAWN_OBJECTS, h);
  }
  DWORD blockSize = GlobalSize(h);
  DWORD used;
  {
    // This lock ends with its scope, so the block is unlocked when GlobalReAlloc may have to move
    // it.
    Locked b(form);
    if (!b.base) return FALSE;
    used = b.Used();
  }
  if (FRM_DRAWN_HEADER + used + size + 1 > blockSize) {
    // Growing by five records at once saves a reallocation for each object: a text of 4 characters
    // has size 34 and adds 170 bytes. If this fails, the old block and its records stay as they
    // were.
    HGLOBAL grown = GlobalReAlloc(h, blockSize + 5u * size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) return FALSE;
    WndSetPropLong(form, WND_FIX_DRAWN_OBJECTS, grown);
  }
  HFONT font = 0;
  WORD colours;
  if (type == 12) {
    font = FrmGetFont(form, 12, TRUE, text->font, &text->formFont);
    colours = FrmColorIndex(text->textColor, text->background);
  } else {
    colours = FrmColorIndex(shape->color, type == 17 ? 0 : shape->background);
  }
  // Locked afresh through the property, since the handle and the address may have changed by
  // growing.
  Locked b(form);
  if (!b.base) return FALSE;
  DWORD at = FRM_DRAWN_HEADER + used;
  BYTE* r = b.At(at);
  // Fields that are not set below, such as the flags word, start as 0.
  std::memset(r, 0, size);
  PutWord(r + FRM_REC_SIZE, size);
  // The link to the record before lets the walk run backward. The first record gets 0, which lies
  // below the header size and ends that walk.
  PutLong(r + FRM_REC_PREVIOUS, Long(b.base + kHdrLast));
  PutWord(r + FRM_REC_TYPE, type);
  SetRect16(r + FRM_REC_RECT, RECT{left, top, left + width, top + height});
  PutLong(r + FRM_REC_STYLE, style);
  PutWord(r + FRM_REC_COLORS, colours);
  int counter = type == 12 ? kHdrTexts : type == 16 ? kHdrFrames : kHdrLines;
  if (type == 12) {
    PutWord(r + FRM_REC_LABEL, text->label);
    PutWord(r + FRM_REC_FONT, font);
    if (length) std::memcpy(r + FRM_REC_TEXT, text->text, length);
  } else {
    PutLong(r + FRM_REC_OBJSTYLE, shape->objectStyle);
    PutWord(r + FRM_REC_LAYER, shape->layer);
  }
  PutWord(b.base + kHdrCount, Word(b.base + kHdrCount) + 1);
  PutWord(b.base + counter, Word(b.base + counter) + 1);
  PutLong(b.base + kHdrLast, at);
  PutLong(b.base + kHdrUsed, used + size);
  return TRUE;
}

// Answers FALSE only if the callback stopped the walk; a form without a block counts as walked to
// the end. Forward goes by record size in order of creation, backward follows the links from the
// newest. The block stays locked meanwhile, so a callback may change fields in place but must not
// resize or free the block.
BOOL FrmEnumDrawnObjects(HWND form, FrmDrawnObjectProc proc, LPARAM param, BOOL backward) {
  Locked b(form);
  if (!b.base) return TRUE;
  // The end is held to the real size of the block, so a wrong used count cannot lead the walk
  // outside it.
  DWORD end = FRM_DRAWN_HEADER + b.Used(), limit = GlobalSize(b.handle);
  if (end > limit) end = limit;
  POINT scroll = ScrollOffset(form);
  DWORD at = backward ? Long(b.base + kHdrLast) : FRM_DRAWN_HEADER;
  while (at >= FRM_DRAWN_HEADER && at + kShapeSize <= end) {
    FrmDrawnRecord rec{b.At(at)};
    WORD size = Word(rec.data + FRM_REC_SIZE);
    if (size < kShapeSize || at + size > end) break;  // a damaged block ends the walk
    RECT rect = Shifted(rec.Rect(), scroll);
    if (!proc(form, &rec, &rect, param)) return FALSE;
    if (backward) {
      DWORD previous = Long(rec.data + FRM_REC_PREVIOUS);
      // Links must lead to lower offsets; this guarantees that the backward walk ends.
      if (previous >= at) break;
      at = previous;
    } else {
      at += size;
    }
  }
  return TRUE;
}

void FrmFreeDrawnObjects(HWND form) {
  if (HGLOBAL h = Block(form)) {
    GlobalFree(h);
    // With the property cleared, the next object added starts a new block.
    WndSetPropLong(form, WND_FIX_DRAWN_OBJECTS, 0);
  }
}

namespace {
struct GrayText {
  LPCSTR text;
  UINT format;
  RECT rect;
};

// GrayString draws into a bitmap of its own whose origin is 0,0, so the rectangle is moved there
// while keeping its size.
BOOL GrayTextProc(HDC dc, LPARAM data, int) {
  auto* g = reinterpret_cast<GrayText*>(data);
  RECT r{0, 0, g->rect.right - g->rect.left, g->rect.bottom - g->rect.top};
  DrawText(dc, g->text, -1, &r, g->format);
  return TRUE;
}
}  // namespace

void FrmDrawStaticText(HDC dc, LPCSTR text, DWORD style, const RECT* rect) {
  if (!(style & FRM_DRAWN_VISIBLE) || !text) return;
  UINT align = style & 0x7F;
  // SS_LEFT, SS_CENTER and SS_RIGHT have the same values as DT_LEFT, DT_CENTER and DT_RIGHT, so
  // the style bits serve directly as format bits. SS_LEFTNOWORDWRAP has no such twin and is
  // handled apart.
  UINT format = align == SS_LEFTNOWORDWRAP ? DT_EXPANDTABS : (DT_WORDBREAK | DT_EXPANDTABS | align);
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  RECT r = *rect;
  if (!(style & FRM_DRAWN_DISABLED)) {
    DrawText(dc, text, -1, &r, format);
    return;
  }
  COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  // A grey of 0 means the display has no solid grey, and a grey equal to the background would be
  // invisible; both cases fall through to GrayString.
  if (grey && grey != GetBkColor(dc)) {
    COLORREF old = SetTextColor(dc, grey);
    DrawText(dc, text, -1, &r, format);
    SetTextColor(dc, old);
    return;
  }
  GrayText g{text, format, r};
  // The data is a structure, not a string, so the length must be -1: with 0, GrayString would
  // measure it as text.
  GrayString(dc, 0, GrayTextProc, reinterpret_cast<LPARAM>(&g), -1, r.left, r.top, r.right - r.left,
             r.bottom - r.top);
}

namespace {
struct TextPaint {
  HDC dc;
  RECT paint;
  BOOL exclude;
};

BOOL PaintText(HWND form, FrmDrawnRecord* rec, const RECT* rect, LPARAM param) {
  auto* p = reinterpret_cast<TextPaint*>(param);
  RECT hit;
  // A hidden text leaves what lies beneath it showing.
  if (rec->Type() != 12 || !Visible(*rec) || !IntersectRect(&hit, rect, &p->paint)) return TRUE;
  HBRUSH brush = FrmSetDrawnColors(form, 12, p->dc, rec->Colors());
  // Without a brush for the record's colours, the text takes the system window colours and the
  // background of the form's class.
  if (!brush) {
    SetTextColor(p->dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(p->dc, GetSysColor(COLOR_WINDOW));
    brush = static_cast<HBRUSH>(GetClassWord(form, GCW_HBRBACKGROUND));
    if (brush) WndAlignBrush(form, p->dc, brush);
  }
  if (brush) FillRect(p->dc, rect, brush);
  HGDIOBJ old = rec->Font() ? SelectObject(p->dc, rec->Font()) : 0;
  FrmDrawStaticText(p->dc, rec->Text(), rec->Style(), rect);
  if (old) SelectObject(p->dc, old);
  // Clipping the area away keeps whatever is painted later in this context from covering the text.
  if (p->exclude) ExcludeClipRect(p->dc, rect->left, rect->top, rect->right, rect->bottom);
  return TRUE;
}

// State of one walk over the shapes. The region and the stopped flag are pointers because the two
// passes of FrmPaintDrawnObjects share them.
struct ShapePaint {
  HDC dc;
  RECT paint;
  HWND layer;
  HRGN* region;
  BOOL noExclude;
  BOOL* stopped;
  HWND form;
};

BOOL PaintShape(HWND form, FrmDrawnRecord* rec, const RECT* rect, LPARAM param) {
  auto* p = reinterpret_cast<ShapePaint*>(param);
  WORD type = rec->Type();
  if (type == 12 || !Visible(*rec)) return TRUE;
  HWND layer = rec->Layer();
  bool all = p->layer == static_cast<HWND>(-1);
  // A layer of -1 takes all shapes. Otherwise a shape must be on the requested layer, or on layer
  // 0 when the requested window is tiled to its parent.
  if (!all && layer != p->layer && !(layer == 0 && p->layer && WndIsTiledToParent(p->layer))) return TRUE;
  RECT cover = CoverOf(*rec, *rect), hit;
  if (!IntersectRect(&hit, &cover, &p->paint)) return TRUE;
  DWORD os = rec->ObjectStyle();
  *p->stopped = type == 17 ? TRUE : (os & FRM_OS_ROUND) != 0;
  // In the clipping pass the walk ends before the first shape that does not fill its rectangle,
  // and the caller learns this through the stopped flag.
  if (!p->noExclude && *p->stopped) return FALSE;
  HBRUSH brush = FrmSetDrawnColors(form, type, p->dc, rec->Colors());
  if (type == 16) {
    // Made only when the first frame needs it, then used for the following ones.
    if (!*p->region) *p->region = WndClientMinusChildren(form);
    FrmPaintFrame(0, 0, *p->region, brush, os, rect, form, p->dc);
  } else {
    WndDrawLineObject(p->dc, POINT{rect->right, rect->bottom}, POINT{rect->left, rect->top}, os, brush != 0);
  }
  if (!p->noExclude) {
    ExcludeClipRect(p->dc, cover.left, cover.top, cover.right, cover.bottom);
    // The region has to lose the same area as the context's clipping, because FrmPaintFrame gets
    // it separately.
    if (*p->region) {
      HRGN r = CreateRectRgnIndirect(&cover);
      CombineRgn(*p->region, *p->region, r, RGN_DIFF);
      DeleteObject(r);
    }
  }
  return TRUE;
}
}  // namespace

void FrmPaintDrawnTexts(HWND form, HDC dc, const RECT* paint, BOOL exclude) {
  TextPaint p{dc, *paint, exclude};
  FrmEnumDrawnObjects(form, PaintText, reinterpret_cast<LPARAM>(&p), FALSE);
}

void FrmPaintDrawnShapes(HWND form, HDC dc, const RECT* paint, HWND layer, HRGN* region, BOOL noExclude,
                         BOOL* stopped) {
  BOOL localStop = FALSE;
  HRGN localRegion = 0;
  ShapePaint p{dc, *paint, layer, region ? region : &localRegion, noExclude, stopped ? stopped : &localStop, form};
  *p.stopped = FALSE;
  // With clipping, the walk goes from the newest shape down, each painted one shielding its area;
  // without clipping it goes from the oldest up, so that newer shapes cover older ones.
  FrmEnumDrawnObjects(form, PaintShape, reinterpret_cast<LPARAM>(&p), !noExclude);
  // Only a region made for this call is deleted. One created through the caller's pointer belongs
  // to the caller.
  if (localRegion) DeleteObject(localRegion);
}

void FrmPaintDrawnObjects(HWND form, HDC dc, const RECT* paint) {
  // Both passes cut pieces out of the clipping area; RestoreDC gives the caller the old one back.
  int saved = SaveDC(dc);
  HRGN region = 0;
  BOOL stopped = FALSE;
  // Texts come first and are clipped out, which puts them above all shapes.
  FrmPaintDrawnTexts(form, dc, paint, TRUE);
  FrmPaintDrawnShapes(form, dc, paint, static_cast<HWND>(-1), &region, FALSE, &stopped);
  // Round frames and lines cannot be clipped away: the rest is painted
  // bottom first, each over the one beneath.
  if (stopped) FrmPaintDrawnShapes(form, dc, paint, static_cast<HWND>(-1), &region, TRUE, &stopped);
  if (region) DeleteObject(region);
  RestoreDC(dc, saved);
}

namespace {
struct Exclude {
  HDC dc;
  WORD flags;
  HRGN region;
};

// Flag 4 takes texts, flag 1 takes frames and lines, and flag 8 takes texts and square frames.
// Flag 8 also overrules flag 1 for round frames and lines, so 9 takes the same objects as 8.
BOOL ExcludeOne(HWND, FrmDrawnRecord* rec, const RECT* rect, LPARAM param) {
  auto* e = reinterpret_cast<Exclude*>(param);
  WORD type = rec->Type();
  bool take = false;
  if (type == 12) take = (e->flags & (4 | 8)) != 0;
  else if (type == 16) take = (e->flags & 1) || ((e->flags & 8) && !(rec->ObjectStyle() & FRM_OS_ROUND));
  else take = (e->flags & 1) && !(e->flags & 8);
  if (type == 16 && (e->flags & 8) && (rec->ObjectStyle() & FRM_OS_ROUND)) take = false;
  if (!take) return TRUE;
  RECT r = CoverOf(*rec, *rect);
  if (e->region) {
    HRGN one = CreateRectRgnIndirect(&r);
    CombineRgn(e->region, e->region, one, RGN_DIFF);
    DeleteObject(one);
  } else {
    ExcludeClipRect(e->dc, r.left, r.top, r.right, r.bottom);
  }
  return TRUE;
}
}  // namespace

void FrmExcludeDrawnObjects(HWND form, HDC dc, WORD flags) {
  Exclude e{dc, flags, 0};
  FrmEnumDrawnObjects(form, ExcludeOne, reinterpret_cast<LPARAM>(&e), FALSE);
}

void FrmSubtractDrawnTexts(HWND form, HRGN region) {
  // Without a region, ExcludeOne would turn to the context, which is 0 here.
  if (!region) return;
  Exclude e{0, 4, region};
  FrmEnumDrawnObjects(form, ExcludeOne, reinterpret_cast<LPARAM>(&e), FALSE);
}

namespace {
struct Refresh {
  WndFontSpec form;
  BOOL repaint;
};

BOOL RefreshFont(HWND form, FrmDrawnRecord* rec, const RECT* rect, LPARAM param) {
  if (rec->Type() != 12) return TRUE;
  auto* f = reinterpret_cast<Refresh*>(param);
  WndFontSpec asked{}, completed{};
  asked.enh = FONT_EnhDefault;
  // The old handle leads back to the font that was asked for, so that FrmGetFont can complete it
  // again from the form's present font. If the cache does not know the handle, the text falls back
  // to the default request.
  if (rec->Font() && !FrmFindCachedFont(rec->Font(), &asked, &completed)) {
    asked = WndFontSpec{};
    asked.enh = FONT_EnhDefault;
  }
  rec->SetFont(FrmGetFont(form, 12, TRUE, asked, &f->form));
  if (f->repaint && Visible(*rec)) InvalidateRect(form, rect, TRUE);
  return TRUE;
}
}  // namespace

void FrmRefreshDrawnFonts(HWND form, BOOL repaint) {
  if (!Block(form)) return;
  Refresh r{};
  FrmGetWindowFontSpec(form, &r.form);
  r.repaint = repaint;
  FrmEnumDrawnObjects(form, RefreshFont, reinterpret_cast<LPARAM>(&r), FALSE);
}

namespace {
struct Rescale {
  POINT from, to, scroll;
};

// Goes through form units: pixels become units by the old base size and pixels again by the new
// one, so an object keeps its measure in units.
int Convert(int pixels, BOOL vertical, const POINT& from, const POINT& to) {
  return WndUnitsToPixels(to.x, to.y, vertical, WndPixelsToUnits(pixels, vertical, from.x, from.y));
}

BOOL RescaleOne(HWND form, FrmDrawnRecord* rec, const RECT* shown, LPARAM param) {
  auto* s = reinterpret_cast<Rescale*>(param);
  RECT r = rec->Rect(), n;
  if (rec->Type() == 17) {
    // A line's two ends are converted as points. Other objects have position and size converted
    // separately, so that objects of equal size stay equal wherever they lie.
    n = RECT{Convert(r.left, FALSE, s->from, s->to), Convert(r.top, TRUE, s->from, s->to),
             Convert(r.right, FALSE, s->from, s->to), Convert(r.bottom, TRUE, s->from, s->to)};
  } else {
    n.left = Convert(r.left, FALSE, s->from, s->to);
    n.top = Convert(r.top, TRUE, s->from, s->to);
    n.right = n.left + Convert(r.right - r.left, FALSE, s->from, s->to);
    n.bottom = n.top + Convert(r.bottom - r.top, TRUE, s->from, s->to);
  }
  SetRect16(rec->data + FRM_REC_RECT, n);
  if (Visible(*rec)) {
    // The old and new places are both repainted; the line box is worked out for each, as the
    // line's thickness reaches beyond its ends.
    RECT before = CoverOf(*rec, *shown), after = CoverOf(*rec, Shifted(n, s->scroll));
    InvalidateRect(form, &before, TRUE);
    InvalidateRect(form, &after, TRUE);
  }
  return TRUE;
}

struct Extent {
  int right, bottom;
};

BOOL ExtentOne(HWND, FrmDrawnRecord* rec, const RECT*, LPARAM param) {
  if (!Visible(*rec)) return TRUE;
  auto* e = reinterpret_cast<Extent*>(param);
  // Takes the stored rectangle, not the scrolled one, so the extent does not depend on the scroll
  // position.
  RECT r = CoverOf(*rec, rec->Rect());
  if (r.right > e->right) e->right = r.right;
  if (r.bottom > e->bottom) e->bottom = r.bottom;
  return TRUE;
}
}  // namespace

void FrmRescaleDrawnObjects(HWND form, const POINT* oldSize, const POINT* newSize) {
  // A base size of 0 gives no units to convert through, so nothing is changed.
  if (!Block(form) || !oldSize || !newSize || !oldSize->x || !oldSize->y) return;
  Rescale s{*oldSize, *newSize, ScrollOffset(form)};
  FrmEnumDrawnObjects(form, RescaleOne, reinterpret_cast<LPARAM>(&s), FALSE);
}

void FrmGetDrawnExtent(HWND form, int* right, int* bottom) {
  Extent e{0, 0};
  FrmEnumDrawnObjects(form, ExtentOne, reinterpret_cast<LPARAM>(&e), FALSE);
  if (right) *right = e.right;
  if (bottom) *bottom = e.bottom;
}

// The ends may come in any order. A border width of 3 gives half = 2, so a line from 50,10 to
// 20,40 has the box 18,8 to 52,42. The result must not be written over the ends, since they are
// read again after the first assignment.
void FrmGetLineBox(const RECT* ends, DWORD objectStyle, RECT* out) {
  int half = (FrmObjectBorderWidth(objectStyle) + 1) / 2;
  out->left = (ends->left < ends->right ? ends->left : ends->right) - half;
  out->right = (ends->left < ends->right ? ends->right : ends->left) + half;
  out->top = (ends->top < ends->bottom ? ends->top : ends->bottom) - half;
  out->bottom = (ends->top < ends->bottom ? ends->bottom : ends->top) + half;
}

namespace {
// The drawn label of a control: the last of the texts naming it, in the
// first run of such texts.
struct LabelFind {
  HWND control;
  DWORD found;  // record offset in the block, 0 = none
  BYTE* base;
};

// Frames and lines between the texts are passed over without ending the run.
BOOL FindLabel(HWND, FrmDrawnRecord* rec, const RECT*, LPARAM param) {
  auto* f = reinterpret_cast<LabelFind*>(param);
  if (rec->Type() != 12) return TRUE;
  if (rec->Label() == f->control) f->found = static_cast<DWORD>(rec->data - f->base);
  else if (f->found) return FALSE;
  return TRUE;
}

// Either form and record are set, for a drawn label, or window is set, for a label with its own
// window; all are 0 if there is none. The record is an offset, which stays good when the block
// moves.
struct Label {
  HWND form = 0;
  DWORD record = 0;
  HWND window = 0;
};

Label LabelOf(HWND control) {
  Label l;
  if (!control || !IsWindow(control)) return l;
  HWND parent = GetParent(control);
  if (parent && WndIsFormClass(parent) && Block(parent)) {
    LabelFind f{control, 0, nullptr};
    {
      Locked b(parent);
      f.base = b.base;
    }
    // The walk locks the block again; a moveable block keeps its address
    // while it is not resized.
    FrmEnumDrawnObjects(parent, FindLabel, reinterpret_cast<LPARAM>(&f), FALSE);
    if (f.found) {
      l.form = parent;
      l.record = f.found;
      return l;
    }
  }
  // With no drawn text naming the control, the window just before it in the order of siblings
  // serves as label if it is of type 12.
  HWND previous = GetWindow(control, GW_HWNDPREV);
  if (previous && WndGetItemType(previous) == 12) l.window = previous;
  return l;
}

void InvalidateRecord(HWND form, const FrmDrawnRecord& rec) {
  RECT r = Shifted(CoverOf(rec, rec.Rect()), ScrollOffset(form));
  InvalidateRect(form, &r, TRUE);
}
}  // namespace

BOOL FrmEnableOrShowLabel(HWND control, WORD highBits, WORD lowBits, BOOL on) {
  Label l = LabelOf(control);
  if (l.form) {
    Locked b(l.form);
    FrmDrawnRecord rec{b.At(l.record)};
    DWORD bits = MAKELONG(lowBits, highBits);
    // The bits are style bits, so for a disabled bit "on" means disabling; the window branch below
    // therefore passes !on to EnableWindow.
    rec.SetStyle(on ? (rec.Style() | bits) : (rec.Style() & ~bits));
    InvalidateRecord(l.form, rec);
    return TRUE;
  }
  if (!l.window) return FALSE;
  // A window label follows only changes made purely of high bits; with low bits it is left alone,
  // though the answer is still TRUE.
  if (!lowBits) {
    if (highBits & 0x0800) EnableWindow(l.window, !on);
    if (highBits & 0x1000) ShowWindow(l.window, on ? SW_SHOW : SW_HIDE);
  }
  return TRUE;
}

// Replaces the label's text, widening its record if needed. A shorter text keeps the larger
// record, and the object's rectangle does not change.
BOOL FrmSetLabelText(HWND control, LPCSTR text) {
  Label l = LabelOf(control);
  if (!l.form) {
    if (!l.window) return FALSE;
    SetWindowText(l.window, text ? text : "");
    return TRUE;
  }
  size_t length = text ? std::strlen(text) : 0;
  if (length > kMaxText) return FALSE;
  HGLOBAL h = Block(l.form);
  DWORD blockSize = GlobalSize(h), used, size;
  {
    Locked b(l.form);
    used = b.Used();
    size = Word(b.At(l.record) + FRM_REC_SIZE);
  }
  DWORD need = kTextBase + length;
  if (need > size) {
    DWORD d = need - size;
    if (blockSize < FRM_DRAWN_HEADER + used + d + 1) {
      HGLOBAL grown = GlobalReAlloc(h, blockSize + d + 32, GMEM_MOVEABLE | GMEM_ZEROINIT);
      if (!grown) return FALSE;
      WndSetPropLong(l.form, WND_FIX_DRAWN_OBJECTS, grown);
    }
    Locked b(l.form);
    DWORD behind = l.record + size, end = FRM_DRAWN_HEADER + used;
    // Records behind the label move up by the bytes lacking. For a record at 100 of size 34, a
    // 7-character text needs 37, so everything from 134 on moves to 137.
    std::memmove(b.At(behind + d), b.At(behind), end - behind);
    std::memset(b.At(behind), 0, d);
    for (DWORD at = behind + d; at < end + d;) {
      BYTE* r = b.At(at);
      DWORD previous = Long(r + FRM_REC_PREVIOUS);
      // Only links to records that moved are raised: in that example a link to 134 becomes 137,
      // while a link to 100 stays.
      if (previous >= behind) PutLong(r + FRM_REC_PREVIOUS, previous + d);
      WORD s = Word(r + FRM_REC_SIZE);
      if (!s) break;
      at += s;
    }
    DWORD last = Long(b.base + kHdrLast);
    // The header's last offset follows the same rule; it stays if the label itself is the last
    // record.
    if (last >= behind) PutLong(b.base + kHdrLast, last + d);
    PutLong(b.base + kHdrUsed, used + d);
    PutWord(b.At(l.record) + FRM_REC_SIZE, static_cast<WORD>(need));
  }
  Locked b(l.form);
  FrmDrawnRecord rec{b.At(l.record)};
  PutWord(rec.data + FRM_REC_FLAGS, Word(rec.data + FRM_REC_FLAGS) | 1);
  std::memcpy(rec.data + FRM_REC_TEXT, text ? text : "", length);
  // Ends the new text, since a record that was not widened may still hold the rest of a longer
  // one.
  rec.data[FRM_REC_TEXT + length] = 0;
  InvalidateRecord(l.form, rec);
  return TRUE;
}

// The answer is the length copied, at most size - 1, and the buffer is always terminated; without
// a label it is empty.
int FrmGetLabelText(HWND control, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  Label l = LabelOf(control);
  if (l.window) return GetWindowText(l.window, buffer, size);
  if (!l.form) return 0;
  Locked b(l.form);
  FrmDrawnRecord rec{b.At(l.record)};
  lstrcpyn(buffer, rec.Text(), size);
  return static_cast<int>(std::strlen(buffer));
}

namespace {
struct Mnemonic {
  char upper;
  BOOL found;
};

char Upper(char c) {
  char s[2] = {c, 0};
  AnsiUpper(s);
  return s[0];
}

// Compares the character after the first ampersand regardless of case, so "&Name" answers to n and
// N. Hidden and disabled texts do not answer.
BOOL MnemonicOne(HWND, FrmDrawnRecord* rec, const RECT*, LPARAM param) {
  auto* m = reinterpret_cast<Mnemonic*>(param);
  if (rec->Type() != 12 || !Visible(*rec) || (rec->Style() & FRM_DRAWN_DISABLED)) return TRUE;
  const char* amp = std::strchr(rec->Text(), '&');
  if (amp && amp[1] && Upper(amp[1]) == m->upper) {
    m->found = TRUE;
    // One match is enough, so the walk stops here.
    return FALSE;
  }
  return TRUE;
}
}  // namespace

BOOL FrmHasDrawnMnemonic(HWND form, char character) {
  Mnemonic m{Upper(character), FALSE};
  FrmEnumDrawnObjects(form, MnemonicOne, reinterpret_cast<LPARAM>(&m), FALSE);
  return m.found;
}
