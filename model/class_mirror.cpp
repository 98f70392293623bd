/*
 * Keeps the class child references inside an object in step with the contents of its class.
 * ClsMergeChildren does the core work: it lists the keyed items of both sides, deletes mirrors
 * whose key the class has lost and creates those it has gained. The walkers around it choose the
 * pairs to merge: derived classes through their bases, instances nested in class definitions, then
 * instances in the application. During propagation a name list carries the affected classes from
 * the class passes to the instance walk. The helpers work on whatever outline is current, so the
 * public functions that take an index switch to it first and switch back afterwards.
 */
#include "model/class_mirror.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "model/class_type_maps.h"
#include "model/designer_routines.h"
#include "model/class_inherit.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/derivation_guard.h"
#include "model/display_lines.h"
#include "model/edit_state.h"
#include "model/item_attr.h"
#include "model/item_class.h"
#include "model/item_create.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/item_walk.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/type_groups.h"
#include "model/type_info.h"
#include "model/window_routines.h"

namespace {

WORD TypeOf(HITEM h) { return h ? ItemGetType(h) : 0; }

// One keyed item from either side of a merge. The lists are sorted by key for lookup; order keeps
// the item's place in the tree walk, so that the class side can be put back into that sequence.
struct KeyEntry {
  HITEM item;
  SHORT key;
  WORD order;
  bool missing;
  HITEM container;
};
using KeyList = std::vector<KeyEntry>;

// Keys above 0 name class items; 0 and below are never handed out as class
// keys (they are the name list's special keys), so such an item takes no
// part in a merge: it is neither mirrored nor taken for stale.
bool UsableKey(int key) { return key > 0; }

HITEM ColumnContainer(HITEM item, bool classSide) {
  if (TypeOf(item) != itype::TableColumn) return 0;
  HITEM table = ItemEnclosingTable(ItemParent(item));
  if (!table || !ItemIsChildTable(table)) return 0;
  if (classSide) return ItemHasEnclosingClassDef(table) ? table : 0;
  return ItemIsClassChildRef(table) ? table : 0;
}

// The class side is bounded by classDef, the object side by name: a mirror belongs to the merge
// whose class name it carries. An object with two bases can therefore be merged with one without
// its mirrors from the other being taken for stale.
struct Collect {
  HITEM classDef;
  std::string name;
  bool classSide;
  KeyList* list;
  bool failed;
};

BOOL CollectStep(HITEM h, LPVOID data) {
  auto* c = static_cast<Collect*>(data);
  int key;
  if (c->classSide) {
    // An item inside a class definition nested in this one belongs to that inner class and is left
    // out here.
    if (ItemEnclosingClassDef(ItemParent(h)) != c->classDef) return TRUE;
    key = ItemGetClassChildKey(h);
  } else {
    if (!ItemIsClassChildRef(h) || ClsClassNameOf(h) != c->name) return TRUE;
    key = ItemGetClassChildRefKey(h);
  }
  if (!UsableKey(key)) return TRUE;
  try {
    c->list->push_back({h, static_cast<SHORT>(key), static_cast<WORD>(c->list->size()), false,
                        ColumnContainer(h, c->classSide)});
  } catch (const std::bad_alloc&) {
    c->failed = true;
    return FALSE;
  }
  return TRUE;
}

// FALSE when the list could not be built whole: a merge then does nothing,
// since a short class list would delete mirrors that still have sources.
bool BuildList(HITEM root, HITEM classDef, bool classSide, KeyList& list) {
  Collect c{classDef, ClsDefName(classDef), classSide, &list, false};
  ItemWalkTree(root, CollectStep, TRUE, TRUE, &c);
  if (c.failed) return false;
  // HasKey uses a binary search and depends on this order. Items with equal keys all stay in the
  // list; one of them is enough for the key to count as present.
  std::stable_sort(list.begin(), list.end(), [](const KeyEntry& a, const KeyEntry& b) { return a.key < b.key; });
  return true;
}

bool HasKey(const KeyList& list, SHORT key) {
  return std::binary_search(list.begin(), list.end(), KeyEntry{0, key, 0, false, 0},
                            [](const KeyEntry& a, const KeyEntry& b) { return a.key < b.key; });
}

// Takes the item's display lines out of its ancestors, as inserting put
// them in, then frees it with its subtree.
void DeleteItem(HITEM item) {
  HITEM parent = ItemParent(item);
  if (parent && ItemIsLine(item) && ItemSubtreeLines(parent) > 0) {
    // A subtree count below 0 adds nothing. With 1 own line and a subtree count of 3, 4 lines
    // leave the ancestors; with a count of -3, only the item's own line does.
    LONG lines = ItemOwnLines(item) + std::max<LONG>(0, ItemSubtreeLines(item));
    ItemAddSubtreeLines(parent, -lines);
    // The parent is already adjusted, so the loop starts with the parent's parent. It ends at the
    // first ancestor whose count is not above 0, since the lines were not counted there.
    for (HITEM c = parent; ItemIsLine(c);) {
      HITEM p = ItemParent(c);
      if (!p || ItemSubtreeLines(p) <= 0) break;
      ItemAddSubtreeLines(p, -lines);
      c = p;
    }
  }
  ItemDestroyNew(item);
}

// The contents section where an object keeps what mirrors of its class's
// contents go to.
HITEM ContentsOf(HITEM object) {
  WORD type = ItemContentsTypeFor(ItemTypeObjectOf(TypeOf(object)));
  return ItemFindChildOfType(object, type, FALSE);
}

// Finds where in object the mirror of source goes. The nearest container above source decides: for
// the class definition itself it is object's contents, or the contents of its tool bar when one
// was passed on the way up; for a container inside the class it is the contents of that
// container's own mirror. 0 means the place does not exist, for example because the container has
// no mirror yet.
HITEM TargetFor(HITEM object, HITEM source) {
  bool toolbar = false;
  HITEM container = 0;
  for (HITEM p = ItemParent(source); p; p = ItemParent(p)) {
    if (TypeOf(p) == itype::FormToolBar) toolbar = true;
    if (ItemIsClassDef(p) || ItemHasEnclosingClassDef(p)) {
      container = p;
      break;
    }
  }
  if (!container) return 0;
  if (ItemHasEnclosingClassDef(container)) {
    HITEM mirror = ClsFindDerivedByKey(object, container);
    return mirror ? ContentsOf(mirror) : 0;
  }
  if (toolbar) {
    HITEM bar = ItemFindChildOfType(object, itype::FormToolBar, FALSE);
    return bar ? ItemFindChildOfType(bar, itype::FormContents, FALSE) : 0;
  }
  return ContentsOf(object);
}

struct InstanceWalk {
  WORD editor;
  ClsNameList list;
  WORD objectType;
};

// The mirrors of an instance that have no design window get one where
// the window they lie in lives.
void MakeMirrorWindows(HITEM instance) {
  ItemWalkTree(instance, [](HITEM h, LPVOID) -> BOOL {
    if (ItemIsClassChildRef(h)) ItemWindows().makeMirrorWindow(OutlCurrentIndex(), h);
    return TRUE;
  }, TRUE, TRUE, nullptr);
}

// Merges an instance before descending into it, so that class items among mirrors just created are
// visited too. Globals and class definitions are passed over with everything below them; instances
// inside class definitions are handled by MergeNested.
void VisitInstances(HITEM h, InstanceWalk& w, int depth) {
  if (depth > 64) return;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) {
    if (TypeOf(c) == itype::Globals || ItemIsClassDef(c)) continue;
    if (ItemIsClassItem(c) && ItemIsClassRef(c) && (!w.objectType || TypeOf(c) == w.objectType)) {
      HITEM cls = 0;
      std::string name = ClsClassNameOf(c);
      // With a list, an instance of an unlisted class is not merged, but its contents are still
      // visited because they may hold an instance of a listed one.
      if (w.list) {
        int i = ClsNameListFind(w.list, name);
        cls = i >= 0 ? ClsNameListItem(w.list, i) : 0;
        if (i < 0) {
          VisitInstances(c, w, depth + 1);
          continue;
        }
      } else {
        cls = name.empty() ? 0 : ClsFindClassByName(name.c_str());
      }
      // An instance whose class cannot be found keeps its mirrors and their
      // local values until the class is there again.
      if (cls && ClsMergeChildren(w.editor, c, cls)) MakeMirrorWindows(c);
    }
    VisitInstances(c, w, depth + 1);
  }
}

