/*
 * Finds a property's value in one of three places, tried in a fixed order: the item's own record,
 * a field of its property record, or a child item of that type. On top of this it keeps the
 * inherit and copy bits that tell a class value from a local one. ItemSetAttrNotify joins the two:
 * it compares the bytes, resolves or stores the value, hands the change on to the class's
 * instances and then notifies. Giving an item a class resets its record first, then stores the
 * name, sets the bits and resolves the values. Name lists and key searches link class definitions
 * with the objects that refer to them.
 */
#include "model/class_props.h"

#include <cstring>
#include <vector>

#include "model/class_type_maps.h"
#include "model/change_notify.h"
#include "model/class_inherit.h"
#include "model/class_mirror.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/item_walk.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "model/type_groups.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"

namespace {

WORD TypeOf(HITEM h) { return h ? ItemGetType(h) : 0; }
// A code that is already resolved passes through unchanged, so the functions below can hand their
// p on to one another.
WORD Own(HITEM item, WORD propType) { return propType == kOwnTypeProperty ? TypeOf(item) : propType; }

bool IsPosition(WORD p) {
  switch (p) {
    case itype::BeginX:
    case itype::BeginY:
    case itype::EndX:
    case itype::EndY:
    case itype::WindowLeft:
    case itype::WindowTop:
      return true;
    default:
      return false;
  }
}

bool IsSize(WORD p) {
  return p == itype::ColumnWidth || p == itype::WindowHeight || p == itype::WindowWidth || p == itype::FormToolBarSize;
}

// The property the bits are kept under.
WORD BitType(HITEM item, WORD propType) {
  WORD p = Own(item, propType);
  return p == TypeOf(item) && ItemTypeIsGroupOrLabel(p) ? itype::ClassName : p;
}

std::string TextOfBytes(const BYTE* d, WORD len) {
  if (!d) return {};
  // Stops at the first zero or at len, so a record without a terminator is never read past its
  // end. "AB" and a zero with len 3 gives two characters.
  WORD n = 0;
  while (n < len && d[n]) ++n;
  return std::string(reinterpret_cast<const char*>(d), n);
}

// Name-list block: word capacity, word count, 8 spare bytes, entries.
constexpr DWORD kListHeader = 12, kListEntry = 8, kListNewBytes = 52, kListGrowBytes = 80;

// State of one key search, passed through the tree walk; found stays 0 unless an item matches.
struct KeyFind {
  int key;
  WORD which;  // ClassChildKey or ClassChildRefKey
  std::string name;
  bool byName;
  HITEM found;
};

// Returns TRUE to pass over an item and FALSE once a match is recorded, so the first match stands.
BOOL FindKeyStep(HITEM h, LPVOID data) {
  auto* k = static_cast<KeyFind*>(data);
  int key = k->which == itype::ClassChildKey ? ItemGetClassChildKey(h) : ItemGetClassChildRefKey(h);
  if (key != k->key) return TRUE;
  // Reference keys are numbered per class, so the same key can occur under references to different
  // classes; the class name tells them apart.
  if (k->byName && (!ItemIsClassChildRef(h) || ClsClassNameOf(h) != k->name)) return TRUE;
  k->found = h;
  return FALSE;
}

}  // namespace

BOOL ItemIsDerivedGroupOrLabel(HITEM item) { return ItemIsClassDerived(item) && ItemTypeIsGroupOrLabel(TypeOf(item)); }
BOOL ItemIsClassRefGroupOrLabel(HITEM item) { return ItemIsClassRef(item) && ItemTypeIsGroupOrLabel(TypeOf(item)); }

BOOL ItemIsClassRelated(HITEM item) {
  if (!item) return FALSE;
  if (ItemIsClassDerived(item) || ItemIsClassDef(item) || ItemHasEnclosingClassDef(item)) return TRUE;
  return ItemIsToolBarOfClass(item);
}

BOOL ItemHoldsProperty(HITEM item, WORD propType) {
  if (!item) return FALSE;
  WORD p = Own(item, propType);
  // An item holds its own type even when no value is stored for it.
  if (p == TypeOf(item)) return TRUE;
  if (ItemTypeHasDataField(TypeOf(item), p)) return TRUE;
  return ItemFindChildOfType(item, p, TRUE) != 0;
}

