/*
 * Picks one palette for a frame or form from the pictures inside it, realises it, and repaints the
 * pictures when the system colours change. FrmRebuildPalette has FrmFindPalette choose and copy a
 * palette, then keeps it with the window, together with the window it came from and the realised
 * palette. FrmNotifyPalette posts changes in pictures to the palette owner, and FrmRealizePalette
 * answers the activation and palette messages of Windows. The palette and the realised palette can
 * be the same handle, so code that frees both must compare them first. These three functions do
 * nothing while FrmPalettesInUse is false.
 */
#include "windows/palette_manager.h"

#include <vector>

#include "platform/gdi/gdi.h"
#include "windows/containers.h"
#include "windows/form_services.h"
#include "windows/item_create.h"
#include "windows/lib_startup.h"
#include "windows/pic_content.h"
#include "windows/pic_palette.h"
#include "windows/pic_queries.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

// Places of the window's property words: a count of colour updates made without a repaint, at 4 in
// table windows and 6 in others, then the source window and the realised palette.
constexpr WORD kCount = 6;
constexpr WORD kTableCount = 4;
constexpr WORD kSource = 10;
constexpr WORD kRealized = 12;
// Picture repaint request.
constexpr UINT kPaintPicture = 1081;

// While this is -1 nobody has set it, and wndSys.manyColours decides.
int overrideInUse = -1;

// A high byte of 1 makes a colour value mean a palette entry: entry 5 is 0x01000005.
COLORREF PaletteIndex(int i) { return 0x01000000UL | static_cast<COLORREF>(i); }
BYTE Red(COLORREF c) { return static_cast<BYTE>(c); }
BYTE Green(COLORREF c) { return static_cast<BYTE>(c >> 8); }
BYTE Blue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

WORD CountWord(HWND window) { return WndIsTableClass(window) ? kTableCount : kCount; }

// The inner window of a frame: an MDI window's active child (the form of
// an accessory frame that is one), an accessory frame's client.
HWND InnerWindow(HWND frame) {
  if (WndGetItemType(frame) == 19) {
    HWND child = WndGetActiveMdiChild(frame);
    if (child && WndGetItemType(child) == 403) child = WndGetClientChild(child);
    return child;
  }
  return WndGetClientChild(frame);
}

HWND ToolBar(HWND frame) { return GetDlgItem(frame, WND_TOOLBAR_ID); }

// The list is built before it is used, so messages sent to a child cannot upset the walk through
// its siblings.
std::vector<HWND> Children(HWND w) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

// Counts pictures with a palette below a window, but stops at two, since callers tell apart just
// none, one and several. The outputs describe the last palette found.
void Count(HWND w, HPALETTE* palette, HWND* source, BOOL* owned, int* n) {
  if (!w || *n >= 2) return;
  if (WndIsMdiOrAccFrame(WndGetItemType(w))) {
    Count(ToolBar(w), palette, source, owned, n);
    Count(InnerWindow(w), palette, source, owned, n);
    return;
  }
  if (!WndIsFormClass(w)) return;
  for (HWND c : Children(w)) {
    if (*n >= 2) return;
    if (!FedHasPictureContent(c)) continue;
    WORD copy = 0;
    HPALETTE p = static_cast<HPALETTE>(SendMessage(c, PIC_GETPALETTE, 0, reinterpret_cast<LPARAM>(&copy)));
    if (!p) continue;
    // The palette of the first hit is about to be overwritten, so a copy that belongs to us has to
    // be deleted now.
    if (*palette && *owned) DeleteObject(*palette);
    *palette = p, *source = c, *owned = copy != 0;
    ++*n;
  }
}

// With several palettes: the tool bar, then the inner form; in a form the
// last picture with a palette, else the last other child with one.
HWND Winner(HWND w) {
  if (!w) return 0;
  if (WndIsMdiOrAccFrame(WndGetItemType(w))) {
    if (HWND s = Winner(ToolBar(w))) return s;
    return Winner(InnerWindow(w));
  }
  if (!WndIsFormClass(w)) return 0;
  std::vector<HWND> kids = Children(w);
  HWND other = 0;
  // Walks from the last child back, so the first picture item met is the last one in the form and
  // wins at once.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (!FedHasPictureContent(*it)) continue;
    WORD copy = 0;
    HPALETTE p = static_cast<HPALETTE>(SendMessage(*it, PIC_GETPALETTE, 0, reinterpret_cast<LPARAM>(&copy)));
    if (!p) continue;
    // The palette was needed just to see that there is one.
    if (copy) DeleteObject(p);
    if (WndGetItemType(*it) == 18) return *it;
    if (!other) other = *it;
  }
  return other;
}

