// Class-derived properties: which properties an object takes from its
// class, the inherit and copy bits that record it, the placeholders that
// stand for a class value, name lists, class-key lookups and the setting of
// a property as the editors do it.
#pragma once

#include <string>

#include "model/item.h"

constexpr WORD kInheritListValue = 399;  // LIST placeholder: "Class Default"

// Class-derived items, class definitions, items inside one, and tool bars
// of such windows.
BOOL ItemIsClassRelated(HITEM item);
BOOL ItemIsDerivedGroupOrLabel(HITEM item);
BOOL ItemIsClassRefGroupOrLabel(HITEM item);
// The item holds the property: a field of its type, a child of that type,
// or, for propType its own type, its own value.
BOOL ItemHoldsProperty(HITEM item, WORD propType);
BOOL ItemCarriesInheritableProperty(HITEM item, WORD propType);
BOOL ItemInheritsProperty(HITEM item, WORD propType);

// The bits of the property record; the own text of a GroupBox or BkgdText
// is kept under ClassName.
BOOL ItemPropIsInherited(HITEM item, WORD propType);
BOOL ItemMarkPropInherited(HITEM item, WORD propType, BOOL on);
BOOL ItemPropIsCopied(HITEM item, WORD propType);
BOOL ItemMarkPropCopied(HITEM item, WORD propType, BOOL on);
BOOL ItemPropHasInheritValue(HITEM item, WORD propType);
BOOL ItemStoreInheritValue(HITEM item, WORD propType);
// Sets the inherit bit of every inheritable property the item carries;
// the size properties only withSizes.
BOOL ItemMarkInheritedProps(HITEM item, BOOL withSizes);

// Property values wherever the item keeps them (field, child or own).
std::string ItemPropText(HITEM item, WORD propType);
WORD ItemPropList(HITEM item, WORD propType);
BOOL ItemPropStore(HITEM item, WORD propType, BYTE kind, LPCVOID data, WORD len);
// Copies every data kind of the property from source to target.
BOOL ItemPropCopy(HITEM target, HITEM source, WORD propType);

// Class keys.
HITEM ClsFindByChildKey(HITEM root, int key);
HITEM ClsFindUseOfKey(HITEM root, HITEM item);
HITEM ClsFindDerivedByKey(HITEM root, HITEM item);
BOOL ClsItemNameIs(HITEM item, HITEM other);

// Name lists: {HITEM class, signed key, 0} entries in a growable far block.
// Keys: -1 every object of the class, -2 every class child reference,
// -3 the class references, any other the references of that key.
constexpr SHORT kNameKeyAll = -1;
constexpr SHORT kNameKeyChildRefs = -2;
constexpr SHORT kNameKeyClassRefs = -3;
typedef LPBYTE ClsNameList;
ClsNameList ClsNameListNew();
void ClsNameListFree(ClsNameList list);
void ClsNameListClear(ClsNameList list);
int ClsNameListCount(ClsNameList list);
// FALSE when the list cannot grow; the entry is then not added.
BOOL ClsNameListAdd(ClsNameList* list, HITEM classDef, SHORT key);
BOOL ClsNameListAddItem(ClsNameList* list, HITEM classDef, HITEM item);
HITEM ClsNameListItem(ClsNameList list, int index);
SHORT ClsNameListKey(ClsNameList list, int index);
// The first entry whose class's name is name; -1 when none.
int ClsNameListFind(ClsNameList list, const std::string& name);
// The entry for an object's ClassName whose key accepts key (0 for a
// class reference, the ClassChildRefKey for a class child reference).
int ClsNameListMatch(ClsNameList list, HITEM object, int key);

// Sets a property as the editors do: an inherit placeholder asks for the
// class value, any other value clears the inherit bit; a change on a class
// definition or inside one is handed on to what derives from it. 0 when
// the stored bytes were already the same.
BOOL ItemSetAttrNotify(HITEM item, WORD propType, BYTE kind, LPCVOID data, WORD len);
// Makes the item an instance of the named class.
BOOL OutlItemSetClass(WORD outline, HITEM item, LPCSTR className);

// Default classes of the object kinds (Application / Globals /
// DefaultClasses); "Standard" and the empty text mean none.
BOOL ClsGetDefaultClassName(WORD objectType, LPSTR buffer, WORD size, BOOL* none);
BOOL ClsSetDefaultClassName(WORD objectType, LPCSTR name);
HITEM ClsGetDefaultClass(WORD outline, WORD objectType);
BOOL OutlApplyDefaultClass(WORD outline, HITEM item);

// The same for the item's child of a type (searched through its subtree).
BOOL ItemSetChildAttrNotify(HITEM item, WORD childType, BYTE kind, LPCVOID data, WORD len);
// Replaces the item's property record by its class default record, keeping
// its class key inside a class definition, and resets its class tool bars.
BOOL ItemResetForClass(HITEM item);