BOOL ItemCarriesInheritableProperty(HITEM item, WORD propType) {
  if (!ItemIsClassRelated(item)) return FALSE;
  WORD p = Own(item, propType);
  bool ownText = p == TypeOf(item) && ItemTypeIsGroupOrLabel(p);
  if (ownText) return TRUE;
  if (ItemTypeIsInheritableAttr(p) && ItemHoldsProperty(item, p)) return TRUE;
  // A container window also carries what its tool bar holds, even when the window itself has no
  // such property.
  if (ItemTypeIsInheritableAttr(p) && ItemTypeIsContainerWindow(TypeOf(item))) {
    HITEM bar = ItemFindChildOfType(item, itype::FormToolBar, FALSE);
    if (bar && ItemHoldsProperty(bar, p)) return TRUE;
  }
  // Positions count only for a class child reference or an item inside a class definition;
  // elsewhere an object's place is its own.
  if (IsPosition(p) && ItemHoldsProperty(item, p) && (ItemIsClassChildRef(item) || ItemHasEnclosingClassDef(item)))
    return TRUE;
  return FALSE;
}

// Narrower than ItemCarriesInheritableProperty: an item that merely sits inside a class definition
// carries properties for others to take but inherits none itself.
BOOL ItemInheritsProperty(HITEM item, WORD propType) {
  if (!item) return FALSE;
  WORD p = Own(item, propType);
  if (!(ItemIsClassDerived(item) || ItemIsClassDef(item) || ItemIsToolBarOfClass(item))) return FALSE;
  if (IsPosition(p) && !ItemIsClassChildRef(item)) return FALSE;
  return ItemCarriesInheritableProperty(item, p);
}

BOOL ItemPropIsInherited(HITEM item, WORD propType) { return ItemTestInheritBit(item, BitType(item, propType)); }
BOOL ItemMarkPropInherited(HITEM item, WORD propType, BOOL on) {
  return ItemSetInheritBit(item, BitType(item, propType), on);
}
BOOL ItemPropIsCopied(HITEM item, WORD propType) { return ItemTestCopyBit(item, BitType(item, propType)); }
BOOL ItemMarkPropCopied(HITEM item, WORD propType, BOOL on) { return ItemSetCopyBit(item, BitType(item, propType), on); }

std::string ItemPropText(HITEM item, WORD propType) {
  WORD p = Own(item, propType);
  WORD len = 0;
  if (p == TypeOf(item)) {
    const BYTE* d = ItemFindAttr(item, DK_TEXT, &len);
    return TextOfBytes(d, len);
  }
  if (ItemTypeHasDataField(TypeOf(item), p)) {
    const BYTE* d = ItemFieldData(item, p, DK_TEXT, &len);
    return TextOfBytes(d, len);
  }
  HITEM c = ItemFindChildOfType(item, p, TRUE);
  const BYTE* d = c ? ItemFindAttr(c, DK_TEXT, &len) : nullptr;
  return TextOfBytes(d, len);
}

WORD ItemPropList(HITEM item, WORD propType) {
  WORD p = Own(item, propType);
  if (p == TypeOf(item)) {
    WORD len = 0;
    const BYTE* d = ItemFindAttr(item, DK_LIST, &len);
    // Only a record of exactly two bytes is read as a LIST value; otherwise the type's default is
    // the answer.
    return d && len == 2 ? tarn::get16(d) : ItemTypeDefaultValue(p);
  }
  return ItemGetListValue(item, p);
}

// Writes only to a place that exists: with neither a field nor a child of the type it answers
// FALSE and creates nothing.
BOOL ItemPropStore(HITEM item, WORD propType, BYTE kind, LPCVOID data, WORD len) {
  WORD p = Own(item, propType);
  if (!item) return FALSE;
  if (p == TypeOf(item)) return ItemStoreAttr(item, kind, data, len);
  if (ItemTypeHasDataField(TypeOf(item), p)) return ItemSetField(item, p, kind, data, len);
  HITEM c = ItemFindChildOfType(item, p, TRUE);
  return c ? ItemStoreAttr(c, kind, data, len) : FALSE;
}

