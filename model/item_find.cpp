#include "model/item_find.h"

#include "model/derivation_guard.h"

#include <cstring>
#include <vector>

#include "model/class_names.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "platform/kernel/bytes.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/item_walk.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/property_records.h"
#include "model/type_groups.h"
#include "model/type_info.h"

namespace {


bool Keeps(HITEM h, WORD type) { return ItemTypeHasDataField(ItemGetType(h), type); }

HITEM Search(HITEM h, WORD type, BOOL recurse, bool fieldsCount) {
  // With recurse, a field on the item wins over any child. This test is repeated at each level the
  // search enters.
  if (fieldsCount && recurse && Keeps(h, type)) return h;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) {
    WORD t = ItemGetType(c);
    if (t == type) return c;
    // A container can itself be the match, but the search does not go down into it. Only the item
    // a search starts from has its children examined whatever its type.
    if (recurse && !ItemTypeIsSearchContainer(t))
      if (HITEM r = Search(c, type, TRUE, fieldsCount)) return r;
  }
  return 0;
}

bool Matches(HITEM c, WORD type, BYTE kind, LPCVOID bytes, WORD len) {
  // Type 0 accepts every type. The data must agree in length as well as in content.
  if (type && ItemGetType(c) != type) return false;
  WORD have = 0;
  BYTE* data = ItemFindAttr(c, kind, &have);
  return data && have == len && (!len || std::memcmp(data, bytes, len) == 0);
}

HITEM SectionWithReal(HITEM h, WORD type) {
  HITEM s = ItemFindChildOfType(h, type, FALSE);
  return s && ItemGetType(s) == type && ItemFirstRealChild(s) ? s : 0;
}

struct KeyFind {
  int key;
  HITEM found;
};

BOOL FindKey(HITEM item, LPVOID data) {
  auto* k = static_cast<KeyFind*>(data);
  // Returns TRUE until the key is met, then stores the item and returns FALSE.
  if (ItemGetClassChildKey(item) != k->key) return TRUE;
  k->found = item;
  return FALSE;
}

HITEM BaseClassOf(HITEM derived, BOOL resolved) {
  if (!resolved) return ClsClassOf(derived, TRUE);
  WORD len = 0;
  BYTE* data = ItemFindAttr(derived, DK_HITEM, &len);
  return data && len == 4 ? tarn::get32(data) : 0;
}

struct Inherit {
  WORD type;
  BOOL resolved;
  ClsDerivationPath path;  // class definitions on the way

  HITEM InClass(HITEM cls, int key) {
    // A class that the path does not admit yields 0, which keeps circular derivations from
    // recursing without end. It leaves the path afterwards, so another branch may visit it again.
    if (!ClsPathEnter(&path, cls)) return 0;
    HITEM r = InClassOnce(cls, key);
    ClsPathLeave(&path, cls);
    return r;
  }

  HITEM InClassOnce(HITEM cls, int key) {
    HITEM start = cls;
    if (key > 0) {
      KeyFind k{key, 0};
      ItemWalkTree(cls, FindKey, TRUE, TRUE, &k);
      if (!(start = k.found)) return 0;
    }
    if (HITEM s = SectionWithReal(start, type)) return s;
    if (start != cls && ItemIsClassRef(start)) return Any(ClsClassOf(start, !resolved), 0);
    int baseKey = start == cls ? 0 : ItemGetClassChildRefKey(start);
    HITEM derived = ItemFindChildOfType(cls, itype::DerivedFrom, FALSE);
    if (!derived || ItemGetType(derived) != itype::DerivedFrom) return 0;
    for (HITEM d = ItemFirstRealChild(derived); d; d = ItemNextRealSibling(d)) {
      HITEM base = BaseClassOf(d, resolved);
      if (!base || ItemGetType(base) != ItemGetType(cls)) continue;
      if (HITEM r = InClass(base, baseKey)) return r;
    }
    return 0;
  }

  HITEM Any(HITEM h, int key) {
    if (!h) return 0;
    if (ItemIsClassDef(h)) return InClass(h, key);
    if (ItemIsClassChildRef(h)) return Any(ItemEnclosingClassItem(ItemParent(h)), ItemGetClassChildRefKey(h));
    if (ItemIsClassRef(h)) {
      if (HITEM s = SectionWithReal(h, type)) return s;
      return Any(ClsClassOf(h, !resolved), key);
    }
    return SectionWithReal(h, type);
  }
};

}  // namespace

