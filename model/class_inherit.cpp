/*
 * Brings inherited property values in class instances, their children and derived classes into
 * line with the classes they come from. ResolveOne picks the source, ClsTakeFromClass checks that
 * it has a usable value, and ClsCopyProp stores it, with ClsResetInherited as the fallback. The
 * update and refresh functions walk the class section and the application and feed items into that
 * chain. Two marks steer it: inherited means the value follows the class, copied means a
 * definition holds a value taken from a base. Bases have to be resolved before the classes derived
 * from them, since a value is taken from the direct base.
 */
#include "model/class_inherit.h"

#include <string>

#include "model/class_type_maps.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/memory.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/item_walk.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "model/type_groups.h"
#include "model/type_info.h"
#include "model/window_routines.h"
#include "platform/kernel/bytes.h"

namespace {
constexpr WORD kCustControlDllSettings = 443;

WORD TypeOf(HITEM h) { return h ? ItemGetType(h) : 0; }

// Nested hand-ons (a class instance inside another class) go at most this
// deep, so that classes placed inside each other cannot loop.
constexpr int kMaxHandOnNesting = 32;
int handOnNesting = 0;

// Pairs an editable property with the size it governs, so that ClsCopyProp can hand the size on
// with it.
struct SizeCompanion {
  WORD editable, size;
};
constexpr SizeCompanion kSizeCompanions[] = {
    {itype::WindowWidthEditable, itype::WindowWidth},
    {itype::WindowHeightEditable, itype::WindowHeight},
    {itype::FormToolBarSizeEditable, itype::FormToolBarSize},
    {itype::ColumnWidthEditable, itype::ColumnWidth},
};

// childType 0 addresses the item itself. Otherwise the result is its child of that type, or 0 when
// it has none, which callers must test.
HITEM Target(HITEM item, WORD childType) {
  if (!childType) return item;
  return ItemFindChildOfType(item, childType, FALSE);
}

BOOL Reset(HITEM item, WORD childType, WORD propType) { return ClsResetInherited(item, childType, propType); }

// The bases of a class definition, each an existing class of its type.
template <class F>
void ForEachBase(HITEM cls, F f) {
  // A reference whose base cannot be found is passed over; f answers false to end the loop.
  for (HITEM ref = ClsFirstBaseRef(cls); ref; ref = ItemNextRealSibling(ref))
    if (HITEM base = ClsBaseOfType(cls, ref))
      if (!f(base)) return;
}

BOOL ResolveOne(HITEM item, WORD childType, WORD propType) {
  HITEM target = Target(item, childType);
  if (!target) return TRUE;
  // Marked before a source is looked for, so the property stays inherited even when no class
  // supplies a value and the default is stored.
  ItemMarkPropInherited(target, propType, TRUE);
  BOOL found = FALSE;
  if (ItemIsClassRef(item)) {
    HITEM cls = ClsClassOfRef(item);
    if (!cls) return Reset(item, childType, propType);
    ClsTakeFromClass(item, cls, childType, propType, FALSE, &found);
    return found ? TRUE : Reset(item, childType, propType);
  }
  if (!ItemIsClassChildRef(item)) {
    if (!ItemIsClassDef(item)) return TRUE;
    // Bases are asked in the order of their references, and the first with a usable value wins.
    ForEachBase(item, [&](HITEM base) {
      ClsTakeFromClass(item, base, childType, propType, TRUE, &found);
      return !found;
    });
    return found ? TRUE : Reset(item, childType, propType);
  }
  // A child has no class of its own to ask: inside an instance it looks to the instance's class,
  // inside a definition to that definition's bases.
  HITEM owner = ItemEnclosingClassItem(ItemParent(item));
  if (owner && ItemIsClassRef(owner)) {
    HITEM cls = ClsClassOfRef(owner);
    if (!cls) return Reset(item, childType, propType);
    ClsTakeFromClass(item, cls, childType, propType, FALSE, &found);
    return found ? TRUE : Reset(item, childType, propType);
  }
  if (!owner || !ItemIsClassDef(owner)) return TRUE;
  ForEachBase(owner, [&](HITEM base) {
    if (ClsItemNameIs(item, base)) ClsTakeFromClass(item, base, childType, propType, TRUE, &found);
    return !found;
  });
  return found ? TRUE : Reset(item, childType, propType);
}

// Resolves a property that the item (or its child) takes from its class
// and that is marked inherited or holds a placeholder.
void RefreshProp(HITEM item, WORD childType, WORD propType) {
  HITEM target = Target(item, childType);
  if (!target || !ItemInheritsProperty(target, propType)) return;
  if (ItemPropIsInherited(target, propType) || ItemPropHasInheritValue(target, propType))
    ResolveOne(item, childType, propType);
}

void RefreshFields(HITEM item, WORD childType) {
  HITEM target = Target(item, childType);
  WORD count = 0;
  // The list is this function's to free once the fields are done.
  LPWORD fields = ItemTypeFieldList(TypeOf(target), &count);
  for (WORD i = 0; i < count; ++i) RefreshProp(item, childType, fields[i]);
  if (fields) MemFarFree(fields);
}

struct InAppWalk {
  ClsNameList list;
  // Class names to match; a null list lets every class through.
  WORD propType;
  WORD childType;
  BOOL childRefs;
};

void RefreshInApp(HITEM h, InAppWalk& w, int depth) {
  if (depth > 64) return;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) {
    WORD t = ItemGetType(c);
    // Skips the whole subtree, not just the item: class definitions are refreshed by the walks
    // over the class section.
    if (t == itype::Globals || ItemIsClassDef(c)) continue;
    bool ref = ItemIsClassRef(c), childRef = w.childRefs && ItemIsClassChildRef(c);
    if (ref || childRef) {
      int key = ref ? 0 : ItemGetClassChildRefKey(c);
      bool listed = !w.list || ClsNameListMatch(w.list, c, key) >= 0;
      HITEM target = Target(c, w.childType);
      // A value without the inherited mark is an override and is left alone.
      if (listed && target && ItemInheritsProperty(target, w.propType) && ItemPropIsInherited(target, w.propType))
        ResolveOne(c, w.childType, w.propType);
    }
    RefreshInApp(c, w, depth + 1);
  }
}