// Calls f for the bases in the order of their references. A reference that resolves to no class is
// skipped, and f ends the loop by returning false.
template <class F>
void ForEachBase(HITEM cls, F f) {
  for (HITEM ref = ClsFirstBaseRef(cls); ref; ref = ItemNextRealSibling(ref))
    if (HITEM base = ClsBaseOfType(cls, ref))
      if (!f(base)) return;
}

// Answers whether g derives from classDef, directly or through other bases, and merges on the way
// back. With A the changed class, B derived from A and C from B, the call for C first recurses
// into B, merges B with A, and then merges C with the B that already holds the new mirrors. The
// path makes a derivation cycle answer FALSE instead of recursing without end.
BOOL MergeDerivedFrom(WORD editor, HITEM g, HITEM classDef, ClsNameList* list, ClsDerivationPath* path) {
  if (!ClsPathEnter(path, g)) return FALSE;
  BOOL found = FALSE, changed = FALSE;
  ForEachBase(g, [&](HITEM base) {
    if (base == classDef || MergeDerivedFrom(editor, base, classDef, list, path)) {
      found = TRUE;
      if (ClsNameListFind(*list, ClsOwnText(g)) < 0 && ClsMergeChildren(editor, g, base)) changed = TRUE;
    }
    return true;
  });
  // An unchanged class still answers TRUE, so classes below it are merged, but it is not listed,
  // since its instances have nothing new to take over.
  if (found && changed) ClsNameListAdd(list, g, kNameKeyClassRefs);
  ClsPathLeave(path, g);
  return found;
}

