/*
 * Writes the on-screen place and size of a window back into its outline item as coordinates in
 * form units. WndStoreWindowGeometry and WndStoreToolWindowPos choose the items that own the
 * values, WndStoreRectIntoItem measures the window, WndStoreRect picks the character size for each
 * side, and WndStoreCoordinate writes one attribute. Tool bars branch off to WndStoreToolBarSize,
 * which stores a single thickness. TRUE also covers cases where nothing needed storing; FALSE
 * means an item or holder was missing or a write failed. The installed hooks are shared by these
 * functions and may be null.
 */
#include "windows/geometry_writeback.h"

#include <climits>

#include "model/attr_cache.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "windows/accessory_frames.h"
#include "windows/containers.h"
#include "windows/design_sync.h"
#include "windows/fonts.h"
#include "windows/frame_windows.h"
#include "windows/geometry.h"
#include "windows/item_attrs.h"
#include "windows/lib_startup.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

// Value-initialised, so each hook starts null; callers test a hook before calling it.
WndGeometryHooks hooks{};
// The old value of a Default attribute: any new value differs from it.
constexpr int kUnknown = INT_MIN;

BOOL Restoring() { return hooks.restoringWindows && hooks.restoringWindows(); }

// The 8 by 16 pair stands in while either global side is not positive, so conversions do not get
// an empty character size.
POINT SystemCharSize() { return wndCharSize.x > 0 && wndCharSize.y > 0 ? wndCharSize : POINT{8, 16}; }

POINT FontCharSize(HWND window) {
  if (!window) return SystemCharSize();
  POINT cs{};
  WndGetFontCharSize(static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)), &cs);
  return cs.x > 0 && cs.y > 0 ? cs : SystemCharSize();
}

// A hidden item's window is the class editor's sample of a class: what the
// developer does there belongs to the class's item; 0 for any other.
HITEM SampleOrSelf(HITEM item) {
  // With no hook to map the sample, 0 comes back and the callers stop with FALSE rather than write
  // to the hidden item.
  if (!ItemIsFlag02(item)) return item;
  return hooks.classItemOfSample ? hooks.classItemOfSample(item) : 0;
}

// The holder of an attribute: the item that keeps it as a field, or the
// attribute's own item below the owner.
HITEM AttrHolder(HITEM owner, WORD type) { return owner ? ItemFindFieldOrDescendant(owner, type) : 0; }

// An inherited size the class marks as not editable stays as it is.
bool LockedByClass(HITEM owner, HITEM holder, WORD type) {
  WORD guard = type == itype::WindowWidth ? itype::WindowWidthEditable
               : type == itype::WindowHeight ? itype::WindowHeightEditable
               : type == itype::FormToolBarSize ? itype::FormToolBarSizeEditable
                                                : 0;
  // Attributes without an editable switch, such as positions, are not locked.
  if (!guard) return false;
  bool inherited = ItemIsClassRef(holder) || ItemPropIsInherited(owner, type);
  // The tool bar size also counts as inherited when the item above the bar is a class reference.
  if (type == itype::FormToolBarSize) {
    HITEM parent = ItemParent(owner);
    inherited = inherited || (parent && ItemIsClassRef(parent));
  }
  // A missing editable attribute leaves the size free; it must be present and not Yes to lock it.
  return inherited && WndHasAttr(owner, guard) && !WndAttrYes(owner, guard);
}

struct Stored {
  HWND window;
  bool changed;
};

}  // namespace

