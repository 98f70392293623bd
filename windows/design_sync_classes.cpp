// A change made in a class definition reaching the design windows derived
// from it: the model hands the value on to the instances, then each
// derived design window shows its own resolved value again.
#include <vector>

#include "compiler/compiler.h"
#include "model/class_inherit.h"
#include "model/class_mirror.h"
#include "model/class_model.h"
#include "model/class_names.h"
#include "model/class_props.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "model/data_records.h"
#include "windows/design_sync.h"
#include "windows/item_attrs.h"
#include "windows/routing.h"
#include "windows/window_identity.h"

namespace {

// Set while WndPropagateClassAttr or WndWalkClassWindows runs. Each of them answers FALSE at once
// when it finds this set, so applying a value to one window cannot start a second round inside the
// first. WndWalkDerivedWindows neither tests nor sets it.
bool propagating = false;

// What a walk over the design windows hands each of them.
struct Propagation {
  WORD ownerType;    // 0: the window's item itself
  WORD attr;         // 0: every attribute of the window
  WORD objectType;   // 0: any window
  bool childRefs;    // class child references qualify whatever their type
};

// The attributes a window shows, re-applied once per group (the colours,
// fonts and pictures each go through one applier).
struct WindowAttr {
  WORD type;
  // Index into the done array of ReapplyItem, which has 16 entries, so a group number must stay
  // below 16.
  int group;
};
// Within a group the first type the item holds stands for the rest: an item with both BkgdColor
// and TextColor gets a single call, for BkgdColor.
const WindowAttr kWindowAttrs[] = {
    {itype::WindowTitle, 1},    {itype::BkgdColor, 2},     {itype::BorderColor, 2},  {itype::LineColor, 2},
    {itype::TextColor, 2},      {itype::BorderStyle, 3},   {itype::BorderThick, 3},  {itype::Corners, 3},
    {itype::ChildVisible, 4},   {itype::FontEnh, 5},       {itype::FontName, 5},     {itype::FontSize, 5},
    {itype::InitState, 6},      {itype::LineThick, 7},     {itype::LineStyle, 7},    {itype::PictFile, 8},
    {itype::PictFile2, 8},      {itype::PictFit, 9},       {itype::ScaleHeight, 9},  {itype::ScaleWidth, 9},
    {itype::TileToParent, 10},  {itype::ColorTransparent, 11}, {itype::ButtonStyle, 12}, {itype::ImageStyle, 13},
    {itype::BeginX, 14},        {itype::BeginY, 14},       {itype::EndX, 14},        {itype::EndY, 14},
    {itype::WindowLeft, 14},    {itype::WindowTop, 14},    {itype::Border, 15},      {itype::VertScroll, 15},
    {itype::WordWrap, 15},      {itype::Maximizable, 15},  {itype::Minimizable, 15}, {itype::Resizable, 15},
    {itype::SystemMenu, 15},    {itype::MSWinStyle, 15},   {itype::MSWinStyleEx, 15},
};

// Every attribute the item (or its class) holds, until a window is made again.
void ReapplyItem(WORD outline, HITEM item, WORD type) {
  bool done[16] = {};
  // These two show their own value as the title, so group 1 is marked done and WindowTitle is not
  // applied on top. A WindowTitle walk over such windows also ends here, because
  // WndWalkDerivedWindows turns it into a walk with attr 0.
  if (type == itype::GroupBox || type == itype::BkgdText) {
    WndApplyAttrToWindow(outline, item, WND_OWN_VALUE);
    done[1] = true;
  }
  for (const WindowAttr& a : kWindowAttrs) {
    // Tested before each entry, as any apply may have made the window again. The caller must have
    // cleared the marker, or nothing from the table is applied.
    if (wndRecreatedMarker) return;
    if (done[a.group] || !OutlCall(outline, WndHasAttr, item, a.type)) continue;
    done[a.group] = true;
    WndApplyAttrToWindow(outline, item, a.type);
  }
}

BOOL ApplyToDerived(HWND window, LPVOID data) {
  WndApplyToDerivedWindow(window, static_cast<Propagation*>(data));
  return TRUE;
}

// One search for WndPropagateClassAttr. With subObject 0 it looks for windows of the class itself
// and subType stays 0; otherwise it looks for windows of the object inside the class.
struct Walk {
  HITEM classDef;
  HITEM subObject;
  WORD subType;
  // Windows are gathered first and changed afterwards, because applying an attribute can destroy
  // and re-create windows while they are being enumerated.
  std::vector<HWND> found;
};

BOOL Collect(HWND window, LPVOID data) {
  auto* w = static_cast<Walk*>(data);
  if (WndIsRunMode(window) || WndGetItemType(window) == 403) return TRUE;
  HITEM item = ItemOfWindow(window);
  if (!item) return TRUE;
  bool match = OutlCall(OutlOfWindow(window), [](HITEM item, Walk* w) -> bool {
    // A window of the class itself or of any class derived from it.
    if (!w->subObject)
      return ItemIsClassRef(item) &&
             ClsFindInBases(item, [](HITEM cls, LPVOID data) -> BOOL { return cls == *static_cast<HITEM*>(data); },
                            &w->classDef, nullptr, TRUE);
    // Child references are matched by item type alone, not by the class they belong to. A match
    // from elsewhere is just shown its own value again.
    return ItemIsClassChildRef(item) && ItemGetType(item) == w->subType;
  }, item, w);
  if (match) w->found.push_back(window);
  return TRUE;
}

}  // namespace

