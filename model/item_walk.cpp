/*
 * Visits groups of items in the current outline and hands each to a callback, whose FALSE stops
 * the whole walk at once. Most walks locate a section under Globals or a window and loop over its
 * real children; ItemWalkTree also recurses into nested form kinds, and ItemCollectTree uses it to
 * gather handles into a growing block. The next sibling is read after the callback returns, so a
 * callback must not free or unlink the item it is given. A separate iterator steps through the
 * static type lists and keeps its position in the caller's structure.
 */
#include "model/item_walk.h"

#include "model/item_class.h"
#include "platform/kernel/bytes.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/memory.h"
#include "model/type_groups.h"
#include "model/type_info.h"

namespace {

constexpr int kCollectStep = 10;

bool HasToolBar(WORD t) {
  switch (t) {
    case 1: case 2: case 19: case 66: case 246: case 247: case 248: case 288: case 290: case 274: return true;
    default: return false;
  }
}

HITEM Section(HITEM h, WORD type) {
  HITEM s = ItemFindChildOfType(h, type, FALSE);
  // The type is checked again so that callers get either the section they asked for or 0.
  return s && ItemGetType(s) == type ? s : 0;
}

BOOL WalkChildren(HITEM section, ItemWalkFn fn, BOOL recurse, BOOL withToolBar, LPVOID data) {
  for (HITEM c = ItemFirstRealChild(section); c; c = ItemNextRealSibling(c)) {
    // The child is reported before its own contents, so parents precede their descendants.
    if (!fn(c, data)) return FALSE;
    if (recurse && ItemTypeIsFormKind(ItemGetType(c)) && !ItemWalkTree(c, fn, recurse, withToolBar, data))
      return FALSE;
  }
  return TRUE;
}

BOOL ForEachReal(HITEM parent, ItemWalkFn fn, LPVOID data) {
  // Comment-like items are skipped by both navigation calls.
  for (HITEM c = ItemFirstRealChild(parent); c; c = ItemNextRealSibling(c))
    if (!fn(c, data)) return FALSE;
  return TRUE;
}

HITEM Globals() { return ItemFindByTypePath(0, itype::Application, itype::Globals); }

struct Collect {
  HITEM_FAR* array;
  int count;
  bool failed;
};

BOOL CollectOne(HITEM item, LPVOID data) {
  auto* c = static_cast<Collect*>(data);
  // The first block has 10 slots, so growth happens at counts 10, 20 and so on: at 10 it becomes
  // 20 slots. Count 0 is excluded because that first block is still empty.
  if (c->count && c->count % kCollectStep == 0) {
    auto* grown = static_cast<HITEM_FAR*>(MemFarReAlloc(c->array, sizeof(HITEM) * (c->count + kCollectStep)));
    if (!grown) {
      // The old block stays in array so that ItemCollectTree can free it; FALSE ends the walk
      // early.
      c->failed = true;
      return FALSE;
    }
    c->array = grown;
  }
  c->array[c->count++] = item;
  return TRUE;
}

}  // namespace

BOOL ItemWalkTree(HITEM h, ItemWalkFn fn, BOOL recurse, BOOL withToolBar, LPVOID data) {
  WORD t = ItemGetType(h);
  bool formKind = ItemTypeIsFormKind(t), bar = HasToolBar(t);
  // Nothing to walk counts as success. The item h itself is never passed to fn, only what lies
  // below it.
  if (!h || (!formKind && !bar)) return TRUE;
  if (formKind)
    if (HITEM contents = Section(h, ItemContentsTypeFor(t)))
      if (!WalkChildren(contents, fn, recurse, withToolBar, data)) return FALSE;
  if (withToolBar && bar)
    if (HITEM toolBar = Section(h, itype::FormToolBar))
      if (HITEM contents = Section(toolBar, itype::FormContents))
        if (!WalkChildren(contents, fn, recurse, withToolBar, data)) return FALSE;
  return TRUE;
}

HITEM_FAR* ItemCollectTree(HITEM h, BOOL recurse, BOOL withToolBar, int* count) {
  if (count) *count = 0;
  Collect c{static_cast<HITEM_FAR*>(MemAllocFar(sizeof(HITEM) * kCollectStep)), 0, false};
  if (!c.array) return nullptr;
  // The result can be ignored: CollectOne answers FALSE only after setting failed.
  ItemWalkTree(h, CollectOne, recurse, withToolBar, &c);
  if (c.failed) {
    MemFarFree(c.array);
    return nullptr;
  }
  if (count) *count = c.count;
  return c.array;
}

void ItemFreeCollected(HITEM_FAR* array) {
  if (array) MemFarFree(array);
}

BOOL OutlForEachMdiWindow(ItemWalkFn fn, BOOL onWindow, BOOL onToolBar, BOOL recurse, LPVOID data) {
  // Top-level windows are the siblings that follow Globals.
  for (HITEM w = ItemNextSibling(Globals()); w; w = ItemNextSibling(w)) {
    if (ItemGetType(w) != itype::MDIWindow) continue;
    if (onWindow && !fn(w, data)) return FALSE;
    if (onToolBar)
      if (HITEM bar = Section(w, itype::FormToolBar))
        if (!ItemWalkTree(bar, fn, recurse, TRUE, data)) return FALSE;
  }
  return TRUE;
}