// Positions convert with place and sizes with size, because the two can be measured in different
// fonts. A line's end points are positions too, so both use place and the difference becomes the
// extent: ends at 100 and 250 pixels give left 100 and width 150, and a line drawn backwards gives
// a negative width.
WndItemPixels WndItemRectPixels(HITEM item, POINT place, POINT size) {
  bool line = ItemGetType(item) == itype::Line;
  WORD l = line ? itype::BeginX : itype::WindowLeft, t = line ? itype::BeginY : itype::WindowTop;
  WORD w = line ? itype::EndX : itype::WindowWidth, h = line ? itype::EndY : itype::WindowHeight;
  LONG x = 0, y = 0, cx = 0, cy = 0;
  BOOL xs = WndAttrCoord(item, l, &x), ys = WndAttrCoord(item, t, &y);
  BOOL ws = WndAttrCoord(item, w, &cx), hs = WndAttrCoord(item, h, &cy);
  WndItemPixels p{};
  p.left = WndUnitsToPixels(place.x, place.y, FALSE, x);
  p.top = WndUnitsToPixels(place.x, place.y, TRUE, y);
  POINT s = line ? place : size;
  p.width = WndUnitsToPixels(s.x, s.y, FALSE, cx);
  p.height = WndUnitsToPixels(s.x, s.y, TRUE, cy);
  if (line) p.width -= p.left, p.height -= p.top;
  p.positionDefault = !xs || !ys;
  p.sizeDefault = !ws || !hs;
  return p;
}

void WndSetGeometryHooks(const WndGeometryHooks* h) { hooks = h ? *h : WndGeometryHooks{}; }

BOOL WndStoreCoordinate(WORD outline, HITEM owner, WORD type, int newPixels, int axis, int oldPixels,
                        const POINT* charSize) {
  // Comparing in pixels first leaves an unmoved side's stored units alone, so rounding in the
  // conversion cannot make them drift.
  if (newPixels == oldPixels || !owner) return TRUE;
  POINT cs = charSize && charSize->x > 0 && charSize->y > 0 ? *charSize : SystemCharSize();
  LONG units = WndPixelsToUnits(newPixels, axis == 1, cs.x, cs.y);
  BOOL propagate = FALSE;
  BOOL ok = OutlCall(outline, [](HITEM owner, WORD type, LONG units, BOOL* propagate) -> BOOL {
    HITEM holder = AttrHolder(owner, type);
    if (!holder) return FALSE;
    // A locked size reports success, since leaving it unchanged is the intended result; propagate
    // stays FALSE, so no window is updated.
    if (LockedByClass(owner, holder, type)) return TRUE;
    BYTE list[2] = {0, 0};
    BYTE coord[4];
    tarn::put32(coord, static_cast<DWORD>(units));
    BYTE old[4] = {};
    // A coordinate record alone is not enough: the choice must be 0 as well, otherwise the
    // attribute does not count as holding an explicit value and is written even if the numbers
    // agree.
    BOOL had = ItemFindAttrRecord(owner, type, DK_COORD, old, 4) && WndAttrChoice(owner, type) == 0;
    if (had && tarn::get32(old) == static_cast<DWORD>(units)) return TRUE;
    // The zero choice marks the attribute as explicit and the coordinate supplies its value; both
    // writes must succeed.
    if (!ItemSetAttr(holder, type, DK_LIST, list, 2) || !ItemSetAttr(holder, type, DK_COORD, coord, 4)) return FALSE;
    // A class definition's change reaches the windows derived from it.
    *propagate = ItemIsClassDef(owner) || ItemEnclosingClassDef(owner) != 0;
    ItemPropCacheClear();
    return TRUE;
  }, owner, type, units, &propagate);
  // Applied after the outline call has returned, and skipped while a design object is still being
  // created.
  if (ok && propagate && !(hooks.creatingDesignObject && hooks.creatingDesignObject()))
    WndApplyAttrToWindow(outline, owner, type);
  return ok;
}

