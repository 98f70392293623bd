/*
 * Stores colour pairs once and lets windows and types refer to them by a small number, the cache
 * position plus one, with 0 for the default pair. To paint, FrmGetWindowColors reads the window's
 * number, and Resolve fills whatever is still default from the type's pair and then from the
 * parent form, which can recurse upwards. The brushes handed out belong to the cache or are stock
 * objects, so callers must not delete them.
 */
#include "windows/colours.h"

#include <vector>

#include "windows/prop_block.h"
#include "windows/window_identity.h"
#include "windows/host_callbacks.h"

namespace {
struct ColorEntry {
  DWORD text;
  DWORD background;
  HBRUSH brush;  // 1: default background, no brush of its own
};
// Windows and type slots keep positions in this list, so entries are only appended, and none is
// moved or removed until the whole cache is dropped.
std::vector<ColorEntry> cache;
struct TypeSlot {
  WORD colour;
  WORD font;
};
TypeSlot typeSlots[29];

// Distinct from 0, which FrmGetBackgroundBrush returns when the cache is full.
constexpr HBRUSH kNoBrush = 1;

bool IsDefault(DWORD c) { return c == WND_COLOR_DEFAULT; }

HBRUSH MakeBrush(DWORD background) {
  if (IsDefault(background)) return kNoBrush;
  // System colour values are resolved at this moment, so after a system colour change the brush is
  // out of date until FrmRenewSystemColourBrushes remakes it.
  return CreateSolidBrush(FrmResolveColor(background, COLOR_WINDOW, 0));
}

// Types 6 and 20 use the system button colours as long as bit 0x400 is clear in their answer to
// message 1606.
bool IsButtonLike(HWND window, WORD type) {
  if (type != 6 && type != 20) return false;
  return !(SendMessage(window, 1606, 0, 0) & 0x400);
}
}  // namespace

BOOL FrmColoursStart() {
  cache.clear();
  cache.reserve(5);
  for (auto& s : typeSlots) s = TypeSlot{0, 0};
  return TRUE;
}

void FrmColoursEnd() {
  for (ColorEntry& e : cache)
    if (e.brush && e.brush != kNoBrush) DeleteObject(e.brush);
  // Swapping with an empty vector gives up the storage too, which clear alone would keep.
  std::vector<ColorEntry>().swap(cache);
  for (auto& s : typeSlots) s = TypeSlot{0, 0};
}

int FrmColorCacheCount() { return static_cast<int>(cache.size()); }

COLORREF FrmResolveColor(DWORD value, int defaultIndex, COLORREF fallback) {
  switch (value) {
    case WND_COLOR_SYS_WINDOW: return GetSysColor(COLOR_WINDOW);
    case WND_COLOR_SYS_WINDOWTEXT: return GetSysColor(COLOR_WINDOWTEXT);
    case WND_COLOR_SYS_FRAME: return GetSysColor(COLOR_WINDOWFRAME);
    case WND_COLOR_DEFAULT: return GetSysColor(defaultIndex);
    // Resolve passes the finished background as the fallback for text, so text with this value
    // takes on the background's colour.
    case WND_COLOR_BACKGROUND: return fallback;
    default: return value;
  }
}

// A background-only search takes the first entry with that background, whatever its text, and so
// shares its brush; a pair search needs both to match. With red on white cached, blue on white
// becomes a second entry with a white brush of its own.
int FrmColorCacheLookup(DWORD text, DWORD background, BOOL backgroundOnly) {
  for (size_t i = 0; i < cache.size(); ++i)
    if (cache[i].background == background && (backgroundOnly || cache[i].text == text)) return static_cast<int>(i);
  // A full cache refuses new pairs: the entries in use keep their colours
  // and brushes.
  if (cache.size() >= WND_COLOR_CACHE_MAX) return -1;
  cache.push_back(ColorEntry{text, background, MakeBrush(background)});
  return static_cast<int>(cache.size() - 1);
}

