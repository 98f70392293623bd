// A change made in a class definition reaching the design windows derived
// from it: the model hands the value on to the instances, then each
// derived design window shows its own resolved value again.
#include <vector>

#include "model/class_inherit.h"
#include "model/class_model.h"
#include "model/class_names.h"
#include "model/class_props.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "windows/design_sync.h"
#include "windows/item_attrs.h"
#include "windows/routing.h"
#include "windows/window_identity.h"

namespace {

bool propagating = false;

struct Walk {
  HITEM classDef;
  HITEM subObject;
  WORD subType;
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
    HITEM sub = 0;
    for (HITEM h = owner; h && h != cls && !sub; h = ItemParent(h))
      if (ItemIsWindowItem(h) && ItemParent(h)) sub = h;
    return WndPropagateClassAttr(outline, cls, sub, attr);
  }, outline, owner, attr);
}
