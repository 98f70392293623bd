/*
 * Turns font descriptions into GDI fonts shared through one cache, and finds the description again
 * from a window's font handle. FrmSetObjectFont is the main path: it completes a description from
 * the type default and then the parent form, gets a font from the cache and sends it with
 * WM_SETFONT. Fonts for controls on a form are cached under that form, so they can be replaced or
 * deleted together; other fonts have owner 0. Type defaults live in the same cache as entries
 * without a font.
 */
#include "windows/fonts.h"

#include <vector>

#include "platform/kernel/strings.h"
#include "windows/colours.h"
#include "windows/drawn_objects.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"
#include "windows/rescale.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {
struct FontEntry {
  HFONT font;  // 0 end, 1 free, 2 a description without a font
  // Kept with its default parts open, so that it can be completed anew when a type default or the
  // form's font changes.
  WndFontSpec asked;
  WndFontSpec completed;
  HWND owner;
  // Set only while FrmRefreshFormFonts runs; it hides the entry from Lookup but not from
  // FrmFindCachedFont.
  bool marked;
};
// Type slots hold an index into this plus one, so entries are freed in place and not erased, which
// would shift the others.
std::vector<FontEntry> cache;
constexpr HFONT kFree = 1;
constexpr HFONT kRecordOnly = 2;

bool Real(HFONT f) { return f > kRecordOnly; }

bool SameFace(const char* a, const char* b) { return !lstrcmpi(a, b); }

// Returns the index of a matching entry or of a new one, and -1 when the font cannot be created.
// Matching uses the completed description, with case ignored in the face.
int Lookup(HWND owner, bool recordOnly, const WndFontSpec& asked, const WndFontSpec& completed) {
  int freeSlot = -1;
  for (size_t i = 0; i < cache.size(); ++i) {
    const FontEntry& e = cache[i];
    if (e.font == kFree) {
      // The search goes on past a free slot, as a match may still follow.
      if (freeSlot < 0) freeSlot = static_cast<int>(i);
      continue;
    }
    if (e.marked || e.owner != owner || (e.font == kRecordOnly) != recordOnly) continue;
    if (SameFace(e.completed.face, completed.face) && e.completed.size == completed.size &&
        e.completed.enh == completed.enh)
      return static_cast<int>(i);
  }
  HFONT font = kRecordOnly;
  if (!recordOnly) {
    font = WndCreateFont(0, completed.face, completed.size, completed.enh);
    if (!font) return -1;
  }
  FontEntry e{font, asked, completed, owner, false};
  if (freeSlot >= 0) {
    cache[freeSlot] = e;
    return freeSlot;
  }
  cache.push_back(e);
  return static_cast<int>(cache.size() - 1);
}

bool AllDefault(const WndFontSpec& s) { return !s.face[0] && !s.size && s.enh == FONT_EnhDefault; }
}  // namespace

BOOL FrmFontsStart() {
  cache.clear();
  return TRUE;
}

void FrmFontsEnd() {
  for (FontEntry& e : cache)
    if (Real(e.font)) DeleteObject(e.font);
  // Swapping with an empty vector releases the storage too, which clear() need not do.
  std::vector<FontEntry>().swap(cache);
}

int FrmFontCacheCount() {
  int n = 0;
  for (const FontEntry& e : cache) n += Real(e.font);
  return n;
}

int WndPointsToPixelsDc(HDC dc, int points) {
  int d = dc ? GetDeviceCaps(dc, LOGPIXELSY) : wndSys.logPixelsY;
  if (d <= 0) d = 96;
  // Scaled by 1000 to round in integers: 10 points at 96 dpi give 1333 * 10 + 500 = 13830, so 13
  // pixels.
  return ((d * 1000 / 72) * points + 500) / 1000;
}

int WndPixelsToPoints(HDC dc, int pixels) {
  int d = dc ? GetDeviceCaps(dc, LOGPIXELSY) : wndSys.logPixelsY;
  if (d <= 0) d = 96;
  // The inverse, scaled by 10000: 13 pixels at 96 dpi give 1354 * 72 + 5000 = 102488, so 10
  // points.
  return ((pixels * 10000 / d) * 72 + 5000) / 10000;
}