BOOL ItemPropCopy(HITEM target, HITEM source, WORD propType) {
  WORD p = Own(target, propType);
  // When both types keep the property as a field, the field is copied in one call; otherwise each
  // data kind is moved separately, which also works between a field and a child.
  if (ItemTypeHasDataField(TypeOf(target), p) && ItemTypeHasDataField(TypeOf(source), p))
    return ItemCopyField(p, source, target);
  BOOL ok = TRUE;
  for (const BYTE* k = ItemTypeDataKinds(p); k && *k; ++k) {
    WORD n = 0;
    const BYTE* d = nullptr;
    if (ItemTypeHasDataField(TypeOf(source), p)) d = ItemFieldData(source, p, *k, &n);
    else if (HITEM c = ItemFindChildOfType(source, p, TRUE)) d = ItemFindAttr(c, *k, &n);
    // A kind that the source lacks is no failure, and the target keeps its own record of that
    // kind.
    if (!d) continue;
    // The bytes are copied out first because a store in the same segment can make the pointer d
    // invalid.
    std::vector<BYTE> copy(d, d + n);
    // The store stands before "&& ok" so that one failed kind does not keep the later kinds from
    // being copied.
    ok = ItemPropStore(target, p, *k, copy.data(), static_cast<WORD>(copy.size())) && ok;
  }
  return ok;
}

BOOL ItemPropHasInheritValue(HITEM item, WORD propType) {
  WORD p = Own(item, propType);
  BYTE kind = ItemTypeValueKind(p);
  // Empty text with the inherit bit set is a class value that happens to be empty, not a request
  // for one.
  if (kind == DK_TEXT) return ItemPropText(item, p).empty() && !ItemPropIsInherited(item, p);
  if (kind == DK_LIST) return ItemPropList(item, p) == kInheritListValue;
  return FALSE;
}

// Writes the placeholder only and leaves the inherit bit alone. For text it is a single zero byte,
// for a LIST the value 399; other kinds have no placeholder and give FALSE.
BOOL ItemStoreInheritValue(HITEM item, WORD propType) {
  WORD p = Own(item, propType);
  BYTE kind = ItemTypeValueKind(p);
  if (kind == DK_TEXT) return ItemPropStore(item, p, DK_TEXT, "", 1);
  if (kind == DK_LIST) {
    BYTE v[2];
    tarn::put16(v, kInheritListValue);
    return ItemPropStore(item, p, DK_LIST, v, 2);
  }
  return FALSE;
}

// Only sets bits and never clears one, so stale marks must be removed beforehand.
BOOL ItemMarkInheritedProps(HITEM item, BOOL withSizes) {
  if (!item) return FALSE;
  WORD type = TypeOf(item);
  if (ItemTypeIsGroupOrLabel(type)) ItemMarkPropInherited(item, type, TRUE);
  WORD count = 0;
  // The list is allocated for the caller, which is why it is freed after the loop.
  LPWORD fields = ItemTypeFieldList(type, &count);
  for (WORD i = 0; i < count; ++i) {
    WORD p = fields[i];
    if (IsSize(p) && !withSizes) continue;
    if (ItemCarriesInheritableProperty(item, p)) ItemMarkPropInherited(item, p, TRUE);
  }
  if (fields) MemFarFree(fields);
  if (ItemTypeIsContainerWindow(type))
    for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c))
      if (ItemIsToolBarInClass(c)) ItemMarkInheritedProps(c, withSizes);
  return TRUE;
}

HITEM ClsFindByChildKey(HITEM root, int key) {
  KeyFind k{key, itype::ClassChildKey, {}, false, 0};
  ItemWalkTree(root, FindKeyStep, TRUE, TRUE, &k);
  return k.found;
}

// Goes from a reference to its origin: an item with reference key 5 finds the item under root
// whose child key is 5.
HITEM ClsFindUseOfKey(HITEM root, HITEM item) { return ClsFindByChildKey(root, ItemGetClassChildRefKey(item)); }

