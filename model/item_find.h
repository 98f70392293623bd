// Searches in the current outline: by type, by type path, by data record,
// table columns and sections inherited through classes. Each answers a
// handle, 0 when nothing is found.
#pragma once

#include <initializer_list>

#include "model/item.h"

// The container sections that a search with recursion does not enter.
BOOL ItemTypeIsSearchContainer(WORD type);

HITEM ItemFindChildOfType(HITEM h, WORD type, BOOL recurse);
HITEM ItemFindFieldOrDescendant(HITEM h, WORD type);
HITEM OutlItemFindChildOfType(WORD outline, HITEM h, WORD type, BOOL recurse);

// A type path: types in turn, each the first child of that type; -1 selects
// the first real child and ends the path; the list ends at 0. From the root
// when h is 0.
constexpr int kPathFirstReal = -1;
HITEM ItemFindByTypePathList(HITEM h, const int* path);
template <class... T>
HITEM ItemFindByTypePath(HITEM h, T... types) {
  const int path[] = {static_cast<int>(types)..., 0};
  return ItemFindByTypePathList(h, path);
}
HITEM OutlItemFindByTypePathListIn(WORD outline, HITEM h, const int* path);
template <class... T>
HITEM OutlItemFindByTypePath(WORD outline, HITEM h, T... types) {
  const int path[] = {static_cast<int>(types)..., 0};
  return OutlItemFindByTypePathListIn(outline, h, path);
}

// The first raw child (of the type, any type for 0) whose record of the
// data kind holds exactly the len bytes given; with recurse each child's
// subtree is searched before its next sibling.
HITEM ItemFindChildWithAttr(HITEM parent, WORD type, BYTE kind, LPCVOID bytes, WORD len, BOOL recurse);
HITEM ItemFindSiblingWithAttr(HITEM h, WORD type, BYTE kind, LPCVOID bytes, WORD len);

// The n-th real child (from 0) of a table's TableContents section.
HITEM ItemTableColumn(HITEM table, int n);

// A section of the type with at least one real child, in h or through its
// class derivation. Classes that derive from each other are entered once.
HITEM ItemFindInheritedSection(HITEM h, int classChildKey, WORD type, BOOL resolved);

// The child of Application / Globals / ExtFunctions / UDVMaps whose text is
// name.
HITEM OutlFindUdvMap(LPCSTR name);
