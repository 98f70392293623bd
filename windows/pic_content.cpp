/*
 * Keeps the picture records behind picture windows and buttons, and loads, replaces, draws and
 * frees their pictures. Windows hold a record by number, and PicContentMessage turns their
 * messages into changes or queries on it after the object code has had first refusal. Whenever a
 * picture is replaced, the old one is released under its own kind and ownership before the new one
 * is stored, and the palette manager is told if a bitmap or a shared object was involved. PicDraw
 * then works from the stored size, fit, frame and transparency.
 */
#include "windows/pic_content.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/messages.h"
#include "windows/palette_manager.h"
#include "windows/lib_startup.h"
#include "platform/oleobj/oleobj.h"
#include "windows/ole_objects.h"
#include "windows/pic_bitmap.h"
#include "windows/window_identity.h"

namespace {
// A content number is the index plus one, leaving 0 for none. Destroyed records leave an empty
// slot, so other numbers stay valid, and the separate allocation keeps record addresses stable
// when the vector grows.
std::vector<std::unique_ptr<PicContent>> records;

// Releases what the record owns and forgets borrowed handles. The kind decides how a handle is
// freed, so callers may change kind and owned only after this call.
void Clear(PicContent& c) {
  if (c.owned && c.handle) {
    if (c.kind == PIC_KIND_ICON) DestroyIcon(c.handle);
    else if (c.kind == PIC_KIND_BITMAP) PicBitmapFree(c.handle);
  }
  if (c.owned && c.object) KOOMDELETEOBJECT(c.object);
  c.handle = 0;
  c.object = 0;
}

void FrameHeight(PicContent& c) {
  if (c.kind != PIC_KIND_BITMAP || !c.handle) return;
  BITMAPINFOHEADER info{};
  if (!PicBitmapGetInfo(c.handle, &info)) return;
  int height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
  // Each frame carries one extra row: 4 frames in a bitmap 68 rows high are (68 - 4) / 4 = 16 rows
  // each. The height is read from the bitmap every time, so changing the frame count repeatedly
  // does not accumulate errors.
  c.frameHeight = static_cast<WORD>(c.frames >= 2 ? (height - c.frames) / c.frames : height);
}

void Take(PicContent& c, const PicLoaded& p) {
  c.kind = p.kind;
  c.handle = p.handle;
  c.width = p.width;
  c.frameHeight = p.height;
  if (p.kind == PIC_KIND_BITMAP) {
    // This reads the kind and handle, so both must be stored first; it replaces the full height
    // with that of one frame.
    FrameHeight(c);
    PicBitmapSetCache(p.handle, TRUE);
  }
}

// Reads a new picture; the record stays empty when it cannot.
BOOL SetContent(HWND window, PicContent& c, const PicNewContent* n) {
  OleDeleteWindowPending(window);
  // Has to be noted before Clear sets the handle to 0, because the palette notice depends on what
  // was there.
  bool oldShared = c.handle && (c.kind == PIC_KIND_BITMAP || c.kind == PIC_KIND_OBJECT);
  Clear(c);
  WORD kind = n && n->data ? (n->flags & PIC_KIND_MASK) : PIC_KIND_EMPTY;
  // Flag 0x100 leaves ownership with the sender, and Clear will then not free the picture. It is
  // set after Clear so that the old picture is released under its own flag.
  c.owned = !(n && (n->flags & 0x100));
  WORD source = n ? (n->flags & 0x803) : 0;
  c.kind = kind;
  if (kind == PIC_KIND_OBJECT) {
    // An object whose bounds are empty is not shown.
    if (!OlePicSetObject(window, c, *n)) {
      if (c.object && c.owned) KOOMDELETEOBJECT(c.object);
      c.object = 0;
      c.kind = PIC_KIND_EMPTY;
      if (oldShared) FrmNotifyPalette(window, WND_PAL_LOST);
      return FALSE;
    }
  }
  // For an object or an empty request this loads nothing and leaves the record alone, since only
  // bitmaps and icons are read here.
  PicLoaded loaded = PicLoadPicture(kind, source, n ? n->data : nullptr);
  if (loaded.handle) Take(c, loaded);
  bool present = c.handle || c.object;
  if (!present) c.kind = PIC_KIND_EMPTY;
  if ((present && c.kind == PIC_KIND_BITMAP) || oldShared) FrmNotifyPalette(window, oldShared ? WND_PAL_REPLACED : WND_PAL_GAINED);
  // Asking for an empty picture counts as success; a requested picture that could not be loaded
  // does not.
  return present || kind == PIC_KIND_EMPTY;
}

// Whole factor by which printer dots are finer than screen dots. A 600 by 300 dpi printer and a 96
// dpi screen give 6 and 3, and the smaller is used in both directions to keep proportions. It is
// never below 1.
int DeviceFactor(HDC dc, BOOL printing) {
  if (!printing) return 1;
  HDC screen = GetDC(0);
  int sx = GetDeviceCaps(screen, LOGPIXELSX), sy = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(0, screen);
  int fx = sx ? GetDeviceCaps(dc, LOGPIXELSX) / sx : 1, fy = sy ? GetDeviceCaps(dc, LOGPIXELSY) / sy : 1;
  int f = fx < fy ? fx : fy;
  return f < 1 ? 1 : f;
}
}  // namespace