BOOL MergeDerived(WORD editor, HITEM classDef, ClsNameList* list, BOOL withNested, int depth);

// With classDef 0 a nested instance of any class is merged; otherwise just those of classDef.
struct NestedWalk {
  WORD editor;
  HITEM classDef;
  bool changed;
};

BOOL NestedStep(HITEM h, LPVOID data) {
  auto* w = static_cast<NestedWalk*>(data);
  if (!ItemIsClassRef(h) || !ItemTypeIsClassOrWindow(TypeOf(h))) return TRUE;
  HITEM cls = ClsClassOf(h, TRUE);
  // A nested instance of a class that cannot be found keeps its mirrors.
  if (!cls || (w->classDef && cls != w->classDef)) return TRUE;
  if (ClsMergeChildren(w->editor, h, cls)) w->changed = true;
  return TRUE;
}

// Brings instances that lie inside class definitions of the given type up to date. The definitions
// altered by this are collected first and handed to their own derived classes in a second pass,
// once the nested merges for this type are done.
void MergeNested(WORD editor, HITEM classDef, WORD type, ClsNameList* list, int depth) {
  HITEM section = ClsClassDefinesSection();
  ClsNameList changed = ClsNameListNew();
  if (!changed) return;
  for (HITEM g = ItemFirstRealChild(section); g; g = ItemNextRealSibling(g)) {
    if (TypeOf(g) != type) continue;
    NestedWalk w{editor, classDef, false};
    ItemWalkTree(g, NestedStep, TRUE, TRUE, &w);
    if (w.changed) ClsNameListAdd(&changed, g, kNameKeyClassRefs);
  }
  for (HITEM g = ItemFirstRealChild(section); g; g = ItemNextRealSibling(g))
    if (TypeOf(g) == type && ClsNameListFind(changed, ClsOwnText(g)) >= 0) MergeDerived(editor, g, list, TRUE, depth + 1);
  ClsNameListFree(changed);
}

constexpr WORD kTopWindowClassTypes[] = {246, 247, 248, 288, 289, 290};

BOOL MergeDerived(WORD editor, HITEM classDef, ClsNameList* list, BOOL withNested, int depth) {
  HITEM section = ClsClassDefinesSection();
  if (!section) return FALSE;
  // MergeDerived and MergeNested call each other, one level deeper for a changed definition.
  // Classes that contain instances of one another could keep this going, so it ends beyond level
  // 16.
  if (depth > 16) return TRUE;
  // The class is listed even if no derived class changes; ClsPropagateToDerived relies on this to
  // have the direct instances merged.
  ClsNameListAdd(list, classDef, kNameKeyClassRefs);
  for (HITEM g = ItemFirstRealChild(section); g; g = ItemNextRealSibling(g)) {
    if (g == classDef || TypeOf(g) != TypeOf(classDef)) continue;
    ClsDerivationPath path;
    MergeDerivedFrom(editor, g, classDef, list, &path);
  }
  if (withNested && ItemIsWindowClassDef(classDef) && ItemIsContentsObjectOfClass(classDef))
    for (WORD type : kTopWindowClassTypes) MergeNested(editor, classDef, type, list, depth);
  return TRUE;
}

}  // namespace