struct InClassDefWalk {
  HITEM classDef;
  HITEM item;
  WORD objectType;
  WORD childType;
  WORD propType;
  ClsNameList list;
};

// Refreshes an instance of a listed class that sits inside a window class, or the child of that
// instance corresponding to item when one is given.
BOOL ResolveInClassDefStep(HITEM h, LPVOID data) {
  auto* w = static_cast<InClassDefWalk*>(data);
  if (!ItemIsClassRef(h) || TypeOf(h) != w->objectType) return TRUE;
  if (ClsNameListFind(w->list, ClsClassNameOf(h)) < 0) return TRUE;
  HITEM at = w->item ? ClsFindDerivedByKey(h, w->item) : h;
  if (!at) return TRUE;
  HITEM target = Target(at, w->childType);
  if (!target || !ItemPropIsInherited(target, w->propType)) return TRUE;
  ClsResolveInherited(at, w->childType, w->propType);
  // The enclosing definition now holds a new value, so its own instances and derived classes are
  // updated in turn. This is the recursion that handOnNesting bounds.
  if (HITEM owner = ItemEnclosingClassDef(ItemParent(h))) ClsUpdateInstances(owner, at, w->childType, w->propType);
  return TRUE;
}

BOOL ResolveChildRefStep(HITEM h, LPVOID) {
  if (ItemIsClassChildRef(h)) ClsResolveInherited(h, 0, 0);
  return TRUE;
}
BOOL ResolveClassRefStep(HITEM h, LPVOID) {
  if (ItemIsClassRef(h)) ClsResolveInherited(h, 0, 0);
  return TRUE;
}

}  // namespace

// A class whose type does not fit the item's object type counts as no class, and ResolveOne then
// falls back to the default.
HITEM ClsClassOfRef(HITEM item) {
  HITEM cls = ClsClassOf(item, TRUE);
  return cls && ItemGetType(cls) == CmpObjectTypeToClassType(TypeOf(item)) ? cls : 0;
}

