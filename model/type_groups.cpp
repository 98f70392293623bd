/*
 * Answers which group an item type code belongs to, mostly by comparing it with fixed lists of
 * numbers, so a new type code joins a group only when it is added to each list that needs it. A
 * few answers come from elsewhere: the loaded type grammar, the class-to-object map or the item
 * itself. The predicates take a type as it is, and a class definition has to go through
 * ItemTypeObjectOf first where its object type is meant.
 */
#include "model/type_groups.h"

#include <algorithm>
#include <initializer_list>

#include "model/class_type_maps.h"
#include "model/item_nav.h"
#include "model/type_info.h"

namespace {

bool In(WORD type, std::initializer_list<WORD> set) { return std::find(set.begin(), set.end(), type) != set.end(); }
// Both ends belong to the range.
bool Between(WORD type, WORD lo, WORD hi) { return type >= lo && type <= hi; }

constexpr WORD kFormatIndexAt = 8;
constexpr WORD kInputMaskIndexAt = 20;

}  // namespace

BOOL ItemTypeIsFormLike(WORD t) { return In(t, {1, 2, 3, 66, 273, 274}); }
BOOL ItemTypeIsWindow(WORD t) { return In(t, {1, 2, 3, 19, 66, 270, 273, 274}); }
BOOL ItemTypeIsContainerOrToolBar(WORD t) { return ItemTypeIsWindow(t); }
BOOL ItemTypeIsDataField(WORD t) { return In(t, {4, 5, 13, 15, 21}); }
BOOL ItemTypeIsFormOrTable(WORD t) { return In(t, {1, 2, 274}); }
BOOL ItemTypeIsMenu(WORD t) { return In(t, {184, 271, 296, 298, 300}); }
BOOL ItemTypeIsNamedMenu(WORD t) { return In(t, {296, 300}); }
BOOL ItemTypeIsWindowsMenu(WORD t) { return In(t, {271, 300}); }
BOOL ItemTypeIsClassWindowDef(WORD t) { return Between(t, 246, 249) || Between(t, 288, 290); }
// Differs from ItemTypeIsClassWindowDef only in leaving out type 249.
BOOL ItemTypeIsClassObjectDef(WORD t) { return Between(t, 246, 248) || Between(t, 288, 290); }
BOOL ItemTypeIsClassOrWindow(WORD t) { return ItemTypeIsClassWindowDef(t) || ItemTypeIsContainerWindow(t); }
BOOL ItemTypeIsTableLike(WORD t) { return In(t, {2, 3, 273, 274}); }
BOOL ItemTypeIsChildTable(WORD t) { return In(t, {3, 273}); }
BOOL ItemTypeIsTopWindow(WORD t) { return In(t, {1, 2, 66, 274}); }
BOOL ItemTypeIsFormTableOrMdi(WORD t) { return In(t, {1, 2, 19, 274}); }
BOOL ItemTypeIsFormTableOrMdi2(WORD t) { return ItemTypeIsFormTableOrMdi(t); }
BOOL ItemTypeIsFormKind(WORD t) { return In(t, {1, 2, 3, 66, 270}) || Between(t, 246, 249); }
BOOL ItemTypeIsTableOrItsClass(WORD t) { return In(t, {2, 3, 248, 249}); }
BOOL ItemTypeIsWindowObjectKind(WORD t) { return In(t, {1, 2, 19, 66, 246, 247, 248, 274, 288, 290}); }
BOOL ItemTypeIsFormDialogOrToolBar(WORD t) { return In(t, {1, 66, 270}); }
BOOL ItemTypeIsTopLevelWindow(WORD t) { return In(t, {1, 2, 19, 66, 274}); }
BOOL ItemTypeIsQuery(WORD t) { return In(t, {273, 274}); }
BOOL ItemTypeIsGroupOrLabel(WORD t) { return In(t, {9, 12}); }
// Type 270 is missing here but present in ItemTypeIsWindow, so the two are not interchangeable;
// ItemTypeIsClassOrWindow builds on this one and rejects 270 too.
BOOL ItemTypeIsContainerWindow(WORD t) { return In(t, {1, 2, 3, 19, 66, 273, 274}); }
BOOL ItemTypeIsTopWindowOrClass(WORD t) { return In(t, {1, 2, 19, 66, 246, 247, 248, 274, 288, 290}); }
BOOL ItemTypeIsDefaultClassEntry(WORD t) { return Between(t, 304, 321) || Between(t, 370, 372); }
// Read from the type grammar, so it is FALSE for every type until ModelUseTypeGrammar has been
// given a block.
BOOL ItemTypeIsObjFunction(WORD t) { return (ModelTypeFlagsB(t) & kTypeBObjFunction) != 0; }
BOOL ItemTypeIsToolBar(WORD t) { return t == itype::FormToolBar; }
BOOL ItemTypeIsStruct(WORD t) { return In(t, {441, 442, 453}); }

// A null item gives FALSE before its type is asked for.
BOOL ItemTypeHasSourceName(HITEM item) {
  return item && !In(ItemGetType(item), {9, 12, 16, 17});
}

BOOL ItemTypeIsContentsObject(WORD t) {
  return ItemTypeIsWindowObject(t) &&
         (ItemTypeAllowsChild(itype::FormContents, t) || ItemTypeAllowsChild(itype::TableContents, t));
}

BOOL ItemTypeIsContentsObjectOfClass(WORD t) { return ItemTypeIsContentsObject(ItemTypeObjectOf(t)); }

// The map's 0 means that it has no object type for this code, which is then returned unchanged.
WORD ItemTypeObjectOf(WORD type) {
  WORD object = CmpClassTypeToObjectType(type);
  return object ? object : type;
}

WORD ItemTypeNormalizeWindow(WORD type) {
  if (type == itype::VantorChildTable) return itype::ChildTable;
  if (type == itype::VantorTableWindow) return itype::TableWindow;
  return type;
}

// Mapping to the object type first gives a class definition the same section as the windows it
// defines. Type 273, for example, is table-like and gets TableContents.
WORD ItemContentsTypeFor(WORD type) {
  WORD t = ItemTypeObjectOf(type);
  if (ItemTypeIsTableLike(t)) return itype::TableContents;
  if (t == itype::MDIWindow) return itype::MDIContents;
  return itype::FormContents;
}

BOOL ItemParentInDefaultsSet(HITEM item) {
  return In(ItemGetType(ItemParent(item)), {36, 44, 47, 51, 67, 101, 102, 120, 122, 125, 148, 150, 169, 170, 179, 185,
                                            187, 221, 272, 374});
}

// propType is not checked: Format gives 8, and any other type gives 20.
WORD ItemFormatIndexOffset(WORD propType) { return propType == itype::Format ? kFormatIndexAt : kInputMaskIndexAt; }