HBRUSH FrmGetBackgroundBrush(DWORD background) {
  if (IsDefault(background)) return kNoBrush;
  int i = FrmColorCacheLookup(0, background, TRUE);
  return i < 0 ? 0 : cache[i].brush;
}

WORD FrmColorIndex(DWORD text, DWORD background) {
  if (IsDefault(text) && IsDefault(background)) return 0;
  // A full cache answers 0, the same as for the default pair.
  int i = FrmColorCacheLookup(text, background, FALSE);
  return i < 0 ? 0 : static_cast<WORD>(i + 1);
}

HBRUSH FrmColorEntry(WORD indexPlusOne, DWORD* text, DWORD* background) {
  if (!indexPlusOne || indexPlusOne > cache.size()) {
    *text = *background = WND_COLOR_DEFAULT;
    return kNoBrush;
  }
  const ColorEntry& e = cache[indexPlusOne - 1];
  *text = e.text;
  *background = e.background;
  return e.brush;
}

HBRUSH WndGetItemColors(HWND window, DWORD* text, DWORD* background) {
  return FrmColorEntry(WndGetPropWord(window, WND_FIX_OBJECT_FLAGS) & WND_OF_COLOR_MASK, text, background);
}

int WndTypeSlot(WORD type) {
  if (type <= 26) return type;
  if (type == 66) return 27;
  if (type == 270) return 28;
  return -1;
}

WORD WndGetTypeFontSlot(WORD type) {
  int s = WndTypeSlot(type);
  return s < 0 ? 0 : typeSlots[s].font;
}

void WndSetTypeFontSlot(WORD type, WORD indexPlusOne) {
  int s = WndTypeSlot(type);
  if (s >= 0) typeSlots[s].font = indexPlusOne;
}

namespace {
bool TopLevelKind(WORD t) { return t == 1 || t == 2 || t == 19 || t == 66 || t == 403 || t == 270; }

// The resolution of a window's own pair through its type defaults and
// its parent form.
HBRUSH Resolve(HWND window, HWND source, WORD type, bool formChild, DWORD T, DWORD B, HBRUSH R, COLORREF* text,
               COLORREF* background) {
  // Text and background are settled separately, first from the window, then from the type, then
  // from the parent form. In an etched form the listed types take white instead of the parent's
  // background. For example, type 4 with red text, a default background and no type colours ends
  // as red on white in an etched form and as red on the parent's background in another.
  if (IsDefault(T) || IsDefault(B)) {
    DWORD Tt, Bt;
    HBRUSH Rt = FrmGetTypeColors(source, type, &Tt, &Bt);
    DWORD Tp = WND_COLOR_DEFAULT, Bp = WND_COLOR_DEFAULT;
    HBRUSH Rp = 0;
    COLORREF tp = 0, bp = 0;
    if ((IsDefault(Tt) || IsDefault(Bt)) && formChild) {
      // The parent's colours come back already resolved and stand as plain values. Without a
      // parent form both stay default and turn into the system window colours in the final step.
      Rp = FrmGetWindowColors(source, &tp, &bp);
      Tp = tp;
      Bp = bp;
    }
    if (IsDefault(T)) T = IsDefault(Tt) ? Tp : Tt;
    // The brush has to change together with the background it paints, so each branch sets both.
    if (IsDefault(B)) {
      if (!IsDefault(Bt)) {
        B = Bt;
        R = Rt;
      } else if (formChild && WndFormHasFlag(source, WND_FF_ETCHED) &&
                 (type == 2 || type == 3 || type == 4 || type == 5 || type == 14 || type == 15 || type == 16 ||
                  type == 18 || type == 21)) {
        B = RGB(255, 255, 255);
        R = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      } else {
        B = Bp;
        R = Rp;
      }
    }
  }
  if (type == 2 || type == 3) {
    // An answer of 2 or 3 replaces even a background set on the window itself. Type 2 asks the
    // source window, type 3 asks its own.
    LRESULT view = SendMessage(type == 2 ? source : window, 1118, 0, 0);
    if (view == 2 || view == 3) {
      B = RGB(192, 192, 192);
      R = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    }
  }
  if ((type == 1 || type == 66 || type == 270) && B == WND_COLOR_SYS_WINDOW && WndFormHasFlag(source, WND_FF_ETCHED)) {
    B = RGB(192, 192, 192);
    R = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  }
  *background = FrmResolveColor(B, COLOR_WINDOW, 0);
  *text = FrmResolveColor(T, COLOR_WINDOWTEXT, *background);
  // The marker 1 is not a real handle, so it leaves as 0, which FrmSetDrawnColors tests for.
  return R == kNoBrush ? 0 : R;
}
}  // namespace

