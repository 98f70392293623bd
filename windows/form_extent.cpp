/*
 * Works out how far a form can scroll, taking each side from its attribute or, if that is not set,
 * from the children and drawn objects. WndSetFormExtent stores the result with flags for the
 * computed sides. In run mode the getters read these stored values, and WndUpdateFormExtent renews
 * the computed sides; in design mode the getters compute afresh.
 */
#include "windows/form_extent.h"

#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "windows/drawn_objects.h"
#include "windows/fonts.h"
#include "windows/geometry.h"
#include "windows/item_attrs.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

constexpr WORD kPropExtent = 22;
// The low byte is set for a computed width, the high byte for a computed height; 0x0101 means
// both.
constexpr WORD kPropComputed = 34;
// Keeps a side within the 16-bit half it gets in the packed extent.
constexpr LONG kMaxSide = 32000;

bool IsForm(HWND form) { return form && IsWindow(form) && WndHasPropBlock(form); }

POINT FormCharSize(HWND form) {
  POINT cs{};
  WndGetFontCharSize(static_cast<HFONT>(SendMessage(form, WM_GETFONT, 0, 0)), &cs);
  if (cs.x <= 0 || cs.y <= 0) cs = wndCharSize.x > 0 ? wndCharSize : POINT{8, 16};
  return cs;
}

// Returns 0 for a missing, zero or negative attribute, which callers take as a side to compute.
LONG Side(HWND form, WORD attr) {
  HITEM item = ItemOfWindow(form);
  if (!item) return 0;
  LONG v = 0;
  OutlCall(OutlOfWindow(form), [](HITEM i, WORD a, LONG* v) { return WndAttrCoord(i, a, v); }, item, attr, &v);
  return v > 0 ? v : 0;
}

}  // namespace

POINT WndChildrenBoundingBox(HWND form) {
  POINT box{0, 0};
  if (!IsForm(form)) return box;
  BOOL design = !WndIsRunMode(form);
  bool first = true;
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // Tests the style bit and not IsWindowVisible, which would also fail for children of a form
    // that is itself hidden.
    if (!(GetWindowLong(c, GWL_STYLE) & WS_VISIBLE)) continue;
    if (design && !WndIsOwnWindow(c)) continue;
    RECT r;
    GetWindowRect(c, &r);
    POINT br{r.right, r.bottom};
    ScreenToClient(form, &br);
    // The first child replaces the initial 0 even with a negative corner, which a plain maximum
    // would lose.
    if (first || br.x > box.x) box.x = br.x;
    if (first || br.y > box.y) box.y = br.y;
    first = false;
  }
  if (first) return POINT{0, 0};
  POINT offset{};
  // Client coordinates move with scrolling: a corner at 300 with an offset of 50 lies at 350 in
  // the unscrolled form.
  if (WndGetScrollOffset(form, 1, &offset)) box.x += offset.x, box.y += offset.y;
  return box;
}

POINT WndChildrenExtent(HWND form, const POINT* edges) {
  POINT px = edges ? *edges : WndChildrenBoundingBox(form);
  int right = 0, bottom = 0;
  FrmGetDrawnExtent(form, &right, &bottom);
  if (right > px.x) px.x = right;
  if (bottom > px.y) px.y = bottom;
  // Room for two scroll bars is added to a side with content; an empty side stays 0.
  if (px.x > 0) px.x += 2 * GetSystemMetrics(SM_CXVSCROLL);
  if (px.y > 0) px.y += 2 * GetSystemMetrics(SM_CYHSCROLL);
  POINT cs = FormCharSize(form);
  return POINT{static_cast<int>(WndPixelsToUnits(px.x > 0 ? px.x : 0, FALSE, cs.x, cs.y)),
               static_cast<int>(WndPixelsToUnits(px.y > 0 ? px.y : 0, TRUE, cs.x, cs.y))};
}

DWORD WndComputeFormExtent(HWND form, const POINT* edges, BOOL* widthComputed, BOOL* heightComputed) {
  LONG width = Side(form, itype::FormWidth), height = Side(form, itype::FormHeight);
  BOOL w = FALSE, h = FALSE;
  // Children are measured only if a side is unset, and a side that is set keeps its value.
  if (!width || !height) {
    POINT computed = WndChildrenExtent(form, edges);
    if (!width) width = computed.x, w = TRUE;
    if (!height) height = computed.y, h = TRUE;
  }
  if (widthComputed) *widthComputed = w;
  if (heightComputed) *heightComputed = h;
  if (width > kMaxSide) width = kMaxSide;
  if (height > kMaxSide) height = kMaxSide;
  return MAKELONG(width, height);
}

void WndSetFormExtent(HWND form, const POINT* edges) {
  if (!IsForm(form)) return;
  BOOL w = FALSE, h = FALSE;
  DWORD extent = WndComputeFormExtent(form, edges, &w, &h);
  WndSetPropLongAt(form, kPropExtent, extent);
  WndSetPropWordAt(form, kPropComputed, static_cast<WORD>((h ? 0x0100 : 0) | (w ? 0x0001 : 0)));
}

DWORD WndGetFormExtent(HWND form) {
  if (!IsForm(form)) return 0;
  if (WndIsRunMode(form)) return WndGetPropLongAt(form, kPropExtent);
  return WndComputeFormExtent(form, nullptr, nullptr, nullptr);
}

DWORD WndGetFormScrollRange(HWND form) {
  if (!IsForm(form)) return 0;
  DWORD extent;
  BOOL w, h;
  if (WndIsRunMode(form)) {
    extent = WndGetPropLongAt(form, kPropExtent);
    WORD computed = WndGetPropWordAt(form, kPropComputed);
    w = (computed & 0x00FF) != 0;
    h = (computed & 0xFF00) != 0;
  } else {
    extent = WndComputeFormExtent(form, nullptr, &w, &h);
  }
  LONG width = LOWORD(extent), height = HIWORD(extent);
  POINT cs = FormCharSize(form);
  // Takes back the room WndChildrenExtent added. A side set by attribute never had it, nor did an
  // empty one.
  if (w && width) width -= WndPixelsToUnits(2 * GetSystemMetrics(SM_CXVSCROLL), FALSE, cs.x, cs.y);
  if (h && height) height -= WndPixelsToUnits(2 * GetSystemMetrics(SM_CYHSCROLL), TRUE, cs.x, cs.y);
  return MAKELONG(width > 0 ? width : 0, height > 0 ? height : 0);
}

void WndUpdateFormExtent(HWND form) {
  if (!IsForm(form)) return;
  WORD computed = WndGetPropWordAt(form, kPropComputed);
  if (!computed) return;
  DWORD stored = WndGetPropLongAt(form, kPropExtent);
  POINT now = WndChildrenExtent(form, nullptr);
  // A computed side follows the children; the other keeps its stored value.
  LONG width = (computed & 0x00FF) ? now.x : LOWORD(stored);
  LONG height = (computed & 0xFF00) ? now.y : HIWORD(stored);
  if (width > kMaxSide) width = kMaxSide;
  if (height > kMaxSide) height = kMaxSide;
  DWORD extent = MAKELONG(width, height);
  if (extent == stored) return;
  WndSetPropLongAt(form, kPropExtent, extent);
  // A minimised form has its new extent stored but gets no WM_SIZE.
  if (IsIconic(form)) return;
  RECT client;
  GetClientRect(form, &client);
  // The client size is unchanged; the message makes the form handle its size again with the new
  // extent in place.
  SendMessage(form, WM_SIZE, IsZoomed(form) ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}