// A nonzero propType is resolved unconditionally and ends up marked inherited, so an override is
// replaced. With 0, only fields that are already inherited or hold a placeholder are refreshed.
BOOL ClsResolveInherited(HITEM item, WORD childType, WORD propType) {
  if (!item) return FALSE;
  if (propType == kOwnTypeProperty) propType = TypeOf(Target(item, childType));
  if (propType) return ResolveOne(item, childType, propType);
  if (ItemIsDerivedGroupOrLabel(item)) RefreshProp(item, 0, TypeOf(item));
  RefreshFields(item, 0);
  // Tool bars carry fields of their own, reached by passing the child's type.
  if (ItemIsTopWindowOrClass(item))
    for (HITEM c = ItemFirstRealChild(item); c; c = ItemNextRealSibling(c))
      if (ItemIsToolBarInClass(c)) RefreshFields(item, TypeOf(c));
  return TRUE;
}

BOOL ClsTakeFromClass(HITEM item, HITEM source, WORD childType, WORD propType, BOOL fromBase, BOOL* found) {
  if (found) *found = FALSE;
  // For a child, its counterpart inside the class, found by key, takes the place of the class as
  // the source.
  if (ItemIsClassChildRef(item)) source = ClsFindUseOfKey(source, item);
  HITEM target = Target(item, childType), from = Target(source, childType);
  if (!target || !from) return TRUE;
  if (fromBase) {
    bool carries = ItemHoldsProperty(from, propType) ||
                   (propType == TypeOf(target) && ItemIsDerivedGroupOrLabel(target));
    if (!carries) return TRUE;
    // An inherited value in a base is usable only if it was copied there. With C derived from B
    // and B from A, a value B took from A is marked copied and C accepts it; if B found none, its
    // mark is clear and C tries its next base.
    bool own = !ItemInheritsProperty(from, propType) || !ItemPropIsInherited(from, propType) ||
               ItemPropIsCopied(from, propType);
    if (!own) return TRUE;
  } else {
    if (propType == TypeOf(target) && ItemIsClassRefGroupOrLabel(target)) propType = itype::WindowTitle;
    if (!ItemHoldsProperty(from, propType)) return TRUE;
  }
  // found is set even when the copy fails: the default then stands, and ResolveOne does not move
  // on to another base.
  if (!ClsCopyProp(item, target, from, propType)) Reset(item, childType, propType);
  if (found) *found = TRUE;
  if (ItemIsClassDef(item) || ItemHasEnclosingClassDef(item)) ItemMarkPropCopied(target, propType, TRUE);
  return TRUE;
}

BOOL ClsCopyProp(HITEM item, HITEM target, HITEM source, WORD propType) {
  BOOL ok;
  // The title of a derived group or label is the item's own text, so it is stored as DK_TEXT, with
  // the closing zero counted in the length.
  if ((propType == itype::WindowTitle || propType == TypeOf(target)) && ItemIsDerivedGroupOrLabel(target)) {
    std::string text = ItemPropText(source, propType);
    ok = ItemStoreAttr(target, DK_TEXT, text.c_str(), static_cast<WORD>(text.size() + 1));
  } else {
    ok = ItemPropCopy(target, source, propType);
  }
  if (propType == kCustControlDllSettings) ItemWindows().copyDllSettings(OutlCurrentIndex(), target, source);
  if (!ItemIsClassDerived(item)) return ok;
  for (const SizeCompanion& s : kSizeCompanions) {
    // When the source's editable value is 0, the size follows the class as well: copying
    // WindowWidthEditable also copies WindowWidth and marks it inherited. The recursion goes one
    // level only, since no size appears in the editable column.
    if (s.editable != propType || ItemPropList(source, propType) != 0) continue;
    BOOL second = ClsCopyProp(item, target, source, s.size);
    ItemMarkPropInherited(target, s.size, TRUE);
    if (!second) return FALSE;
  }
  return ok;
}

BOOL ClsResetInherited(HITEM item, WORD childType, WORD propType) {
  HITEM target = Target(item, childType);
  if (!target) return FALSE;
  BOOL ok = TRUE;
  // Text becomes empty and a list value returns to the type's default; the inherited mark is not
  // touched.
  switch (ItemTypeValueKind(propType)) {
    case DK_TEXT:
      ok = ItemPropStore(target, propType, DK_TEXT, "", 1);
      break;
    case DK_LIST: {
      BYTE v[2];
      tarn::put16(v, ItemTypeDefaultValue(propType));
      ok = ItemPropStore(target, propType, DK_LIST, v, 2);
      break;
    }
    default:  // nothing to reset: the value stays as it is
      break;
  }
  if (ItemIsClassDef(item) || ItemHasEnclosingClassDef(item)) ItemMarkPropCopied(target, propType, FALSE);
  return ok;
}