HBRUSH FrmGetTypeColors(HWND window, WORD type, DWORD* text, DWORD* background) {
  WORD outline = WndHostOutlineOfWindow(window);
  if (WndHostTypeColours(outline, type, text, background)) {
    // These types have no form to inherit from, so a default left by the host becomes a system
    // window colour.
    if (TopLevelKind(type)) {
      if (IsDefault(*text)) *text = WND_COLOR_SYS_WINDOWTEXT;
      if (IsDefault(*background)) *background = WND_COLOR_SYS_WINDOW;
    }
    return FrmGetBackgroundBrush(*background);
  }
  int s = WndTypeSlot(type);
  return FrmColorEntry(s < 0 ? 0 : typeSlots[s].colour, text, background);
}

HBRUSH FrmGetWindowColors(HWND window, COLORREF* text, COLORREF* background) {
  if (WndIsScrollBarClass(window)) {
    *text = *background = GetSysColor(COLOR_SCROLLBAR);
    return 0;
  }
  WORD type = WndGetItemType(window);
  if (IsButtonLike(window, type)) {
    COLORREF pt, pb;
    // The brush is the parent's, while the reported colours are the system's button face and
    // button text.
    HBRUSH brush = FrmGetWindowColors(GetParent(window), &pt, &pb);
    *background = GetSysColor(COLOR_BTNFACE);
    *text = GetSysColor(COLOR_BTNTEXT);
    return brush;
  }
  if (!WndIsOwnWindow(window)) {
    if (WndIsChildStyle(window) && GetParent(window)) return FrmGetWindowColors(GetParent(window), text, background);
    *background = GetSysColor(COLOR_WINDOW);
    *text = GetSysColor(COLOR_WINDOWTEXT);
    return 0;
  }
  DWORD T, B;
  HBRUSH R = WndGetItemColors(window, &T, &B);
  bool formChild = WndIsFormChildControl(window);
  HWND source = formChild ? GetParent(window) : window;
  return Resolve(window, source, type, formChild, T, B, R, text, background);
}