// Goes the other way, from an item inside a class definition to the first reference to it under
// root. The reference must carry the item's key and name the class around the item's parent.
HITEM ClsFindDerivedByKey(HITEM root, HITEM item) {
  HITEM cls = ItemEnclosingClassDef(ItemParent(item));
  KeyFind k{ItemGetClassChildKey(item), itype::ClassChildRefKey, ClsDefName(cls), true, 0};
  ItemWalkTree(root, FindKeyStep, TRUE, TRUE, &k);
  return k.found;
}

BOOL ClsItemNameIs(HITEM item, HITEM other) { return ClsClassNameOf(item) == ClsOwnText(other); }

ClsNameList ClsNameListNew() {
  auto list = static_cast<LPBYTE>(MemAllocFar(kListNewBytes));
  // The capacity is worked out from the block size: (52 - 12) / 8 = 5 entries.
  if (list) tarn::put16(list, static_cast<WORD>((kListNewBytes - kListHeader) / kListEntry));
  return list;
}

void ClsNameListFree(ClsNameList list) {
  if (list) MemFarFree(list);
}
void ClsNameListClear(ClsNameList list) {
  // Only the count is reset; the block and its capacity stay for reuse.
  if (list) tarn::put16(list + 2, 0);
}
int ClsNameListCount(ClsNameList list) { return list ? tarn::get16(list + 2) : 0; }

// Takes the address of the list because growing can move the block; a pointer the caller kept from
// before may then be stale.
BOOL ClsNameListAdd(ClsNameList* list, HITEM classDef, SHORT key) {
  if (!list || !*list) return FALSE;
  WORD capacity = tarn::get16(*list), count = tarn::get16(*list + 2);
  if (count >= capacity) return FALSE;
  BYTE* e = *list + kListHeader + kListEntry * count;
  tarn::put32(e, classDef);
  tarn::put16(e + 4, static_cast<WORD>(key));
  tarn::put16(e + 6, 0);
  tarn::put16(*list + 2, ++count);
  // The block grows ahead of need, when fewer than two entries are free. Adding the fourth of 5
  // gives 12 + 40 + 80 = 132 bytes, a capacity of (132 - 12) / 8 = 15.
  if (capacity - count < 2) {
    DWORD bytes = kListHeader + kListEntry * capacity + kListGrowBytes;
    auto grown = static_cast<LPBYTE>(MemFarReAlloc(*list, bytes));
    if (!grown) {
      // The old block is still in use after a failed growth, so taking the count back removes the
      // new entry.
      tarn::put16(*list + 2, --count);
      return FALSE;
    }
    *list = grown;
    tarn::put16(grown, static_cast<WORD>((bytes - kListHeader) / kListEntry));
  }
  return TRUE;
}

BOOL ClsNameListAddItem(ClsNameList* list, HITEM classDef, HITEM item) {
  // Without an item the entry stands for the references to the class itself, otherwise for those
  // with the item's child key.
  return ClsNameListAdd(list, classDef, item ? static_cast<SHORT>(ItemGetClassChildKey(item)) : kNameKeyClassRefs);
}

HITEM ClsNameListItem(ClsNameList list, int index) {
  return list && index >= 0 && index < ClsNameListCount(list) ? tarn::get32(list + kListHeader + kListEntry * index)
                                                                : 0;
}

// An index out of range gives 0, which can also be a real key, so the index must be checked
// against the count.
SHORT ClsNameListKey(ClsNameList list, int index) {
  return list && index >= 0 && index < ClsNameListCount(list)
             ? static_cast<SHORT>(tarn::get16(list + kListHeader + kListEntry * index + 4))
             : 0;
}

// Names are read from the class items at each search, so the list needs no update when a class is
// renamed.
int ClsNameListFind(ClsNameList list, const std::string& name) {
  for (int i = 0; i < ClsNameListCount(list); ++i)
    if (ClsOwnText(ClsNameListItem(list, i)) == name) return i;
  return -1;
}