// Copies up to 256 entries into a new palette that the caller must delete; no palette or an empty
// one gives 0.
HPALETTE CopyPalette(HPALETTE from) {
  if (!from) return 0;
  PALETTEENTRY entries[256];
  UINT n = GetPaletteEntries(from, 0, 256, entries);
  if (!n) return 0;
  std::vector<BYTE> block(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(n);
  for (UINT i = 0; i < n; ++i) lp->palPalEntry[i] = entries[i];
  return CreatePalette(lp);
}

// Returns a palette the caller owns in either case, so deleting it later does not touch the
// picture's own.
HPALETTE PaletteOf(HWND picture) {
  WORD copy = 0;
  HPALETTE p = static_cast<HPALETTE>(SendMessage(picture, PIC_GETPALETTE, 0, reinterpret_cast<LPARAM>(&copy)));
  HPALETTE mine = CopyPalette(p);
  if (copy && p) DeleteObject(p);
  return mine;
}

// The colours the screen really shows once the window's palette is
// realised over the default one, as a palette of their own.
HPALETTE SnapshotPalette(HWND window, HPALETTE palette) {
  // Realises the window's palette first and the default one behind it, which settles the system
  // palette that is read below.
  HDC dc = GetDC(window);
  HPALETTE old = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  if (HPALETTE layer = PicDefaultPalette()) {
    SelectPalette(dc, layer, TRUE);
    RealizePalette(dc);
  }
  if (old) SelectPalette(dc, old, FALSE);
  ReleaseDC(window, dc);
  HDC screen = GetDC(0);
  std::vector<BYTE> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  // With PC_EXPLICIT the first field is a slot of the system palette, not a red value, so entry i
  // stands for slot i.
  for (int i = 0; i < 256; ++i) lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
  HPALETTE probe = CreatePalette(lp);
  HPALETTE was = SelectPalette(screen, probe, TRUE);
  RealizePalette(screen);
  for (int i = 0; i < 256; ++i) {
    // Asking for entry i of the probe gives the colour now in system slot i. The same block is
    // then filled with these real colours and makes the result.
    COLORREF c = GetNearestColor(screen, PaletteIndex(i));
    lp->palPalEntry[i] = PALETTEENTRY{Red(c), Green(c), Blue(c), 0};
  }
  // The probe has to be out of the device context before it can be deleted.
  SelectPalette(screen, was, TRUE);
  ReleaseDC(0, screen);
  DeleteObject(probe);
  return CreatePalette(lp);
}

UINT Realize(HWND window, HPALETTE palette, BOOL background) {
  if (!palette) return 0;
  HDC dc = GetDC(window);
  HPALETTE old = SelectPalette(dc, palette, background);
  UINT changed = RealizePalette(dc);
  if (old) SelectPalette(dc, old, background);
  ReleaseDC(window, dc);
  // RealizePalette reports failure as -1, which would otherwise look like a huge number of changed
  // entries.
  return changed == static_cast<UINT>(-1) ? 0 : changed;
}

// The palette to realise: the palette itself when the window shows its
// own, else a snapshot that replaces it.
HPALETTE MakeRealized(HWND window) {
  HPALETTE palette = WndGetPalette(window);
  if (!palette) return 0;
  if (FrmGetPaletteSource(window) == window) return palette;
  HPALETTE snap = SnapshotPalette(window, palette);
  if (!snap) return palette;
  // The snapshot takes the palette's place in the window, so both properties end up with one
  // handle. If no snapshot could be made, the palette stays and is used itself.
  DeleteObject(palette);
  WndSetPalette(window, snap);
  return snap;
}

void SetRealized(HWND window, HPALETTE p) { WndSetPropWord(window, kRealized, static_cast<WORD>(p)); }

void RepaintChildren(HWND form, BOOL flush) {
  for (HWND c : Children(form)) {
    if (!FedHasPictureContent(c)) continue;
    if (flush) SendMessage(c, PIC_FLUSH, 0, 0);
    RECT pending{};
    // Notes whether the form already had something to paint. If not, the picture is painted at
    // once; otherwise the painting waits for the form's normal update.
    BOOL had = GetUpdateRect(form, &pending, FALSE);
    SendMessage(c, kPaintPicture, 0, 0);
    if (!had) UpdateWindow(form);
  }
}

}  // namespace