BOOL ItemTypeIsSearchContainer(WORD type) {
  switch (type) {
    case itype::FormContents:
    case itype::FormToolBar:
    case itype::MDIContents:
    case itype::Menu:
    case itype::NamedPopupMenuList:
    case itype::TableContents:
    case itype::WindowFunctions:
    case itype::WindowParameters:
    case itype::FormVariables:
    case itype::OnActions:
    case itype::ClassVars:
    case itype::ClassFunctions:
    case itype::InstanceVars:
    case itype::DerivedFrom: return TRUE;
    default: return FALSE;
  }
}

HITEM ItemFindChildOfType(HITEM h, WORD type, BOOL recurse) {
  if (!ItemPtr(h)) return 0;
  if (HITEM r = Search(h, type, recurse, true)) return r;
  // Without recurse the children are tried first, and the item itself is the answer only if none
  // of them matches.
  return !recurse && Keeps(h, type) ? h : 0;
}

HITEM OutlItemFindChildOfType(WORD outline, HITEM h, WORD type, BOOL recurse) {
  return OutlCall(outline, ItemFindChildOfType, h, type, recurse);
}

HITEM ItemFindFieldOrDescendant(HITEM h, WORD type) {
  if (!ItemPtr(h)) return 0;
  if (Keeps(h, type)) return h;
  // Only h itself may answer through a field. Below it the search accepts items of the type and
  // ignores fields.
  return Search(h, type, TRUE, false);
}

HITEM ItemFindByTypePathList(HITEM h, const int* path) {
  if (!h) {
    BYTE* hdr = OutlCurrentHeader();
    h = hdr ? tarn::get32(hdr + ohdr::hItemTop) : 0;
  }
  for (; h && path && *path; ++path) {
    // This entry ends the path at once, and entries after it are not read.
    if (*path == kPathFirstReal) return ItemFirstRealChild(h);
    HITEM c = ItemFindChildOfType(h, static_cast<WORD>(*path), FALSE);
    // A type kept as a field answers with h itself; a path wants the child.
    h = c && ItemGetType(c) == static_cast<WORD>(*path) ? c : 0;
  }
  return h;
}

HITEM OutlItemFindByTypePathListIn(WORD outline, HITEM h, const int* path) {
  return OutlCall(outline, ItemFindByTypePathList, h, path);
}

// Checks each child before its descendants. Unlike the search by type, it also goes down into
// containers.
HITEM ItemFindChildWithAttr(HITEM parent, WORD type, BYTE kind, LPCVOID bytes, WORD len, BOOL recurse) {
  for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c)) {
    if (Matches(c, type, kind, bytes, len)) return c;
    if (recurse)
      if (HITEM r = ItemFindChildWithAttr(c, type, kind, bytes, len, TRUE)) return r;
  }
  return 0;
}

HITEM ItemFindSiblingWithAttr(HITEM h, WORD type, BYTE kind, LPCVOID bytes, WORD len) {
  // The test includes h itself, so a caller that wants the next match must pass the sibling after
  // the last one.
  for (HITEM c = h; c; c = ItemNextSibling(c))
    if (Matches(c, type, kind, bytes, len)) return c;
  return 0;
}

HITEM ItemTableColumn(HITEM table, int n) {
  if (!ItemTypeIsTableLike(ItemGetType(table)) || n < 0) return 0;
  HITEM contents = ItemFindChildOfType(table, itype::TableContents, FALSE);
  if (!contents || ItemGetType(contents) != itype::TableContents) return 0;
  // Columns count from 0 among the real children: n = 2 takes two steps and gives the third. Too
  // large an n gives 0.
  HITEM c = ItemFirstRealChild(contents);
  while (c && n--) c = ItemNextRealSibling(c);
  return c;
}

HITEM ItemFindInheritedSection(HITEM h, int classChildKey, WORD type, BOOL resolved) {
  Inherit in{type, resolved, {}};
  // The key is used only when h is a class definition. For other items the search works out the
  // key from the references it follows.
  if (ItemIsClassDef(h)) return in.InClass(h, classChildKey);
  return in.Any(h, 0);
}

HITEM OutlFindUdvMap(LPCSTR name) {
  HITEM maps = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::ExtFunctions, itype::UDVMaps);
  if (!maps || !name) return 0;
  for (HITEM c = ItemFirstChild(maps); c; c = ItemNextSibling(c)) {
    WORD len = 0;
    BYTE* text = ItemFindAttr(c, DK_TEXT, &len);
    size_t n = std::strlen(name);
    // The stored text may or may not include its terminating zero: a 3-character name matches
    // length 3, or length 4 with a zero at the end.
    if (text && (len == n || (len == n + 1 && !text[n])) && std::memcmp(text, name, n) == 0) return c;
  }
  return 0;
}