int ClsNameListMatch(ClsNameList list, HITEM object, int key) {
  std::string name = ClsClassNameOf(object);
  for (int i = 0; i < ClsNameListCount(list); ++i) {
    if (ClsOwnText(ClsNameListItem(list, i)) != name) continue;
    SHORT k = ClsNameListKey(list, i);
    // An object with key 3 is accepted by entries -1, -2 and 3, one with key 0 by -1, -3 and 0.
    // The first such entry in list order wins.
    if (k == kNameKeyAll || (k == kNameKeyChildRefs && key > 0) || (k == kNameKeyClassRefs && key == 0) ||
        (k >= 0 && k == key))
      return i;
  }
  return -1;
}

BOOL ItemSetAttrNotify(HITEM item, WORD propType, BYTE kind, LPCVOID data, WORD len) {
  if (!item) return FALSE;
  WORD p = Own(item, propType);
  // The same bytes again change nothing.
  {
    WORD n = 0;
    const BYTE* old = nullptr;
    if (p == TypeOf(item)) old = ItemFindAttr(item, kind, &n);
    else if (ItemTypeHasDataField(TypeOf(item), p)) old = ItemFieldData(item, p, kind, &n);
    else if (HITEM c = ItemFindChildOfType(item, p, TRUE)) old = ItemFindAttr(c, kind, &n);
    // This return comes before any bit is touched, so writing an inherited value back as it stands
    // leaves it inherited.
    if (old && n == len && (len == 0 || std::memcmp(old, data, len) == 0)) return 0;
  }
  BOOL inherits = ItemInheritsProperty(item, p);
  // Wider than inherits: a change to an item inside a class definition must reach the instances
  // even if the item inherits nothing.
  BOOL related = inherits || ItemCarriesInheritableProperty(item, p);
  // A class window's tool bar gets its class through its parent, so the parent is used for class
  // lookups and the tool bar's type is passed along.
  HITEM classSide = ItemIsToolBarInClass(item) ? ItemParent(item) : item;
  bool placeholder = (kind == DK_TEXT && (len == 0 || static_cast<const BYTE*>(data)[0] == 0)) ||
                     (kind == DK_LIST && len == 2 && tarn::get16(static_cast<const BYTE*>(data)) == kInheritListValue);
  BOOL stored;
  // A placeholder is resolved to the class value only where the property inherits; elsewhere empty
  // text is stored as an ordinary value.
  if (inherits && placeholder) {
    stored = classSide != item ? ClsResolveInherited(classSide, TypeOf(item), p) : ClsResolveInherited(item, 0, p);
  } else {
    if (inherits) {
      // A local value replaces the class value, so the inherit bit goes; on a class definition the
      // copy bit goes with it.
      ItemMarkPropInherited(item, p, FALSE);
      if (ItemIsClassDef(classSide)) ItemMarkPropCopied(item, p, FALSE);
    }
    stored = ItemPropStore(item, p, kind, data, len);
  }
  if (related) {
    HITEM cls = ItemIsClassDef(classSide) ? classSide : ItemEnclosingClassDef(classSide);
    // The second argument is 0 when the class definition itself changed, else the item inside it.
    if (cls) ClsUpdateInstances(cls, cls == item ? 0 : item, classSide != item ? TypeOf(item) : 0, p);
  }
  if (stored) ItemNotifyChanged(0, item, p, FALSE);
  return stored;
}

BOOL OutlItemSetClass(WORD outline, HITEM item, LPCSTR className) {
  return OutlCall(outline, [](HITEM h, LPCSTR name) -> BOOL {
    if (!h) return FALSE;
    ItemSetClassRef(h, TRUE);
    const char* text = name ? name : "";
    // The length includes the closing zero, so a null name is stored as empty text of one byte.
    WORD len = static_cast<WORD>(std::strlen(text) + 1);
    if (!ItemIsWindowItem(h)) return ItemPropStore(h, itype::ClassName, DK_TEXT, text, len);
    // The reset replaces the property record, so the name and the inherit bits must be written
    // after it.
    ItemResetForClass(h);
    BOOL ok = ItemPropStore(h, itype::ClassName, DK_TEXT, text, len);
    ItemMarkInheritedProps(h, FALSE);
    ClsResolveInherited(h, 0, 0);
    if (ItemIsClassItem(h)) ClsRefreshObject(OutlCurrentIndex(), h);
    ItemNotifyChanged(0, h, itype::ClassName, FALSE);
    return ok;
  }, item, className);
}