BOOL WndStoreRect(WORD outline, HITEM item, HITEM positionItem, HITEM sizeItem, HWND reference, BOOL formChild,
                  const RECT* rect) {
  if (!rect || !item) return FALSE;
  // The font is asked of the client child inside a frame, while the scroll offset and the MDI test
  // below still use the reference itself.
  HWND measured = reference && WndIsFrameType(WndGetItemType(reference)) ? WndGetClientChild(reference) : reference;
  POINT cs = reference ? FontCharSize(measured ? measured : reference) : SystemCharSize();
  RECT r = *rect;
  bool mdiChild = reference && formChild && WndIsMdiClientClass(reference);
  if (formChild && reference && !mdiChild) {
    // Stored positions refer to the unscrolled form: with an offset of 200, a child seen at 10 is
    // stored as 210.
    POINT offset{};
    if (WndGetScrollOffset(reference, 1, &offset)) OffsetRect(&r, offset.x, offset.y);
  }
  WORD type = OutlCall(outline, ItemGetType, item);
  auto oldRect = [&](POINT c) { return OutlCall(outline, WndItemRectPixels, item, c, c); };
  if (type == itype::Line) {
    WndItemPixels o = oldRect(cs);
    BOOL ok = WndStoreCoordinate(outline, positionItem, itype::BeginX, r.left, 0, o.left, &cs);
    ok = WndStoreCoordinate(outline, positionItem, itype::BeginY, r.top, 1, o.top, &cs) && ok;
    // The right and bottom of a line's rectangle are its end point, so the old end is rebuilt as
    // left plus width. Calling before testing ok lets the remaining sides be stored after one
    // fails.
    ok = WndStoreCoordinate(outline, positionItem, itype::EndX, r.right, 0, o.left + o.width, &cs) && ok;
    ok = WndStoreCoordinate(outline, positionItem, itype::EndY, r.bottom, 1, o.top + o.height, &cs) && ok;
    return ok;
  }
  // Children of a form are placed in the form's character size; top-level windows and MDI children
  // use the system's.
  POINT place = formChild && !mdiChild ? cs : SystemCharSize();
  WndItemPixels old = oldRect(place);
  // If either side is Default, both are compared with kUnknown, so a Default position becomes
  // explicit even when the window has not moved.
  BOOL ok = WndStoreCoordinate(outline, positionItem, itype::WindowLeft, r.left, 0, old.positionDefault ? kUnknown : old.left, &place);
  ok = WndStoreCoordinate(outline, positionItem, itype::WindowTop, r.top, 1, old.positionDefault ? kUnknown : old.top, &place) && ok;
  // Read again with the font's character size, because sizes use it even where the position used
  // the system's.
  WndItemPixels oldSize = oldRect(cs);
  // A size without a holder is skipped here; WndStoreCoordinate would report it as a failure.
  auto hasChild = [&](WORD t) { return OutlCall(outline, AttrHolder, sizeItem, t) != 0; };
  if (sizeItem && hasChild(itype::WindowWidth))
    ok = WndStoreCoordinate(outline, sizeItem, itype::WindowWidth, r.right - r.left, 0,
                            oldSize.sizeDefault ? kUnknown : oldSize.width, &cs) && ok;
  if (sizeItem && hasChild(itype::WindowHeight))
    ok = WndStoreCoordinate(outline, sizeItem, itype::WindowHeight, r.bottom - r.top, 1,
                            oldSize.sizeDefault ? kUnknown : oldSize.height, &cs) && ok;
  return ok;
}

BOOL WndStoreRectIntoItem(HWND window, WORD outline, HITEM positionOwner, HITEM sizeOwner, WORD positionType) {
  if (!window || !IsWindow(window)) return FALSE;
  HITEM position = OutlCall(outline, AttrHolder, positionOwner, positionType);
  // May be 0, in which case the position is stored without a size.
  HITEM size = OutlCall(outline, AttrHolder, sizeOwner, positionType);
  if (!position) return FALSE;
  RECT r{};
  WORD type = WndGetItemType(window);
  if (!(GetWindowLong(window, GWL_STYLE) & WS_CHILD)) {
    GetWindowRect(window, &r);
  } else if (type == itype::Line) {
    if (!SendMessage(window, FRM_GETENDS, 0, reinterpret_cast<LPARAM>(&r))) return FALSE;
  } else if (type == itype::Frame || type == itype::Pict) {
    if (!SendMessage(window, FRM_GETOBJRECT, 0, reinterpret_cast<LPARAM>(&r))) WndGetItemRect(window, &r);
  } else {
    WndGetItemRect(window, &r);
  }
  BOOL formChild = WndIsFormChildControl(window);
  // A control is measured against its form, another window of the layer against itself, and a
  // foreign window against the system character size.
  HWND reference = formChild ? GetParent(window) : WndIsOwnWindow(window) ? window : 0;
  HITEM item = ItemOfWindow(window);
  if (!item) item = positionOwner;
  return WndStoreRect(outline, item, position, size, reference, formChild, &r);
}

