#include "model/item_class.h"

#include "model/class_type_maps.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline_items.h"
#include "model/property_records.h"
#include "model/type_groups.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/user/user.h"
#include "model/window_routines.h"

namespace {

constexpr WORD kColumnObjectType = 13;  // window-object type of a table column

// A null handle gives type 0 without touching the outline, so the predicates can pass handles on
// unchecked.
WORD TypeOf(HITEM h) { return h ? ItemGetType(h) : 0; }
// Maps the item's type through ItemTypeObjectOf before it is compared. Predicates built on this
// can therefore accept types other than the ones they name, while those built on TypeOf compare
// the stored type.
WORD ObjectTypeOf(HITEM h) { return ItemTypeObjectOf(TypeOf(h)); }

// Returns the nearest match, or 0 once the parent chain ends. The predicate is never called with a
// null handle.
template <class P>
HITEM SelfOrUp(HITEM h, BOOL includeSelf, P pred) {
  for (HITEM c = includeSelf ? h : ItemParent(h); c; c = ItemParent(c))
    if (pred(c)) return c;
  return 0;
}

bool InFixedList(WORD parentType, WORD childType) { return ItemTypeListHas(parentType, childType, FALSE); }

}  // namespace

BOOL ItemIsCommentLike(HITEM h) {
  WORD t = TypeOf(h);
  return t == itype::Remark || t == itype::TextItem;
}

// The search starts at the parent, so a comment that is not itself inside another one answers
// FALSE.
BOOL ItemIsInsideComment(HITEM h) { return h && SelfOrUp(h, FALSE, ItemIsCommentLike) != 0; }
BOOL ItemIsChildTable(HITEM h) { return ItemTypeIsChildTable(TypeOf(h)); }
BOOL ItemIsQueryTable(HITEM h) { return ItemTypeIsQuery(TypeOf(h)); }

BOOL ItemColumnTableIsQuery(HWND hwnd) {
  if (!IsWindow(hwnd) || ItemWindows().itemType(hwnd) != kColumnObjectType) return FALSE;
  HWND parent = GetParent(hwnd);
  HITEM table = ItemOfWindow(parent);
  WORD outline = OutlOfWindow(parent);
  if (!table || !outline) return FALSE;
  return ItemTypeIsQuery(OutlItemGetType(outline, table));
}

BOOL ItemIsWindowItem(HITEM h) { return h && ItemTypeIsWindowObject(TypeOf(h)); }
BOOL ItemIsContainerWindow(HITEM h) { return ItemTypeIsContainerWindow(TypeOf(h)); }
BOOL ItemOwnsPropertyRecord(HITEM h) { return h && ItemTypeHasPropertyRecord(TypeOf(h)); }
BOOL ItemTypeHasCode(HITEM h) { return h && ItemTypeHasActions(TypeOf(h)); }
BOOL ItemIsScope(HITEM h) { return h && ItemTypeIsScope(TypeOf(h)); }
HITEM ItemEnclosingScope(HITEM h, BOOL includeSelf) { return SelfOrUp(h, includeSelf, ItemIsScope); }

BOOL ItemIsTopWindowObject(HITEM h) {
  WORD t = ObjectTypeOf(h);
  return t == itype::FormWindow || t == itype::TableWindow || t == itype::MDIWindow || t == itype::DialogBox ||
         t == itype::VantorTableWindow;
}

HITEM ItemEnclosingTopWindow(HITEM h) { return SelfOrUp(h, TRUE, ItemIsTopWindowObject); }
BOOL ItemIsClassDef(HITEM h) { return h && ItemTypeIsClassDef(TypeOf(h)); }

// Looks only at the direct parent, which must be a class definition or derived from a class.
// ItemIsToolBarInClass also accepts a tool bar with a class definition anywhere above it.
BOOL ItemIsToolBarOfClass(HITEM h) {
  if (TypeOf(h) != itype::FormToolBar) return FALSE;
  HITEM parent = ItemParent(h);
  return ItemIsClassDef(parent) || ItemIsClassDerived(parent);
}

BOOL ItemIsToolBarInClass(HITEM h) {
  return ItemIsToolBarOfClass(h) || (TypeOf(h) == itype::FormToolBar && ItemEnclosingClassDef(h));
}