// Climbs from g through its bases looking for classDef, and resolves on the way back down so that
// each base is current before its derived class reads it. With B derived from A and C from B, a
// change in A entered with g = C first resolves B, then C. On return found tells whether g derives
// from classDef, and mirror is the item in g that corresponds to item, or 0.
BOOL ClsUpdateDerived(HITEM g, HITEM classDef, HITEM item, HITEM* mirror, WORD childType, WORD propType,
                      BOOL* found, ClsNameList* list, ClsDerivationPath* path) {
  *found = FALSE;
  *mirror = 0;
  bool pushed = ClsFirstBaseRef(g) && ClsPathEnter(path, g);
  if (pushed)
    ForEachBase(g, [&](HITEM base) {
      if (base == classDef) {
        *found = TRUE;
        *mirror = item;
      } else {
        HITEM m = 0;
        BOOL f = FALSE;
        ClsUpdateDerived(base, classDef, item, &m, childType, propType, &f, list, path);
        if (f) {
          *found = TRUE;
          *mirror = m;
        }
      }
      // Goes on through all bases; if several lead to classDef, the last one supplies the mirror.
      return true;
    });
  HITEM point = 0;
  if (*found) {
    if (item) {
      point = *mirror ? ClsFindDerivedByKey(g, *mirror) : 0;
      *mirror = point;
    } else {
      point = g;
    }
  }
  // Tested only after found and mirror are known: a class listed earlier is not resolved again,
  // yet classes derived from it still need both answers.
  if (*found && ClsNameListFind(*list, ClsOwnText(g)) < 0) {
    HITEM target = point ? Target(point, childType) : 0;
    // A class that overrides the property is not listed, so its instances are left as they are.
    if (!propType || (target && ItemPropIsInherited(target, propType))) {
      if (point) ClsResolveInherited(point, childType, propType);
      ClsNameListAddItem(list, g, *mirror);
    }
  }
  if (pushed) ClsPathLeave(path, g);
  return TRUE;
}

// Works in three stages: derived definitions first, which also collects the names of the affected
// classes, then instances in the application, then instances placed inside window classes.
BOOL ClsUpdateInstances(HITEM classDef, HITEM item, WORD childType, WORD propType) {
  HITEM section = ClsClassDefinesSection();
  if (!section || !classDef) return FALSE;
  if (handOnNesting >= kMaxHandOnNesting) return FALSE;
  ClsNameList list = ClsNameListNew();
  if (!list) return FALSE;
  ++handOnNesting;
  // The changed class is the source, so it is listed without being resolved.
  ClsNameListAddItem(&list, classDef, item);
  for (HITEM g = ItemFirstRealChild(section); g; g = ItemNextRealSibling(g)) {
    if (TypeOf(g) != TypeOf(classDef) || ClsNameListFind(list, ClsOwnText(g)) >= 0) continue;
    ClsDerivationPath path;
    HITEM mirror = 0;
    BOOL found = FALSE;
    ClsUpdateDerived(g, classDef, item, &mirror, childType, propType, &found, &list, &path);
  }
  // The walk records take the list by value, so they are built only after the last name has been
  // added.
  InAppWalk w{list, propType, childType, item != 0};
  RefreshInApp(ItemFindByTypePath(0, itype::Application), w, 0);
  if (ItemIsContentsObjectOfClass(classDef)) {
    InClassDefWalk cw{classDef, item, CmpClassTypeToObjectType(TypeOf(classDef)), childType, propType, list};
    for (HITEM g = ItemFirstRealChild(section); g; g = ItemNextRealSibling(g))
      if (ItemIsWindowClassDef(g)) ItemWalkTree(g, ResolveInClassDefStep, TRUE, TRUE, &cw);
  }
  --handOnNesting;
  ClsNameListFree(list);
  return TRUE;
}

BOOL ClsRefreshInheritedInApp(ClsNameList list, WORD propType, BOOL childRefs) {
  InAppWalk w{list, propType, 0, childRefs};
  RefreshInApp(ItemFindByTypePath(0, itype::Application), w, 0);
  return TRUE;
}