HFONT WndCreateFont(HDC dc, LPCSTR face, int points, WORD enhancement) {
  LOGFONT lf{};
  bool systemFace = !face || !*face;
  lstrcpyn(lf.lfFaceName, systemFace ? wndSys.face : face, LF_FACESIZE);
  // The default bit overrides the others: 9, default with bold, gives a plain font.
  if (enhancement & FONT_EnhDefault) enhancement = 0;
  // A negative height asks GDI for character height without internal leading; 0 lets it choose its
  // default height.
  if (points == 0 && systemFace) lf.lfHeight = dc ? 0 : wndSys.fontPixelHeight;
  else lf.lfHeight = -WndPointsToPixelsDc(dc, points);
  lf.lfCharSet = WndGetFontCharSet(lf.lfFaceName);
  lf.lfWeight = (enhancement & FONT_EnhBold) ? 700 : 0;
  lf.lfItalic = (enhancement & FONT_EnhItalic) != 0;
  lf.lfUnderline = (enhancement & FONT_EnhUnderline) != 0;
  lf.lfStrikeOut = (enhancement & FONT_EnhStrikeOut) != 0;
  return CreateFontIndirect(&lf);
}

void WndGetFontCharSize(HFONT font, POINT* size) {
  if (!font) {
    *size = wndSys.charSize;
    return;
  }
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!ic) {
    *size = wndSys.charSize;
    return;
  }
  // The old font is selected back before the context is deleted, so that the caller's font is not
  // left selected in it.
  HGDIOBJ old = SelectObject(ic, font);
  WndGetDcCharSize(size, ic);
  SelectObject(ic, old);
  DeleteDC(ic);
}

void FrmGetTypeFont(WORD outline, WORD type, WndFontSpec* desc) {
  WndFontSpec s{};
  s.enh = FONT_EnhDefault;
  // The host's answer for the outline wins; without one, the type's record in the cache is used,
  // and failing that a description that is all default.
  if (outline && WndHostTypeFont(outline, type, s.face, &s.size, &s.enh)) {
    *desc = s;
    return;
  }
  WORD slot = WndGetTypeFontSlot(type);
  if (slot && slot <= cache.size() && cache[slot - 1].font != kFree) s = cache[slot - 1].asked;
  *desc = s;
}

BOOL FrmSetTypeFont(WORD type, BOOL, const WndFontSpec& desc, BOOL repaint) {
  // A type without a slot is accepted and ignored.
  if (WndTypeSlot(type) < 0) return TRUE;
  WORD slot = 0;
  if (!AllDefault(desc)) {
    // The record has owner 0 and no GDI font, so types given the same description share it. An
    // all-default description skips this and stores slot 0, meaning none.
    int i = Lookup(0, true, desc, desc);
    if (i < 0) return FALSE;
    slot = static_cast<WORD>(i + 1);
  }
  // Must precede the walk below, in which each window's description is completed from the type
  // default just stored.
  WndSetTypeFontSlot(type, slot);
  struct Ctx {
    BOOL repaint;
  } ctx{repaint};
  WndForEachItemOfType(type, TRUE,
                       [](HWND w, void* data) {
                         WndFontSpec own;
                         FrmGetWindowFontSpec(w, &own);
                         FrmSetObjectFont(w, own.face, own.size, own.enh, static_cast<Ctx*>(data)->repaint, FALSE);
                       },
                       &ctx);
  return TRUE;
}

// Fills each default part on its own, from the type first and then from the parent. If the type
// gives only "Terminal" and the parent is "Symbol", 12, bold, an all-default description becomes
// "Terminal", 12, bold. Type 0 leaves the description untouched.
void FrmCompleteFontSpec(WORD outline, WORD type, const WndFontSpec* parent, WndFontSpec* desc) {
  if (!type || (desc->face[0] && desc->size && !(desc->enh & 1))) return;
  WndFontSpec def;
  FrmGetTypeFont(outline, type, &def);
  if (!desc->face[0]) lstrcpy(desc->face, def.face);
  if (!desc->size) desc->size = def.size;
  if (desc->enh & 1) desc->enh = def.enh;
  if (parent) {
    if (!desc->face[0]) lstrcpy(desc->face, parent->face);
    if (!desc->size) desc->size = parent->size;
    if (desc->enh & 1) desc->enh = parent->enh;
  }
}

HFONT FrmGetFont(HWND source, WORD type, BOOL isChild, const WndFontSpec& desc, const WndFontSpec* parent) {
  WndFontSpec completed = desc;
  FrmCompleteFontSpec(WndHostOutlineOfWindow(source), type, isChild ? parent : nullptr, &completed);
  // Nothing was specified at any level, so 0 stands for the system font and no entry is made.
  if (!completed.face[0] && !completed.size && (completed.enh & 1)) return 0;
  int i = Lookup(isChild ? source : 0, false, desc, completed);
  return i < 0 ? 0 : cache[i].font;
}