namespace {

HITEM DefaultEntry(WORD objectType) {
  WORD entryType = CmpObjectTypeToDefClass(objectType);
  HITEM section = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::DefaultClasses);
  if (!entryType || !section) return 0;
  for (HITEM c = ItemFirstChild(section); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == entryType) return c;
  return 0;
}

}  // namespace

BOOL ClsGetDefaultClassName(WORD objectType, LPSTR buffer, WORD size, BOOL* none) {
  std::string name = ClsOwnText(DefaultEntry(objectType));
  // Set before the buffer is looked at, so a caller may pass no buffer just to ask whether there
  // is a default class.
  BOOL isNone = name.empty() || name == "Standard";
  if (none) *none = isNone;
  if (!buffer || !size) return !isNone;
  // A long name is cut to leave room for the zero: with size 5, "Orders" becomes "Orde". The
  // result does not report the cut.
  size_t n = name.size() < size ? name.size() : size - 1u;
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return !isNone;
}

BOOL ClsSetDefaultClassName(WORD objectType, LPCSTR name) {
  HITEM entry = DefaultEntry(objectType);
  if (!entry) return FALSE;
  const char* text = !name || std::strcmp(name, "Standard") == 0 ? "" : name;
  BOOL ok = ItemStoreAttr(entry, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1));
  if (ok) ItemNotifyChanged(0, entry, kOwnTypeProperty, FALSE);
  return ok;
}

HITEM ClsGetDefaultClass(WORD outline, WORD objectType) {
  return OutlCall(outline, [](WORD type) -> HITEM {
    char name[80];
    BOOL none = TRUE;
    ClsGetDefaultClassName(type, name, sizeof name, &none);
    if (none) return 0;
    HITEM cls = ClsFindClassByName(name);
    // A class of the right name but for another kind of object is refused: object type 1 needs a
    // definition of type 247.
    return cls && ItemGetType(cls) == CmpObjectTypeToClassType(type) ? cls : 0;
  }, objectType);
}

BOOL OutlApplyDefaultClass(WORD outline, HITEM item) {
  WORD type = OutlCall(outline, [](HITEM h) { return h ? ItemGetType(h) : WORD{0}; }, item);
  HITEM cls = ClsGetDefaultClass(outline, type);
  if (!cls) return FALSE;
  // The name is taken as a string of its own, so it outlives the call into the outline.
  std::string name = OutlCall(outline, [](HITEM c) { return ClsOwnText(c); }, cls);
  return OutlItemSetClass(outline, item, name.c_str());
}

BOOL ItemSetChildAttrNotify(HITEM item, WORD childType, BYTE kind, LPCVOID data, WORD len) {
  HITEM child = ItemFindChildOfType(item, childType, TRUE);
  // The child becomes the item and its own type the property, so inheritance is judged for the
  // child and not for its parent.
  return child ? ItemSetAttrNotify(child, kOwnTypeProperty, kind, data, len) : FALSE;
}

BOOL ItemResetForClass(HITEM item) {
  if (!item) return FALSE;
  bool inClass = ItemEnclosingClassDef(ItemParent(item)) != 0;
  // Read before the reset, which would otherwise lose the key by which references find this item.
  int key = inClass ? ItemGetClassChildKey(item) : 0;
  BOOL ok = TRUE;
  if (ItemGetPropRecord(item, nullptr)) ok = ItemResetPropertyRecord(item);
  if (ok && inClass && key) {
    BYTE v[2];
    tarn::put16(v, static_cast<WORD>(key));
    ok = ItemPropStore(item, itype::ClassChildKey, DK_INT, v, 2);
  }
  // Tool bars are reset even if the window's own reset failed; a failure is remembered but does
  // not stop the loop.
  if (ItemTypeIsContainerWindow(TypeOf(item)))
    for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c))
      if (ItemIsToolBarInClass(c) && ItemGetPropRecord(c, nullptr) && !ItemResetPropertyRecord(c)) ok = FALSE;
  return ok;
}