BOOL WndStoreToolBarSize(HWND bar) {
  if (!bar || !IsWindow(bar)) return FALSE;
  HITEM item = ItemOfWindow(bar);
  WORD outline = OutlOfWindow(bar);
  if (!item) return FALSE;
  item = OutlCall(outline, SampleOrSelf, item);
  if (!item) return FALSE;
  WORD side = WndGetToolBarSide(bar);
  POINT cs = FontCharSize(bar);
  BOOL vertical = side == 64 || side == 128;
  LONG units = 0;
  OutlCall(outline, [](HITEM i, LONG* u) { return WndAttrCoord(i, itype::FormToolBarSize, u); }, item, &units);
  // Without a stored size the old thickness is taken as three menu heights, so a bar still at that
  // thickness keeps its Default.
  int old = units > 0 ? WndUnitsToPixels(cs.x, cs.y, vertical, units) : 3 * GetSystemMetrics(SM_CYMENU);
  // A plain bar's border counts too: the layout adds it to the thickness.
  SIZE border = WndToolBarBorderSize(bar);
  RECT r;
  GetWindowRect(bar, &r);
  // The border comes off before comparing: a window 60 high with a border of 2 gives 58.
  int now = vertical ? (r.bottom - r.top) - border.cy : (r.right - r.left) - border.cx;
  return WndStoreCoordinate(outline, item, itype::FormToolBarSize, now, vertical ? 1 : 0, old, &cs);
}

BOOL WndStoreWindowGeometry(HWND window) {
  if (!window || !IsWindow(window)) return FALSE;
  WORD type = WndGetItemType(window);
  bool control = WndIsFormChildControl(window) || type == itype::FormToolBar;
  // While windows are being restored, top-level and MDI child windows are left alone, so their
  // stored geometry is not overwritten.
  if (Restoring() && (!WndIsChildStyle(window) || WndIsMdiChildItem(window))) return TRUE;
  // The rectangle comes from the surrounding frame, but the item still comes from the window
  // itself.
  HWND taken = window;
  if (!control && WndIsClientChild(window)) {
    if (HWND frame = GetParent(window)) taken = frame;
  }
  // A minimised or maximised rectangle would replace the normal one in the outline.
  if (!control && (IsIconic(taken) || IsZoomed(taken))) return TRUE;
  HITEM item = ItemOfWindow(window);
  WORD outline = OutlOfWindow(window);
  if (!item) return FALSE;
  HITEM own = OutlCall(outline, SampleOrSelf, item);
  if (!own) return FALSE;
  // Included items are left unwritten, and that counts as success.
  if (OutlCall(outline, ItemIsIncluded, own)) return TRUE;
  // Runs before the window is measured below.
  if (hooks.endDeferredUpdate) hooks.endDeferredUpdate();
  if (type == itype::FormToolBar) return WndStoreToolBarSize(window);
  // A class sample's place belongs to its class definition.
  HITEM placeOwner = own;
  if (own != item) {
    if (OutlCall(outline, ItemEnclosingClassDef, own)) placeOwner = own;
  }
  WORD positionType = type == itype::Line ? itype::Coordinates : itype::WindowPosition;
  return WndStoreRectIntoItem(taken, outline, placeOwner, own, positionType);
}

BOOL WndStoreToolWindowPos(HWND tool, WORD positionType) {
  if (Restoring()) return TRUE;
  WORD outline = OutlApplicationIndex();
  HITEM options = OutlCall(outline, [](WORD) -> HITEM {
    BYTE* hdr = OutlCurrentHeader();
    HITEM app = hdr ? tarn::get32(hdr + ohdr::ApplicationItem) : 0;
    return app ? ItemFindChildOfType(app, itype::DesignOptions, TRUE) : 0;
  }, outline);
  // Without an application item or its design options there is nowhere to keep the position.
  if (!options) return FALSE;
  return WndStoreRectIntoItem(tool, outline, options, options, positionType);
}