BOOL ItemIsTopWindowOrClass(HITEM h) { return ItemTypeIsTopWindowOrClass(TypeOf(h)); }
BOOL ItemIsObjectOrObjFunction(HITEM h) { return h && ItemTypeIsObjectOrObjFunction(TypeOf(h)); }
WORD ItemWindowType(HITEM h) { return ItemTypeNormalizeWindow(TypeOf(h)); }

WORD ItemWindowObjectType(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  WORD t = ItemWindows().itemType(hwnd);
  if (t == itype::TableWindow || t == itype::ChildTable) {
    WORD outline = OutlOfWindow(hwnd);
    HITEM item = ItemOfWindow(hwnd);
    if (outline && item) return OutlItemGetType(outline, item);
  }
  return t;
}

HITEM ItemEnclosingTable(HITEM h) {
  return SelfOrUp(h, TRUE, [](HITEM c) { return ItemTypeIsTableLike(TypeOf(c)); });
}
HITEM ItemEnclosingClassDef(HITEM h) { return SelfOrUp(h, TRUE, ItemIsClassDef); }
HITEM ItemEnclosingClassRef(HITEM h) { return SelfOrUp(h, TRUE, ItemIsClassRef); }
HITEM ItemEnclosingClassItem(HITEM h) { return SelfOrUp(h, TRUE, ItemIsClassItem); }
HITEM ItemEnclosingMdiWindow(HITEM h) {
  return SelfOrUp(h, TRUE, [](HITEM c) { return TypeOf(c) == itype::MDIWindow; });
}
BOOL ItemIsInsideMdiWindow(HITEM h) { return ItemEnclosingMdiWindow(h) != 0; }
// Compares the mapped object type, whereas ItemEnclosingMdiWindow wants the stored type to be
// exactly MDIWindow.
BOOL ItemIsMdiWindowKind(HITEM h) { return h && ObjectTypeOf(h) == itype::MDIWindow; }
HITEM ItemEnclosingMdiWindowKind(HITEM h) { return SelfOrUp(h, TRUE, ItemIsMdiWindowKind); }
HITEM ItemEnclosingWindowItem(HITEM h, BOOL includeSelf) { return SelfOrUp(h, includeSelf, ItemIsWindowItem); }

BOOL ItemIsFormLikeOrMdi(HITEM h) {
  WORD t = ObjectTypeOf(h);
  return h && (ItemTypeIsFormLike(t) || t == itype::MDIWindow);
}

BOOL ItemIsTopWindowOrMdi(HITEM h) {
  WORD t = ObjectTypeOf(h);
  return h && (ItemTypeIsTopWindow(t) || t == itype::MDIWindow);
}

HITEM ItemEnclosingFormLikeOrMdi(HITEM h, BOOL includeSelf) { return SelfOrUp(h, includeSelf, ItemIsFormLikeOrMdi); }

HITEM ItemEnclosingFormLike(HITEM h, BOOL includeSelf) {
  return SelfOrUp(h, includeSelf, [](HITEM c) { return ItemTypeIsFormLike(TypeOf(c)); });
}

HITEM ItemOutermostFormLike(HITEM h, BOOL includeSelf) {
  HITEM outer = 0;
  // Each further search starts at the parent of the last match, so the loop moves strictly upward
  // and the last match is the outermost.
  for (HITEM c = ItemEnclosingFormLike(h, includeSelf); c; c = ItemEnclosingFormLike(c, FALSE)) outer = c;
  return outer;
}

BOOL ItemIsTopWindow(HITEM h) { return ItemTypeIsTopWindow(TypeOf(h)); }

BOOL ItemIsMdiChildWindow(HITEM h) {
  WORD t = TypeOf(h);
  if (t != itype::FormWindow && t != itype::TableWindow && t != itype::VantorTableWindow) return FALSE;
  // Starting at h itself is harmless, because the test above has ruled out MDIWindow as its type.
  // The climb stops at the application item.
  for (HITEM c = h; c && TypeOf(c) != itype::Application; c = ItemParent(c))
    if (TypeOf(c) == itype::MDIWindow) return TRUE;
  return FALSE;
}

// The search for the class definition begins with h itself, so h may be the definition that is
// found.
BOOL ItemHasEnclosingClassDef(HITEM h) {
  return h && ItemTypeIsDesignObject(TypeOf(h)) && ItemEnclosingClassDef(h) != 0;
}

BOOL ItemIsWindowClassDef(HITEM h) { return ItemTypeIsClassWindowDef(TypeOf(h)); }
BOOL ItemIsContentsObjectOfClass(HITEM h) { return h && ItemTypeIsContentsObjectOfClass(TypeOf(h)); }