BOOL FrmFindCachedFont(HFONT font, WndFontSpec* asked, WndFontSpec* completed) {
  // Without this test the marker values 1 and 2 would match free and record-only entries.
  if (!Real(font)) return FALSE;
  for (const FontEntry& e : cache)
    if (e.font == font) {
      if (asked) *asked = e.asked;
      if (completed) *completed = e.completed;
      return TRUE;
    }
  return FALSE;
}

void FrmGetWindowFontSpec(HWND window, WndFontSpec* desc) {
  WndFontSpec s{};
  s.enh = FONT_EnhDefault;
  HFONT font = static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
  FrmFindCachedFont(font, &s, nullptr);
  // No parent is passed, so parts that would come from the form stay default and FrmSetObjectFont
  // can fill them from the form's current font.
  FrmCompleteFontSpec(WndHostOutlineOfWindow(window), WndGetItemType(window), nullptr, &s);
  *desc = s;
}

namespace {
// The effective (completed) description of a form, for its controls.
void FormSpec(HWND form, WndFontSpec* desc) {
  desc->face[0] = 0;
  desc->size = 0;
  desc->enh = FONT_EnhDefault;
  HFONT font = static_cast<HFONT>(SendMessage(form, WM_GETFONT, 0, 0));
  // A form font that the cache does not hold has no description, so the form's type default is
  // used.
  if (!FrmFindCachedFont(font, nullptr, desc)) FrmGetWindowFontSpec(form, desc);
}
}  // namespace

BOOL FrmSetObjectFont(HWND window, LPCSTR face, WORD size, WORD enhancement, BOOL repaint, BOOL rescale) {
  if (WndIsScrollBarClass(window)) return FALSE;
  WndFontSpec desc{};
  lstrcpyn(desc.face, face ? face : "", sizeof desc.face);
  desc.size = size;
  desc.enh = enhancement;
  bool child = WndIsFormChildControl(window);
  WndFontSpec parent;
  HWND source = child ? GetParent(window) : window;
  if (child) FormSpec(source, &parent);
  HFONT font = FrmGetFont(source, WndGetItemType(window), child, desc, child ? &parent : nullptr);
  POINT before;
  // Measured before WM_SETFONT, while the window still reports its old font.
  if (rescale) WndGetFontCharSize(static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)), &before);
  // Sent without redraw; the repaint comes last, after any rescaling.
  SendMessage(window, WM_SETFONT, font, FALSE);
  if (rescale) {
    // Form units follow the font: the window keeps its proportions.
    POINT after;
    WndGetFontCharSize(font, &after);
    if (before.x != after.x || before.y != after.y) WndRescaleItem(window, &before, &after);
  }
  if (WndIsFormClass(window)) WndSetPropWord(window, WND_FIX_FORM_FONT, font);
  if (repaint) InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

// Leaves type records alone, as they hold no font.
void FrmReleaseFormFonts(HWND form) {
  for (FontEntry& e : cache)
    if (e.owner == form && Real(e.font)) {
      DeleteObject(e.font);
      e.font = kFree;
      e.marked = false;
    }
}

// Gives the controls new font objects in three steps: mark the form's entries, set each control's
// font again, delete what was marked. FormSpec asks the form with WM_GETFONT, so the form must
// already report its new font when this is called.
void FrmRefreshFormFonts(HWND form, HFONT font, BOOL repaint) {
  WndSetPropWord(form, WND_FIX_FORM_FONT, font);
  for (FontEntry& e : cache)
    if (e.owner == form && Real(e.font)) e.marked = true;
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (WndIsHandleClass(c) || WndIsMdiClientClass(c) || WndIsComboListBox(c) || WndIsScrollBarClass(c) ||
        c == WndGetInPlaceEdit())
      continue;
    WndFontSpec own;
    // The old font is still cached though marked, so the control's asked description can be
    // recovered from it.
    FrmGetWindowFontSpec(c, &own);
    FrmSetObjectFont(c, own.face, own.size, own.enh, repaint, FALSE);
  }
  FrmRefreshDrawnFonts(form, repaint);
  // Deleting waits until controls and drawn objects have been given their new fonts.
  for (FontEntry& e : cache)
    if (e.marked) {
      DeleteObject(e.font);
      e.font = kFree;
      e.marked = false;
    }
}