// Also 0 when item is not among the real children, so the result alone does not tell a first child
// from one not found.
int ItemRealChildIndex(HITEM item) {
  int i = 0;
  for (HITEM c = ItemFirstRealChild(ItemParent(item)); c; c = ItemNextRealSibling(c), ++i)
    if (c == item) return i;
  return 0;
}

// Turns a newly inserted item into the mirror of source. The class name and the key are the pair
// by which CollectStep recognises it in the next merge. Both are stored, and the properties marked
// inherited, before the values are resolved, because resolving starts from these references. The
// text sizes include the terminating zero.
void ClsInitMirror(HITEM mirror, HITEM source) {
  ItemSetClassChildRef(mirror, TRUE);
  std::string owner = ClsDefName(ItemEnclosingClassDef(ItemParent(source)));
  ItemPropStore(mirror, itype::ClassName, DK_TEXT, owner.c_str(), static_cast<WORD>(owner.size() + 1));
  std::string name = ClsOwnText(source);
  if (ItemTypeHasSourceName(source) && !name.empty())
    ItemStoreAttr(mirror, DK_TEXT, name.c_str(), static_cast<WORD>(name.size() + 1));
  ItemSetClassChildRefKey(mirror, ItemGetClassChildKey(source));
  ItemMarkInheritedProps(mirror, TRUE);
  ClsResolveInherited(mirror, 0, 0);
}

// Does nothing while a conversion is running, yet still answers TRUE. The mirror's window goes
// before the item it belongs to, and the comparison with the mark parent is made while the item
// still exists.
BOOL ClsDeleteMirror(WORD editorIndex, HITEM item) {
  if (EditState && EditState->conversionNesting > 0) return TRUE;
  (void)editorIndex;  // the item lives in the current (work) outline
  BOOL wasMarkParent = OutlMarkParent() == item;
  ItemWindows().destroyMirrorWindow(OutlCurrentIndex(), item);
  DeleteItem(item);
  if (wasMarkParent) OutlUnmarkAll();
  return TRUE;
}

// With class keys 1, 2, 4 and object keys 2, 3, 4, the mirror with key 3 is deleted and one for
// key 1 is created; 2 and 4 keep their items and local values. FALSE covers a null argument, a
// list that could not be built and a merge that found nothing to do.
BOOL ClsMergeChildren(WORD editorIndex, HITEM object, HITEM classDef) {
  if (!object || !classDef) return FALSE;
  KeyList classList, objectList;
  if (!BuildList(classDef, classDef, true, classList) || !BuildList(object, classDef, false, objectList))
    return FALSE;
  if (classList.empty() && objectList.empty()) return FALSE;
  bool deleted = false, created = false;
  // Stale mirrors. Those inside a deleted mirror go with it.
  std::vector<HITEM> gone;
  for (const KeyEntry& e : objectList) {
    if (HasKey(classList, e.key)) continue;
    bool inside = false;
    for (HITEM g : gone)
      if (ItemIsAncestorOf(g, e.item)) inside = true;
    if (inside) continue;
    if (ItemParent(e.item) == OutlMarkParent()) OutlUnmarkAll();
    ClsDeleteMirror(editorIndex, e.item);
    gone.push_back(e.item);
    deleted = true;
  }
  if (!classList.empty()) {
    // The lookups must be finished before the class list loses its key order. Creation then
    // follows the walk order, because TargetFor needs the mirror of a nested container to exist
    // before the container's contents are placed in it.
    for (KeyEntry& e : classList) e.missing = !HasKey(objectList, e.key);
    std::sort(classList.begin(), classList.end(), [](const KeyEntry& a, const KeyEntry& b) { return a.order < b.order; });
    for (const KeyEntry& e : classList) {
      if (!e.missing) continue;
      HITEM target = TargetFor(object, e.item);
      if (!target) continue;
      WORD type = TypeOf(e.item);
      bool hidden = ItemIsFlag02(target);
      HITEM mirror;
      if (type == itype::TableColumn) {
        // Columns keep their position: the third column of the class's table has index 2 and is
        // inserted at 2. Other items are appended.
        int at = ItemRealChildIndex(e.item);
        mirror = hidden ? ItemInsertAtPosition2(target, at, type) : ItemInsertAtPosition(target, at, type, nullptr);
      } else {
        mirror = hidden ? ItemAppendChild2(target, type) : ItemAppendChild(target, type, nullptr);
      }
      if (!mirror) continue;
      if (ItemIsMarked(target)) ItemSetMarkTree(target, TRUE, OutlMarkParent());
      if (hidden) ItemSetFlag02Tree(mirror, TRUE, TRUE);
      ClsInitMirror(mirror, e.item);
      // A mirror inside a class definition is itself a source for classes derived from that
      // definition. It needs a key of its own there, besides the key that points to its source,
      // because CollectStep reads that one on the class side.
      if (ItemEnclosingClassDef(ItemParent(mirror))) ClsAssignChildKey(mirror);
      created = true;
    }
  }
  BOOL changed = deleted || created;
  if (changed)
    if (HWND w = ItemWindow(object))
      if (ItemWindows().isFormClass(w)) ItemDesigner().updatePageMarks(w);
  return changed;
}