BOOL ItemIsClassItem(HITEM h) {
  WORD t = TypeOf(h);
  // Being a class definition or reference is not enough: the type must also be a class window
  // definition or a container window.
  if (!ItemTypeIsClassWindowDef(t) && !ItemTypeIsContainerWindow(t)) return FALSE;
  return ItemIsClassDef(h) || ItemIsClassRef(h);
}

BOOL ItemIsClassWindowItem(HITEM h) {
  WORD t = TypeOf(h);
  if (!h) return FALSE;
  WORD object = CmpClassTypeToObjectType(t);
  // Two cases qualify: a class definition whose type maps to a design object, and a design object
  // or form tool bar that has a class definition at or above it.
  if (ItemTypeIsClassDef(t) && object && ItemTypeIsDesignObject(object)) return TRUE;
  return (ItemTypeIsDesignObject(t) || t == itype::FormToolBar) && ItemEnclosingClassDef(h) != 0;
}

BOOL ItemIsObjFunctionParam(HITEM h) {
  if (TypeOf(h) != itype::ClsObjFunction) return FALSE;
  WORD p = TypeOf(ItemParent(h));
  return p == itype::WindowParameters || p == itype::IntParameters;
}

BOOL ItemIsStructType(HITEM h) { return ItemTypeIsStruct(TypeOf(h)); }
LPCSTR ItemTypeKeywordText(WORD type) { return ItemTypeLabel(type); }
// The test is one-sided: ClassFunction as a matches every b, but ClassFunction as b matches only
// itself.
BOOL ItemTypeMatchesOrClassFunction(WORD a, WORD b) { return a == itype::ClassFunction || a == b; }

BOOL ItemTypeAcceptsObjects(WORD type) {
  // One of these types in the addable list is enough.
  for (WORD t : {itype::ClsObjFunction, itype::FormWindow, itype::TableColumn, itype::Field})
    if (ItemTypeListHas(type, t, TRUE)) return TRUE;
  return FALSE;
}

BOOL ItemTypeCanAddChild(WORD parentType, WORD childType, BOOL withFixed) {
  // A comment may stand below every type, as the grammar's rules say,
  // though no addable list names it.
  if (childType == itype::Remark) return ItemTypeAllowsChild(parentType, childType);
  // The addable list is tried first. Fixed children and types kept as data fields count only when
  // the caller asks for them with withFixed.
  if (ItemTypeListHas(parentType, childType, TRUE)) return TRUE;
  if (!withFixed) return FALSE;
  return InFixedList(parentType, childType) || ItemTypeHasDataField(parentType, childType);
}

BOOL ItemCanAddChild(HITEM h, WORD childType, BOOL withFixed) {
  if (!h) return FALSE;
  // The order matters: this flag allows the child even for an included item, which the next test
  // would refuse.
  if (ItemIsFlag80(h)) return TRUE;
  if (ItemIsIncluded(h) && !includeMerging) return FALSE;
  // Type 0 is treated as Insert, so it meets the extra limits below. A returns section that
  // already has a child takes no further Insert, while other child types skip this test and depend
  // on the type rules alone.
  if (!childType) childType = itype::Insert;
  WORD t = TypeOf(h);
  if (childType == itype::Insert) {
    if ((t == itype::ExtReturns || t == itype::IntReturns) && ItemFirstChild(h)) return FALSE;
    if (t == itype::FunctionCall || t == itype::SetStmt) return FALSE;
  }
  return ItemTypeCanAddChild(t, childType, withFixed);
}

BOOL ItemCanInsertAfter(HITEM h) {
  HITEM parent = ItemParent(h);
  if (!h || !parent) return FALSE;
  WORD pt = TypeOf(parent);
  // Refuses only a place between two fixed children. After a child that is not fixed, after the
  // last child, or before a child that is not fixed, insertion is allowed.
  if (!InFixedList(pt, TypeOf(h))) return TRUE;
  HITEM next = ItemNextSibling(h);
  return !next || !InFixedList(pt, TypeOf(next));
}

BOOL ItemIsInsertableChild(HITEM h) {
  HITEM parent = ItemParent(h);
  if (!h || !parent) return FALSE;
  // The type must be in the parent's addable list, and a reference to a child of a class does not
  // count.
  return ItemTypeListHas(TypeOf(parent), TypeOf(h), TRUE) && !ItemIsClassChildRef(h);
}