BOOL FrmSetObjectColors(HWND window, DWORD text, DWORD background, BOOL repaint) {
  if (WndIsScrollBarClass(window)) return FALSE;
  WORD type = WndGetItemType(window);
  // Without this bit FrmGetWindowColors would go on reporting the button colours and pass over the
  // pair stored below.
  if (IsButtonLike(window, type) && (!IsDefault(text) || !IsDefault(background)))
    SendMessage(window, 1605, 0, SendMessage(window, 1606, 0, 0) | 0x400);
  if (type == 19 || type == 403 || !WndIsOwnWindow(window)) return FALSE;
  WORD index = 0;
  if (!IsDefault(text) || !IsDefault(background)) {
    int i = FrmColorCacheLookup(text, background, FALSE);
    if (i < 0) return FALSE;
    index = static_cast<WORD>(i + 1);
  }
  WORD flags = WndGetPropWord(window, WND_FIX_OBJECT_FLAGS);
  // The index shares its word with other flags, which must survive the change.
  WndSetPropWord(window, WND_FIX_OBJECT_FLAGS, static_cast<WORD>((flags & ~WND_OF_COLOR_MASK) | index));
  if (repaint) InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

namespace {
void VisitChildren(HWND parent, WORD type, BOOL isControl, void (*visit)(HWND, void*), void* data);

void VisitWindow(HWND w, WORD type, BOOL isControl, void (*visit)(HWND, void*), void* data) {
  if (!WndIsOwnWindow(w)) return;
  if (WndGetItemType(w) == type) visit(w, data);
  WORD t = WndGetItemType(w);
  if (WndIsFormClass(w)) {
    // A form is entered only when controls are sought; types 19 and 403 are entered either way.
    if (isControl) VisitChildren(w, type, isControl, visit, data);
  } else if (t == 19 || t == 403) {
    VisitChildren(w, type, isControl, visit, data);
    // VisitWindow turns back at a window that is not an item, so a client child of that kind has
    // to be entered from here for the windows inside it to be reached.
    if (HWND client = GetDlgItem(w, WND_CLIENT_CHILD_ID)) {
      if (!WndIsOwnWindow(client)) VisitChildren(client, type, isControl, visit, data);
    }
  }
}

void VisitChildren(HWND parent, WORD type, BOOL isControl, void (*visit)(HWND, void*), void* data) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) VisitWindow(c, type, isControl, visit, data);
}
}  // namespace

void WndForEachItemOfType(WORD type, BOOL isControl, void (*visit)(HWND, void*), void* data) {
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) VisitWindow(w, type, isControl, visit, data);
}

BOOL FrmSetTypeColors(WORD type, BOOL isControl, DWORD text, DWORD background, BOOL repaint) {
  // Types that are not controls get system colours in place of defaults, so their slot always
  // names a real pair.
  if (!isControl) {
    if (IsDefault(text)) text = WND_COLOR_SYS_WINDOWTEXT;
    if (IsDefault(background)) background = WND_COLOR_SYS_WINDOW;
  }
  int s = WndTypeSlot(type);
  if (s < 0) return TRUE;
  WORD index = 0;
  if (!IsDefault(text) || !IsDefault(background)) {
    int i = FrmColorCacheLookup(text, background, FALSE);
    // Leaving before the slot is written keeps the earlier type colours when the cache is full.
    if (i < 0) return FALSE;
    index = static_cast<WORD>(i + 1);
  }
  typeSlots[s].colour = index;
  if (repaint) WndForEachItemOfType(type, isControl, [](HWND w, void*) { InvalidateRect(w, nullptr, TRUE); }, nullptr);
  return TRUE;
}

HBRUSH FrmSetDrawnColors(HWND form, WORD type, HDC dc, WORD indexPlusOne) {
  DWORD T, B;
  HBRUSH R = FrmColorEntry(indexPlusOne, &T, &B);
  COLORREF text, background;
  // A drawn object is resolved without a window of its own: the form stands in as window and
  // source, and defaults are inherited from it as for a child control.
  HBRUSH brush = Resolve(form, form, type, true, T, B, R, &text, &background);
  SetBkMode(dc, TRANSPARENT);
  // Without a brush the context keeps the colours it had; only the background mode has changed.
  if (brush) {
    SetBkColor(dc, background);
    SetTextColor(dc, text);
  }
  return brush;
}

// Only the brush is remade. Positions and colour values stay, so the numbers stored in windows and
// type slots remain valid, but brush handles fetched earlier for these entries no longer are.
void FrmRenewSystemColourBrushes() {
  for (ColorEntry& e : cache) {
    if (e.background == WND_COLOR_SYS_WINDOW || e.background == WND_COLOR_SYS_WINDOWTEXT ||
        e.background == WND_COLOR_SYS_FRAME) {
      if (e.brush && e.brush != kNoBrush) DeleteObject(e.brush);
      e.brush = MakeBrush(e.background);
    }
  }
}