WORD PicCreateContent() {
  for (size_t i = 0; i < records.size(); ++i)
    if (!records[i]) {
      records[i] = std::make_unique<PicContent>();
      *records[i] = PicContent{100, 100, PIC_FIT_SCALE, PIC_KIND_EMPTY, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
      return static_cast<WORD>(i + 1);
    }
  // Numbers are WORDs, so 65535 slots is the limit; 0 then reports failure.
  if (records.size() >= 0xFFFF) return 0;
  records.push_back(std::make_unique<PicContent>(PicContent{100, 100, PIC_FIT_SCALE, PIC_KIND_EMPTY, 0, 0, 0, 0, 0,
                                                            0, 0, 0, 1, 0}));
  return static_cast<WORD>(records.size());
}

// Answers null for 0, for numbers never given out and for destroyed records. The pointer is good
// only until the record is destroyed.
PicContent* PicGetContent(WORD content) {
  return content && content <= records.size() ? records[content - 1].get() : nullptr;
}

void PicDestroyContent(HWND window, WORD content) {
  PicContent* c = PicGetContent(content);
  if (!c) return;
  OleDeleteWindowPending(window);
  // Dropping the record alone would not free its picture, so that is cleared first, which also
  // sends the palette notice.
  PicClearContent(window, content);
  records[content - 1].reset();
}

PicLoaded PicLoadPicture(WORD kind, WORD source, const void* data) {
  PicLoaded p{PIC_KIND_EMPTY, 0, 0, 0};
  // Source 1 takes data as a file name, source 2 as an address in memory; other values load
  // nothing. The caller owns the result until a record adopts it.
  if (!data || (source != 1 && source != 2)) return p;
  if (kind == PIC_KIND_BITMAP) {
    HGLOBAL b = source == 1 ? PicBitmapFromFile(static_cast<LPCSTR>(data)) : PicBitmapFromMemory(FarAddrFromPtr(data));
    BITMAPINFOHEADER info{};
    if (!b || !PicBitmapGetInfo(b, &info)) {
      // A bitmap whose header cannot be read is of no use to the record and is freed at once.
      if (b) PicBitmapFree(b);
      return p;
    }
    int height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    return PicLoaded{PIC_KIND_BITMAP, b, static_cast<WORD>(info.biWidth), static_cast<WORD>(height)};
  }
  if (kind == PIC_KIND_ICON) {
    int w = 0, h = 0;
    HICON icon = source == 1 ? PicLoadIconFile(0, static_cast<LPCSTR>(data), &w, &h)
                             : PicLoadIconFromMemory(0, FarAddrFromPtr(data), &w, &h);
    if (icon) return PicLoaded{PIC_KIND_ICON, icon, static_cast<WORD>(w), static_cast<WORD>(h)};
  }
  return p;
}

BOOL PicAdoptPicture(HWND window, WORD content, const PicLoaded& picture) {
  PicContent* c = PicGetContent(content);
  // On refusal the old picture stays and the caller still owns the new one.
  if (!c || !picture.handle) return FALSE;
  bool oldShared = c->handle && (c->kind == PIC_KIND_BITMAP || c->kind == PIC_KIND_OBJECT);
  Clear(*c);
  // Set only after Clear, or a borrowed old picture would be destroyed as if it were owned.
  c->owned = 1;
  Take(*c, picture);
  if (oldShared || picture.kind == PIC_KIND_BITMAP) FrmNotifyPalette(window, oldShared ? WND_PAL_REPLACED : WND_PAL_GAINED);
  return TRUE;
}

void PicFreeLoaded(const PicLoaded& picture) {
  if (!picture.handle) return;
  if (picture.kind == PIC_KIND_ICON) DestroyIcon(picture.handle);
  else if (picture.kind == PIC_KIND_BITMAP) PicBitmapFree(picture.handle);
}

// Only the picture goes; scaling, frame count and transparent colour stay for the next one.
// Clearing an already empty record also answers TRUE.
BOOL PicClearContent(HWND window, WORD content) {
  PicContent* c = PicGetContent(content);
  if (!c) return FALSE;
  bool oldShared = c->handle && (c->kind == PIC_KIND_BITMAP || c->kind == PIC_KIND_OBJECT);
  Clear(*c);
  c->kind = PIC_KIND_EMPTY;
  if (oldShared) FrmNotifyPalette(window, WND_PAL_LOST);
  return TRUE;
}

WORD PicFitOfChoice(WORD choice) { return choice == 1 ? PIC_FIT_STRETCH : choice == 2 ? PIC_FIT_BEST : PIC_FIT_SCALE; }

LRESULT PicContentMessage(HWND window, WORD content, UINT message, WPARAM wParam, LPARAM lParam) {
  PicContent* c = PicGetContent(content);
  if (!c) return 0;
  bool handled = false;
  LRESULT r = OlePicMessage(window, *c, message, wParam, lParam, handled);
  if (handled) return r;
  switch (message) {
    case PIC_SETCONTENT: return SetContent(window, *c, reinterpret_cast<const PicNewContent*>(lParam));
    case PIC_SETFIT:
      c->fit = static_cast<WORD>(wParam);
      // The scales are percentages: 50 in the low word and 200 in the high word give half the
      // width and twice the height.
      c->scaleWidth = LOWORD(lParam);
      c->scaleHeight = HIWORD(lParam);
      return TRUE;
    case PIC_GETFIT:
      if (auto* out = reinterpret_cast<WORD*>(lParam)) out[0] = c->scaleWidth, out[1] = c->scaleHeight;
      return c->fit;
    case PIC_GETPALETTE:
      if (auto* copy = reinterpret_cast<WORD*>(lParam)) *copy = 0;
      // A display of 16 colours or fewer gets no palettes.
      return wndSys.manyColours && c->kind == PIC_KIND_BITMAP && c->handle ? PicBitmapGetPalette(c->handle) : 0;
    case PIC_FLUSH:
      if (c->kind == PIC_KIND_BITMAP && c->handle) PicBitmapSetCache(c->handle, FALSE), PicBitmapSetCache(c->handle, TRUE);
      return 0;
    case PIC_SETTRANSPARENT: {
      DWORD colour = static_cast<DWORD>(lParam);
      // Stored plus one so that 0 can mean no transparent colour: black, 0, is kept as 1. Values
      // whose high word is above 0x2FF, such as 0xFFFFFFFF, switch transparency off, and
      // PIC_GETTRANSPARENT subtracts the one again.
      c->transparent = HIWORD(colour) <= 0x2FF ? colour + 1 : 0;
      return TRUE;
    }
    case PIC_GETKIND: return c->kind;
    case PIC_GETTRANSPARENT: return c->transparent ? c->transparent - 1 : PIC_NO_TRANSPARENT;
    case PIC_GETHANDLE: return c->kind == PIC_KIND_OBJECT ? c->object : (c->kind & (PIC_KIND_ICON | PIC_KIND_BITMAP)) ? c->handle : 0;
    case PIC_GETDATASIZE: return c->kind == PIC_KIND_BITMAP && c->handle ? PicBitmapGetSize(c->handle) : 0;
    case PIC_GETDATA: {
      auto* b = reinterpret_cast<const PicDataBuffer*>(lParam);
      if (!b || !b->buffer || c->kind != PIC_KIND_BITMAP || !c->handle) return 0;
      return PicBitmapGetBytes(c->handle, FarAddrFromPtr(b->buffer), b->size);
    }
    case PIC_SETMODIFIED:
    case 1033: c->modified = static_cast<WORD>(wParam); return c->modified;
    case PIC_GETMODIFIED:
    case 1032: return c->modified;
    case PIC_GETDESCRIPTION:
      // wParam is the buffer's size, so the terminator is written only if there is room for it.
      if (lParam && wParam) *reinterpret_cast<char*>(lParam) = 0;
      return 0;
    case PIC_SETFRAMES:
      c->frames = static_cast<WORD>(wParam);
      // The height of one frame depends on the count and must be recomputed before the next
      // drawing.
      FrameHeight(*c);
      return TRUE;
    case PIC_SETFRAME: c->current = static_cast<WORD>(wParam); return TRUE;
    case PIC_SETDISABLEDLOOK: c->disabledLook = static_cast<WORD>(wParam); return 0;
    default: break;
  }
  return 0;
}

void PicDraw(HWND window, WORD content, HDC dc, HBRUSH brush, const RECT* rect, BOOL printing, BOOL disabled) {
  PicContent* c = PicGetContent(content);
  if (!c || (!c->handle && !c->object)) {
    if (!printing && brush) FillRect(dc, rect, brush);
    return;
  }
  int rw = rect->right - rect->left, rh = rect->bottom - rect->top;
  int w = rw, h = rh;
  if (c->fit == PIC_FIT_SCALE) {
    int f = DeviceFactor(dc, printing);
    // A picture 32 wide at 150 percent with a factor of 3 becomes 32 * 150 * 3 / 100 = 144. The
    // product is formed as a long because it can exceed a 16-bit int.
    w = static_cast<int>(static_cast<long>(c->width) * c->scaleWidth * f / 100);
    h = static_cast<int>(static_cast<long>(c->frameHeight) * c->scaleHeight * f / 100);
  } else if (c->fit == PIC_FIT_BEST && c->width && c->frameHeight) {
    double rx = static_cast<double>(rw) / c->width, ry = static_cast<double>(rh) / c->frameHeight;
    // The smaller ratio lets the whole picture fit: 50 by 50 in an area of 200 by 100 gives ratios
    // 4 and 2, so it is drawn 100 by 100.
    double r = rx < ry ? rx : ry;
    w = static_cast<int>(c->width * r);
    h = static_cast<int>(c->frameHeight * r);
  }
  // Centred, with an odd spare pixel going to the left or top: 7 in 10 starts at 2. A picture
  // larger than the area starts at its corner and runs out at the right and bottom, so the caller
  // must clip if that matters.
  int x = rect->left + (rw - w + 1) / 2, y = rect->top + (rh - h + 1) / 2;
  if (x < rect->left) x = rect->left;
  if (y < rect->top) y = rect->top;
  if (c->kind == PIC_KIND_ICON) {
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bits = CreateCompatibleBitmap(dc, c->width, c->frameHeight);
    HGDIOBJ old = SelectObject(mem, bits);
    RECT all{0, 0, c->width, c->frameHeight};
    // DrawIcon cannot scale, so the icon is drawn at its own size in memory and stretched from
    // there. Without this fill, its transparent parts would show undefined bits.
    FillRect(mem, &all, brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIcon(mem, 0, 0, c->handle);
    StretchBlt(dc, x, y, w, h, mem, 0, 0, c->width, c->frameHeight, SRCCOPY);
    // A bitmap cannot be deleted properly while it is selected, so the old one goes back first.
    SelectObject(mem, old);
    DeleteObject(bits);
    DeleteDC(mem);
  } else if (c->kind == PIC_KIND_OBJECT) {
    RECT picture{x, y, x + w, y + h};
    OlePicDraw(window, *c, dc, printing ? 0 : brush, &picture);
  } else if (c->kind == PIC_KIND_BITMAP) {
    // Frames lie one below the other with the extra row between them: at a frame height of 16,
    // frame 2 starts at row 34.
    int srcY = c->frames >= 2 ? (c->frameHeight + 1) * c->current : 0;
    bool transparent = c->transparent && brush && !printing;
    if (transparent) SetBrushOrg(dc, -x, -y);
    // Look 1 is embossed regardless of state, look 2 only while the button or window is disabled.
    bool emboss = c->disabledLook == 1 || (c->disabledLook == 2 && disabled);
    PicBitmapDraw(dc, x, y, w, h, c->handle, 0, srcY, c->width, c->frameHeight, SRCCOPY,
                  PicBitmapGetPalette(c->handle), transparent ? c->transparent - 1 : 0, transparent ? brush : 0,
                  emboss, TRUE);
  }
  if (!printing && brush) {
    int saved = SaveDC(dc);
    // The background is filled around the picture after it is drawn, so the picture is not erased
    // first and does not flicker. Restoring the context lifts the exclusion for later drawing.
    ExcludeClipRect(dc, x, y, x + w, y + h);
    FillRect(dc, rect, brush);
    RestoreDC(dc, saved);
  }
}