BOOL OutlForEachTopWindow(ItemWalkFn fn, BOOL walkMdi, BOOL walkMdiContents, BOOL walkOthers, LPVOID data) {
  for (HITEM w = ItemNextRealSibling(Globals()); w; w = ItemNextRealSibling(w)) {
    WORD t = ItemGetType(w);
    if (t == itype::MDIWindow) {
      // The MDI window itself is not reported, only items below it.
      if (walkMdi && !ItemWalkTree(w, fn, TRUE, TRUE, data)) return FALSE;
      // Each child of the MDI contents is walked but not passed to fn here; the callback sees the
      // items inside it.
      if (walkMdiContents)
        if (HITEM contents = Section(w, itype::MDIContents))
          for (HITEM c = ItemFirstRealChild(contents); c; c = ItemNextRealSibling(c))
            if (!ItemWalkTree(c, fn, TRUE, TRUE, data)) return FALSE;
      continue;
    }
    // Form-like windows are reported regardless of walkOthers, which only controls going into
    // their contents.
    if (ItemTypeIsFormLike(t) && !fn(w, data)) return FALSE;
    if (walkOthers && !ItemWalkTree(w, fn, TRUE, TRUE, data)) return FALSE;
  }
  return TRUE;
}

BOOL OutlForEachIntFunction(ItemWalkFn fn, LPVOID data, HITEM parent) {
  if (!parent) parent = Section(Globals(), itype::IntFunctions);
  return parent ? ForEachReal(parent, fn, data) : TRUE;
}

BOOL OutlForEachExtFunction(ItemWalkFn fn, LPVOID data) {
  HITEM ext = Section(Globals(), itype::ExtFunctions);
  // Plain sibling steps suffice because the type test already passes over comments and sections
  // that are not libraries.
  for (HITEM lib = ItemFirstChild(ext); lib; lib = ItemNextSibling(lib))
    if (ItemGetType(lib) == itype::LibraryName && !ForEachReal(lib, fn, data)) return FALSE;
  return TRUE;
}

BOOL OutlForEachExtLibrary(ItemWalkFn2 fn, LPARAM a, LPARAM b) {
  HITEM ext = Section(Globals(), itype::ExtFunctions);
  for (HITEM lib = ItemFirstChild(ext); lib; lib = ItemNextSibling(lib))
    if (ItemGetType(lib) == itype::LibraryName && !fn(lib, a, b)) return FALSE;
  return TRUE;
}

BOOL OutlForEachResource(ItemWalkFn fn, LPVOID data) {
  HITEM res = Section(Globals(), itype::Resources);
  return res ? ForEachReal(res, fn, data) : TRUE;
}

BOOL OutlForEachUdvMap(ItemWalkFn fn, LPVOID data) {
  HITEM maps = Section(Section(Globals(), itype::ExtFunctions), itype::UDVMaps);
  return maps ? ForEachReal(maps, fn, data) : TRUE;
}

BOOL ItemForEachVisibleNamedMenu(HITEM h, ItemWalkFn fn, LPVOID data) {
  auto isScope = [](HITEM c) {
    WORD t = ItemGetType(c);
    return t == itype::Application || t == itype::FormWindow || t == itype::TableWindow || t == itype::MDIWindow;
  };
  // h itself may be the first scope. Inner scopes come first: a window's own menus are visited
  // before those of the application.
  HITEM scope = h;
  while (scope && !isScope(scope)) scope = ItemParent(scope);
  for (; scope;) {
    // The application keeps its menu list under Globals, a window directly below itself.
    HITEM owner = ItemGetType(scope) == itype::Application ? Section(scope, itype::Globals) : scope;
    if (HITEM list = Section(owner, itype::NamedPopupMenuList))
      if (!ForEachReal(list, fn, data)) return FALSE;
    // Steps up at least once, or the same scope would be visited again.
    do scope = ItemParent(scope);
    while (scope && !isScope(scope));
  }
  return TRUE;
}

namespace {

// The list that the walk descends into from an entry of the given type at a
// depth: the first level lists h's attributes, deeper levels the entry
// type's attributes when it keeps a property record, else its fixed
// children.
const BYTE* ListBelow(WORD type, int depth) {
  // At depth 0 a type without a property record has nothing to list, so the walk over such an item
  // ends on its first step.
  if (ItemTypeHasPropertyRecord(type)) return ItemTypeAttrList(type);
  return depth == 0 ? nullptr : ItemTypeFixedList(type);
}

WORD EntryType(const BYTE* entry) { return entry ? tarn::get16(entry) : 0; }

}  // namespace

WORD ItemIterType(const ItemAttrIter* it) {
  // The deepest position in use is the current entry; a zeroed iterator gives 0.
  for (int d = kIterDepth - 1; d >= 0; --d)
    if (it->pos[d]) return EntryType(it->pos[d]);
  return 0;
}

BOOL ItemIterNext(HITEM h, ItemAttrIter* it) {
  if (!h || !it) return FALSE;
  int level = -1;
  // Filled levels run from 0 without gaps, as entries are added one level deeper and cleared from
  // the deepest up.
  for (int d = 0; d < kIterDepth; ++d)
    if (it->pos[d]) level = d;
  // Descend from the current entry (from h at the start).
  if (level + 1 < kIterDepth) {
    WORD from = level < 0 ? ItemGetType(h) : EntryType(it->pos[level]);
    const BYTE* list = ListBelow(from, level + 1);
    // An empty list starts with type 0 and is not entered, so a stored position always names a
    // real type.
    if (list && EntryType(list)) {
      it->pos[level + 1] = list;
      it->list[level + 1] = list;
      return TRUE;
    }
  }
  // Advance, leaving ended levels.
  for (; level >= 0; --level) {
    // With entries A and B, where A has the child a1, successive calls give A, a1, B and then
    // FALSE. Leaving a1 clears level 1 and moves level 0 on to B.
    const BYTE* next = it->pos[level] + kChildListEntrySize;
    if (EntryType(next)) {
      it->pos[level] = next;
      return TRUE;
    }
    it->pos[level] = nullptr;
    it->list[level] = nullptr;
  }
  // Every level has been cleared by now, so another call with the same iterator starts the walk
  // over.
  return FALSE;
}