BOOL ClsRefreshClassDef(HITEM cls, ClsNameList* list, BOOL resolve, BOOL childRefs, BOOL windowClass,
                        ClsDerivationPath* path) {
  // Listed before the bases are visited, so that a base leading back here finds the name and does
  // not start over.
  ClsNameListAdd(list, cls, childRefs ? kNameKeyAll : kNameKeyClassRefs);
  if (!ClsPathEnter(path, cls)) return TRUE;
  ForEachBase(cls, [&](HITEM base) {
    if (ClsNameListFind(*list, ClsOwnText(base)) < 0)
      ClsRefreshClassDef(base, list, resolve, childRefs, windowClass, path);
    return true;
  });
  // Comes after the bases, whose values it reads. With resolve FALSE only the items inside the
  // class are refreshed.
  if (resolve) ClsResolveInherited(cls, 0, 0);
  if (childRefs && ItemIsClassItem(cls)) ClsResolveInChildRefs(cls);
  if (windowClass && ItemIsWindowClassDef(cls)) ClsResolveInClassRefs(cls);
  ClsPathLeave(path, cls);
  return TRUE;
}

BOOL ClsRefreshAllClasses(WORD classType) {
  ClsBuildNameTable();
  ClsNameList list = ClsNameListNew();
  HITEM section = ClsClassDefinesSection();
  if (list && section) {
    // Pass 0 takes contents classes that are not windows, pass 1 those that are both, pass 2 the
    // remaining windows. Window classes can contain instances of contents classes, so the contents
    // classes must be current first.
    bool passes[3] = {true, true, true};
    // A window type cannot affect the non-window classes of pass 0; any other type needs only that
    // pass.
    if (classType && ItemTypeIsClassWindowDef(classType)) passes[0] = false;
    else if (classType) passes[1] = passes[2] = false;
    for (int pass = 0; pass < 3; ++pass) {
      if (!passes[pass]) continue;
      for (HITEM g = ItemFirstRealChild(section); g; g = ItemNextRealSibling(g)) {
        WORD t = TypeOf(g);
        if (!ItemTypeIsClassDef(t) || t == itype::ClassFunction) continue;
        bool contents = ItemTypeIsContentsObject(CmpClassTypeToObjectType(t));
        bool window = ItemTypeIsClassWindowDef(t);
        bool in = pass == 0 ? contents && !window : pass == 1 ? contents && window : !contents && window;
        if (!in || ClsNameListFind(list, ClsOwnText(g)) >= 0) continue;
        // With a window classType, window classes of other types still go through, but with
        // resolve FALSE: their contents are refreshed and their own fields are not.
        if (classType && classType != t && !window) continue;
        ClsDerivationPath path;
        ClsRefreshClassDef(g, &list, !classType || classType == t, TRUE, window, &path);
      }
    }
  }
  ClsNameListFree(list);
  ClsReleaseNameTable();
  return TRUE;
}

namespace {

// Refreshes every derived item without a name list; items below the depth limit are not reached.
void ResolveAllIn(HITEM h, int depth) {
  if (depth > 64) return;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) {
    if (ItemGetType(c) == itype::Globals || ItemIsClassDef(c)) continue;
    if (ItemIsClassDerived(c)) ClsResolveInherited(c, 0, 0);
    ResolveAllIn(c, depth + 1);
  }
}

}  // namespace

BOOL ClsRefreshInheritedInAppAll() {
  ResolveAllIn(ItemFindByTypePath(0, itype::Application), 0);
  return TRUE;
}

// Unlike ClsResolveInherited with a property, this leaves an override alone, because RefreshProp
// first checks for the inherited mark or a placeholder. TRUE does not mean that anything was
// changed.
BOOL ClsRefreshInheritedProp(WORD propType, HITEM object, WORD childType) {
  if (!object) return FALSE;
  RefreshProp(object, childType, propType == kOwnTypeProperty ? TypeOf(Target(object, childType)) : propType);
  return TRUE;
}

BOOL ClsResolveInClassRefs(HITEM root) { return ItemWalkTree(root, ResolveClassRefStep, TRUE, TRUE, nullptr); }
BOOL ClsResolveInChildRefs(HITEM root) { return ItemWalkTree(root, ResolveChildRefStep, TRUE, TRUE, nullptr); }