BOOL WndPropagateClassAttr(WORD outline, HITEM classDef, HITEM subObject, WORD attr) {
  if (propagating || !classDef) return FALSE;
  propagating = true;
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  OutlCall(outline, ClsUpdateInstances, classDef, subObject, static_cast<WORD>(0), attr);
  Walk w{classDef, subObject, subObject ? OutlCall(outline, ItemGetType, subObject) : static_cast<WORD>(0), {}};
  WndForEachChild(0, Collect, &w);
  for (HWND window : w.found) {
    // An earlier apply in this loop may have destroyed this window, so the handle is tested and
    // its item looked up afresh.
    if (!IsWindow(window)) continue;
    HITEM item = ItemOfWindow(window);
    if (item) WndApplyAttrToWindow(OutlOfWindow(window), item, attr);
  }
  SetCursor(old);
  propagating = false;
  return TRUE;
}

BOOL WndClassChangeToDerived(WORD outline, HITEM owner, WORD attr) {
  return OutlCall(outline, [](WORD outline, HITEM owner, WORD attr) -> BOOL {
    HITEM cls = ItemIsClassDef(owner) ? owner : ItemEnclosingClassDef(owner);
    if (!cls) return FALSE;
    // Only a value the owner holds itself is handed on.
    if (!WndHasAttr(owner, attr) || ItemPropIsInherited(owner, attr)) return FALSE;
    // Climbs from the owner to the nearest window item below the class. An attribute changed on a
    // button inside a class form gives the button; one changed on the class itself leaves sub 0,
    // which means the whole class.
    HITEM sub = 0;
    for (HITEM h = owner; h && h != cls && !sub; h = ItemParent(h))
      if (ItemIsWindowItem(h) && ItemParent(h)) sub = h;
    return WndPropagateClassAttr(outline, cls, sub, attr);
  }, outline, owner, attr);
}

// The record must be a Propagation; it travels as a plain pointer because that type is local to
// this file. TRUE is the answer on every path, so it does not tell whether the window was changed.
BOOL WndApplyToDerivedWindow(HWND window, const void* record) {
  const auto* p = static_cast<const Propagation*>(record);
  if (!window || !IsWindow(window) || WndIsRunMode(window) || WndGetItemType(window) == 403) return TRUE;
  HITEM item = ItemOfWindow(window);
  WORD outline = OutlOfWindow(window);
  if (!item || !outline) return TRUE;
  // The item goes in by address: when ownerType is set, it is replaced by the window's child of
  // that type. The class and attribute tests and the final apply then concern that child, while
  // the object type is still taken from the window.
  bool qualifies = OutlCall(outline, [](HITEM* item, const Propagation* p, HWND window) -> bool {
    if (p->ownerType) {
      HITEM owner = ItemFindChildOfType(*item, p->ownerType, TRUE);
      if (!owner) return false;
      *item = owner;
    }
    if (!ItemIsClassDerived(*item)) return false;
    bool typeOk = !p->objectType || (p->childRefs && ItemIsClassChildRef(*item)) ||
                  ItemWindowObjectType(window) == p->objectType;
    if (!typeOk) return false;
    return !p->attr || ItemFindChildOfType(*item, p->attr, TRUE) || WndHasAttr(*item, p->attr);
  }, &item, p, window);
  if (!qualifies) return TRUE;
  if (p->attr) WndApplyAttrToWindow(outline, item, p->attr);
  else WndReapplyWindowAttrs(window);
  return TRUE;
}