BOOL FrmPalettesInUse() { return overrideInUse >= 0 ? overrideInUse : wndSys.manyColours; }
void FrmSetPalettesInUse(BOOL on) { overrideInUse = on ? 1 : 0; }

HWND FrmGetPaletteSource(HWND window) {
  HWND s = static_cast<HWND>(WndGetPropWord(window, kSource));
  // The source may have been destroyed since it was noted; it then counts as none.
  return s && IsWindow(s) ? s : 0;
}

void FrmFreePalettes(HWND window) {
  HPALETTE realized = FrmGetRealizedPalette(window);
  // When both handles are the same, WndFreePalette below frees it, and deleting it here would free
  // it twice.
  if (realized && realized != WndGetPalette(window)) DeleteObject(realized);
  SetRealized(window, 0);
  WndFreePalette(window);
}

HPALETTE FrmGetRealizedPalette(HWND window) { return static_cast<HPALETTE>(WndGetPropWord(window, kRealized)); }

int FrmCountPalettes(HWND window, HPALETTE* palette, HWND* source, BOOL* owned) {
  *palette = 0, *source = 0, *owned = FALSE;
  int n = 0;
  Count(window, palette, source, owned, &n);
  return n;
}

// The caller owns the returned palette, whichever way it was found. One picture palette is copied
// directly, several go through Winner, and otherwise the default is copied with the window itself
// as source, which tells MakeRealized that no snapshot is needed.
HPALETTE FrmFindPalette(HWND window, HWND* source) {
  HPALETTE p;
  BOOL owned;
  int n = FrmCountPalettes(window, &p, source, &owned);
  if (n == 1) {
    HPALETTE copy = CopyPalette(p);
    if (owned) DeleteObject(p);
    return copy;
  }
  // With several palettes the last one counted need not be the winner's, so it is released and the
  // winner is asked again.
  if (p && owned) DeleteObject(p);
  if (n >= 2) {
    *source = Winner(window);
    if (*source) return PaletteOf(*source);
  }
  *source = window;
  HPALETTE layer = PicDefaultPalette();
  return CopyPalette(layer ? layer : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
}

void FrmRepaintPictures(HWND window, BOOL paletteChanged) {
  if (WndIsMdiOrAccFrame(WndGetItemType(window))) {
    if (HWND bar = ToolBar(window)) FrmRepaintPictures(bar, paletteChanged);
    HWND inner = WndGetClientChild(window);
    if (WndGetItemType(window) == 19 && inner) {
      // In an MDI window the client holds several child windows, and each is repainted, not just
      // the active one.
      for (HWND c : Children(inner)) FrmRepaintPictures(c, paletteChanged);
    } else if (inner) {
      FrmRepaintPictures(inner, paletteChanged);
    }
    return;
  }
  if (WndIsFormClass(window)) RepaintChildren(window, paletteChanged);
}

void FrmRebuildPalette(HWND window) {
  if (!FrmPalettesInUse()) return;
  HPALETTE realized = FrmGetRealizedPalette(window);
  // Read before the palette is freed, so that the realised handle can still be compared with it.
  HPALETTE old = WndGetPalette(window);
  WndFreePalette(window);
  if (realized && realized != old) DeleteObject(realized);
  SetRealized(window, 0);
  HWND source = 0;
  HPALETTE palette = FrmFindPalette(window, &source);
  WndSetPropWord(window, kSource, static_cast<WORD>(source));
  WndSetPalette(window, palette);
  // Windows that are not active keep 0 here, and FrmRealizePalette makes the realised palette when
  // they are activated.
  if (GetActiveWindow() == window && palette) SetRealized(window, MakeRealized(window));
  if (IsWindowVisible(window)) {
    // Asks the window again because MakeRealized may have deleted the palette found above and put
    // a snapshot in its place.
    Realize(window, WndGetPalette(window), FALSE);
    FrmRepaintPictures(window, TRUE);
  }
  WndSetPropWord(window, CountWord(window), 0);
}

void FrmNotifyPalette(HWND window, WORD code) {
  if (!FrmPalettesInUse()) return;
  HWND owner = WndGetPaletteOwner(window);
  if (!owner) return;
  // The source in use; each case compares it with the window that sent the change or with the
  // source a new count finds.
  HWND c = FrmGetPaletteSource(owner);
  bool notify = false;
  switch (code) {
    case WND_PAL_GAINED:
    case WND_PAL_REPLACED: {
      HPALETTE p;
      HWND s = 0;
      BOOL owned;
      FrmCountPalettes(owner, &p, &s, &owned);
      if (p && owned) DeleteObject(p);
      // The picture that now supplies the palette is reported in any case, another window just
      // when the source has changed.
      if (window == s) notify = true;
      else notify = (window != s || window == owner) && c != s;
      break;
    }
    case WND_PAL_ACTIVATED: {
      HPALETTE p;
      HWND s = 0;
      BOOL owned;
      FrmCountPalettes(owner, &p, &s, &owned);
      if (p && owned) DeleteObject(p);
      if (c != s) {
        notify = true;
        break;
      }
      // Collapse what waits into at most one loss and one replacement.
      MSG m;
      bool lost = false, replaced = false;
      // Other waiting codes are removed as well and not posted again: LOST, LOST, GAINED, REPLACED
      // becomes LOST, REPLACED. The activation itself is not posted in this case, as the source is
      // unchanged.
      while (PeekMessage(&m, owner, WND_PALETTE_NOTIFY, WND_PALETTE_NOTIFY, PM_REMOVE)) {
        if (m.wParam == WND_PAL_LOST) lost = true;
        else if (m.wParam == WND_PAL_REPLACED) replaced = true;
      }
      if (lost) PostMessage(owner, WND_PALETTE_NOTIFY, WND_PAL_LOST, 0);
      if (replaced) PostMessage(owner, WND_PALETTE_NOTIFY, WND_PAL_REPLACED, 0);
      break;
    }
    // The loss of a palette matters when it was the one in use.
    case WND_PAL_LOST: notify = window == c; break;
    default: break;
  }
  if (notify) PostMessage(owner, WND_PALETTE_NOTIFY, code, 0);
}

LRESULT FrmRealizePalette(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!FrmPalettesInUse()) return 0;
  switch (message) {
    case WM_MDIACTIVATE:
      if (wParam && (WndGetItemType(window) == 403 || WndIsFormClass(window))) {
        HPALETTE p;
        HWND s;
        BOOL owned;
        int n = FrmCountPalettes(window, &p, &s, &owned);
        if (p && owned) DeleteObject(p);
        if (n == 1) FrmNotifyPalette(window, WND_PAL_ACTIVATED);
        return 1;
      }
      return 0;
    case WM_PALETTECHANGED: {
      HWND from = static_cast<HWND>(wParam);
      // A window must not answer its own change, or realising again would set off the same message
      // without end.
      if (from == window || !IsWindowVisible(window)) return 0;
      if (WndIsFormChildOrColumn(window) && IsChild(window, from)) return 0;
      // Realised in the background, so the active window keeps its colours; without changed
      // entries there is nothing to repaint.
      if (!Realize(window, WndGetPalette(window), TRUE)) return 0;
      BOOL graphic = FALSE;
      if (WndIsFormClass(window) && WndGetTiledChildType(window, &graphic) == 18) {
        HDC dc = GetDC(window);
        // Maps the pixels already on screen to the new system palette, which is quick but loses
        // accuracy each time. The count remembers this, so that the next activation does a full
        // repaint.
        UpdateColors(dc);
        ReleaseDC(window, dc);
        WndSetPropWord(window, CountWord(window), static_cast<WORD>(WndGetPropWord(window, CountWord(window)) + 1));
      } else {
        FrmRepaintPictures(window, FALSE);
        WndSetPropWord(window, CountWord(window), 0);
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (!wParam) return 0;
      [[fallthrough]];
    case WM_QUERYNEWPALETTE: {
      BOOL made = FALSE;
      if (WndGetPalette(window) && !FrmGetRealizedPalette(window)) {
        // True when a snapshot is to replace the palette, and the pictures then have to be flushed
        // before they paint.
        made = FrmGetPaletteSource(window) != window;
        SetRealized(window, MakeRealized(window));
      }
      UINT changed = Realize(window, FrmGetRealizedPalette(window), FALSE);
      WORD count = WndGetPropWord(window, CountWord(window));
      // A count above 0 forces the repaint even when realising changed no entry, because the
      // screen still shows approximated colours.
      if (!changed && !count) return 0;
      if (IsWindowVisible(window)) FrmRepaintPictures(window, made);
      WndSetPropWord(window, CountWord(window), 0);
      return 1;
    }
    default: break;
  }
  (void)lParam;
  return 0;
}