BOOL ClsRemoveStaleMirrors(WORD index, HITEM object, ClsNameList names) {
  WORD editor = OutlCurrentIndex();
  WORD saved = editor;
  if (!OutlMakeCurrent(index)) return TRUE;
  int count = 0;
  // The items are collected before anything is deleted, so the deletions do not disturb a running
  // walk.
  HITEM* items = ItemCollectTree(object, FALSE, TRUE, &count);
  if (items) {
    std::vector<HITEM> gone;
    for (int i = 0; i < count; ++i) {
      HITEM h = items[i];
      if (!ItemIsClassChildRef(h)) continue;
      bool inside = false;
      for (HITEM g : gone)
        if (ItemIsAncestorOf(g, h)) inside = true;
      if (inside) continue;
      std::string name = ClsClassNameOf(h);
      if (names && (ClsNameListFind(names, name) >= 0 || name.empty() || !ClsFindClassByName(name.c_str()))) continue;
      ClsDeleteMirror(editor, h);
      gone.push_back(h);
    }
    ItemFreeCollected(items);
  }
  OutlRestoreCurrent(saved);
  return TRUE;
}

BOOL ClsWalkClassInstances(WORD index, ClsNameList list, WORD objectType) {
  WORD editor = OutlCurrentIndex();
  if (!OutlMakeCurrent(index)) return FALSE;
  InstanceWalk w{editor, list, objectType};
  VisitInstances(ItemFindByTypePath(0, itype::Application), w, 0);
  OutlRestoreCurrent(editor);
  return TRUE;
}

BOOL ClsPropagateToDerived(WORD index, HITEM classDef) {
  WORD editor = OutlCurrentIndex();
  if (!OutlMakeCurrent(index)) return FALSE;
  ClsNameList list = ClsNameListNew();
  BOOL result = FALSE;
  if (list) {
    result = MergeDerived(editor, classDef, &list, TRUE, 0);
    // ClsWalkClassInstances takes the outline current on entry as the editor's, so the starting
    // outline is restored before the call. The restore at the end also serves the path on which no
    // list could be made.
    OutlRestoreCurrent(editor);
    ClsWalkClassInstances(index, list, 0);
    ClsNameListFree(list);
  }
  OutlRestoreCurrent(editor);
  return result;
}

namespace {

// Counts ClsRefreshObject calls in progress, which nest through RefreshClassRefStep when class
// definitions hold further class items. From 16 on no list is made and the call leaves its item as
// it is.
int refreshNesting = 0;

BOOL RefreshClassRefStep(HITEM h, LPVOID) {
  if (ItemIsClassRef(h) && ItemIsClassItem(h)) ClsRefreshObject(OutlCurrentIndex(), h);
  return TRUE;
}

}  // namespace