BOOL WndWalkDerivedWindows(WORD classType, int filter, WORD ownerType, WORD attr) {
  // A positive filter is itself the object type and classType is not used; 0 accepts windows of
  // any type.
  Propagation p{ownerType, attr, static_cast<WORD>(filter > 0 ? filter : 0), false};
  if (filter == -1 || filter == -2) p.objectType = CmpClassTypeToObjectType(classType);
  if (filter == -1) p.childRefs = true;
  // A group box's or background text's title is its own value.
  if (attr == itype::WindowTitle && (p.objectType == itype::GroupBox || p.objectType == itype::BkgdText))
    p.attr = 0, p.ownerType = 0;
  WndForEachChild(0, ApplyToDerived, &p);
  return TRUE;
}

// With typeIsObjectType FALSE, type is a class type and is converted first. Child references get
// no exemption here: the window's object type must match.
BOOL WndWalkClassWindows(WORD type, WORD attr, BOOL typeIsObjectType) {
  if (propagating) return FALSE;
  propagating = true;
  Propagation p{0, attr, typeIsObjectType ? type : CmpClassTypeToObjectType(type), false};
  WndForEachChild(0, ApplyToDerived, &p);
  propagating = false;
  return TRUE;
}

BOOL WndReapplyWindowAttrs(HWND window) {
  if (!window || !IsWindow(window)) return FALSE;
  HITEM item = ItemOfWindow(window);
  WORD outline = OutlOfWindow(window);
  if (!item || !outline) return FALSE;
  WORD type = OutlCall(outline, ItemGetType, item);
  // The marker is cleared before the work so that an older re-creation does not stop it, and again
  // at the end. The caller learns of a re-creation from the return value alone.
  wndRecreatedMarker = 0;
  ReapplyItem(outline, item, type);
  // A tool bar's attributes sit on its own item, so it gets a second pass with a fresh set of
  // groups. That pass is skipped once the window has been made again.
  if (!wndRecreatedMarker && (type == itype::FormWindow || type == itype::TableWindow || type == itype::MDIWindow))
    if (HITEM bar = OutlCall(outline, ItemFindChildOfType, item, static_cast<WORD>(itype::FormToolBar), TRUE))
      ReapplyItem(outline, bar, itype::FormToolBar);
  BOOL kept = !wndRecreatedMarker;
  wndRecreatedMarker = 0;
  return kept;
}

// Brings the model up to date first and touches windows only afterwards, once the name table is
// released. An item in no class skips the hand-over, but if it is a class reference its inherited
// values are resolved and its own window is shown again.
void WndPropagateItemChange(WORD outline, HITEM item) {
  if (!item) return;
  struct Found {
    HITEM classDef = 0;
    WORD classType = 0;
    bool walk = false;
  } f;
  OutlCall(outline, [](WORD index, HITEM item, Found* f) {
    // Classes are found by name while the work runs.
    BOOL table = ClsBuildNameTable();
    HITEM cls = ItemEnclosingClassDef(item);
    if (ItemIsClassRef(item)) ClsResolveInherited(item, 0, 0);
    if (ItemIsClassDef(item)) {
      ClsRefreshObject(index, item);
      cls = item;
    }
    if (cls) {
      // The class's derived classes and the objects made of it follow.
      ClsPropagateToDerived(index, cls);
      // An object inside the class updates its own counterparts in the instances; a class
      // reference also updates the instances as a whole and asks for the window walk below.
      if (ItemIsWindowItem(item) && item != cls) ClsUpdateInstances(cls, item, 0, 0);
      if (ItemIsClassRef(item)) {
        ClsUpdateInstances(cls, 0, 0, 0);
        f->classDef = cls;
        f->classType = ItemGetType(cls);
        f->walk = true;
      }
    }
    // Released only when the build call above answered TRUE.
    if (table) ClsReleaseNameTable();
    return 0;
  }, outline, item, &f);
  if (f.walk) WndWalkDerivedWindows(f.classType, -1, 0, 0);
  if (OutlCall(outline, ItemIsClassRef, item)) {
    HWND window = OutlCall(outline, ItemWindow, item);
    if (window && IsWindow(window)) WndReapplyWindowAttrs(window);
  }
}