BOOL ClsRefreshObject(WORD index, HITEM item) {
  WORD editor = OutlCurrentIndex();
  if (!OutlMakeCurrent(index)) return TRUE;
  ClsNameList list = refreshNesting < 16 ? ClsNameListNew() : nullptr;
  if (list) {
    ++refreshNesting;
    if (ItemIsClassDef(item)) {
      ForEachBase(item, [&](HITEM base) {
        ClsMergeChildren(editor, item, base);
        ClsNameListAdd(&list, base, kNameKeyAll);
        return true;
      });
      // The class items inside the definition are refreshed after its own merge, so mirrors that
      // merge has just created take part.
      ItemWalkTree(item, RefreshClassRefStep, TRUE, TRUE, nullptr);
    } else {
      HITEM cls = ClsClassOfRef(item);
      if (cls) {
        ClsMergeChildren(editor, item, cls);
        ClsNameListAdd(&list, cls, kNameKeyAll);
      }
    }
    OutlRestoreCurrent(editor);
    // The list now names the classes the object takes children from at present. Mirrors left from
    // a former base or class, which the merges above do not touch because their class name
    // differs, are removed here.
    ClsRemoveStaleMirrors(index, item, list);
    ClsNameListFree(list);
    --refreshNesting;
  }
  OutlRestoreCurrent(editor);
  return TRUE;
}

BOOL ClsRefreshClassesOfType(WORD index, WORD classType) {
  if (classType && !ItemTypeIsClassWindowDef(classType)) return TRUE;
  WORD editor = OutlCurrentIndex();
  if (!OutlMakeCurrent(index)) return TRUE;
  ClsNameList list = ClsNameListNew();
  if (list) {
    HITEM section = ClsClassDefinesSection();
    for (HITEM g = ItemFirstRealChild(section); g; g = ItemNextRealSibling(g))
      if (classType ? TypeOf(g) == classType : ItemIsWindowClassDef(g)) MergeDerived(editor, g, &list, FALSE, 0);
    bool nested = !classType || ItemTypeIsContentsObject(CmpClassTypeToObjectType(classType));
    if (nested) {
      // MergeDerivedFrom skips listed classes, so the names from the first pass must go; otherwise
      // derived classes already listed would not receive changes made to nested instances.
      ClsNameListClear(list);
      for (WORD type : kTopWindowClassTypes) MergeNested(editor, 0, type, &list, 0);
    }
    OutlRestoreCurrent(editor);
    // Without a list the walk looks up each instance's class by name. When nested instances were
    // merged, definitions of other types may have changed as well, so the type filter is dropped.
    ClsWalkClassInstances(index, nullptr, nested ? 0 : CmpClassTypeToObjectType(classType));
    ClsNameListFree(list);
  }
  OutlRestoreCurrent(editor);
  return TRUE;
}

BOOL ClsRefreshClassInfo(WORD outline, WORD classType) {
  return OutlCall(outline, [](WORD index, WORD type) -> BOOL {
    BOOL table = ClsBuildNameTable();
    ClsRefreshClassesOfType(index, type);
    ClsRefreshAllClasses(type);
    ClsRefreshInheritedInAppAll();
    // The table is released just when this call's build answered TRUE.
    if (table) ClsReleaseNameTable();
    return TRUE;
  }, outline, classType);
}

// The order matters for a class: its own children and values are brought up to date before derived
// classes and instances take them over. An item in neither a class definition nor a class item
// needs nothing and answers TRUE; a null item answers FALSE.
BOOL ClsPropagateClassChange(WORD outline, HITEM item) {
  return OutlCall(outline, [](WORD index, HITEM h) -> BOOL {
    if (!h) return FALSE;
    HITEM cls = ItemEnclosingClassDef(h);
    if (cls) {
      ClsRefreshObject(index, cls);
      ClsResolveInherited(cls, 0, 0);
      ClsPropagateToDerived(index, cls);
      ClsUpdateInstances(cls, 0, 0, 0);
      return TRUE;
    }
    HITEM ref = ItemEnclosingClassItem(h);
    if (!ref) return TRUE;
    ClsRefreshObject(index, ref);
    ClsResolveInherited(ref, 0, 0);
    // The merge resolves just the mirrors it creates, so this walk re-resolves the ones that were
    // there before.
    ItemWalkTree(ref, [](HITEM c, LPVOID) -> BOOL {
      if (ItemIsClassDerived(c)) ClsResolveInherited(c, 0, 0);
      return TRUE;
    }, TRUE, TRUE, nullptr);
    return TRUE;
  }, outline, item);
}
