// Removing a library's included items from the application, and the
// design windows of its included objects.
#include "builtins/dialogs.h"
#include "compiler/compiler.h"
#include "editors/editors.h"
#include "editors/include_internal.h"
#include "editors/include_libs.h"
#include "model/data_records.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "platform/user/user.h"

namespace {

bool IsObjectSelector(WORD type) {
  return type == itype::IncDialogBox || type == itype::IncFormWindow || type == itype::IncTableWindow ||
         type == itype::IncMDIWindow || type == itype::IncIntFunction;
}

// The places that hold included items: the top level, the internal
// functions, the merged sections (the constants' two subsections each).
std::vector<HITEM> Places(HITEM item) {
  HITEM app = inc::ApplicationItem();
  HITEM globals = inc::Section(itype::Globals);
  WORD type = item ? ItemGetType(item) : 0;
  std::vector<HITEM> places;
  // No item or a library item takes in all places. A selector for an internal function needs just
  // that section, and one for another object just the top level, so object selectors return before
  // the merged sections.
  if (!item || inc::IsLibraryType(type) || IsObjectSelector(type)) {
    if (type != itype::IncIntFunction) places.push_back(app);
    if (!item || inc::IsLibraryType(type) || type == itype::IncIntFunction)
      places.push_back(inc::GlobalsChild(globals, itype::IntFunctions));
    if (IsObjectSelector(type)) return places;
  }
  for (WORD section : {itype::ExtFunctions, itype::Constants, itype::Variables, itype::Formats, itype::ClassDefines,
                       itype::NamedPopupMenuList, itype::Resources}) {
    if (item && !inc::IsLibraryType(type)) {
      const IncSelector* sel = IncSelectorFor(type);
      // A section selector reaches only the section it selects; the other rounds of the loop add
      // nothing.
      if (!sel || sel->selects != section) continue;
      // Another selector of the same type keeps the section.
      int same = 0;
      // The count includes the item itself, so 1 means it is alone and the section can be emptied,
      // while 2 or more keeps the section for the others.
      for (HITEM s = ItemFirstChild(ItemParent(item)); s; s = ItemNextSibling(s)) same += ItemGetType(s) == type;
      if (same > 1) continue;
    }
    HITEM a = inc::GlobalsChild(globals, section);
    if (section == itype::Constants && a) {
      for (HITEM sub = ItemFirstChild(a); sub; sub = ItemNextSibling(sub)) places.push_back(sub);
    } else {
      // This can add 0 when the application lacks the section; IncRemoveIncludedItems passes over
      // such entries.
      places.push_back(a);
    }
  }
  return places;
}

// Another selector of the library names the object (by its type and
// name), so that it stays.
bool NamedElsewhere(HITEM selector, HITEM object) {
  // The selector being handled is left out of the search, so its own object can go. Two selectors
  // with the same type and name therefore protect each other's object.
  std::string name = inc::Text(object);
  const IncSelector* kind = IncSelectorSelecting(ItemGetType(object));
  if (!kind) return false;
  for (HITEM s = ItemFirstChild(ItemParent(selector)); s; s = ItemNextSibling(s))
    if (s != selector && ItemGetType(s) == kind->selector && inc::Text(s) == name) return true;
  return false;
}

}  // namespace

// Given a selector, it closes the windows of the whole library it belongs to, not just those of
// the selected object. Given 0, it takes the included objects of all libraries.
void IncCloseIncludedWindows(HITEM item) {
  HITEM library = item ? IncLibraryItemOf(item) : 0;
  for (HITEM h = ItemFirstChild(inc::ApplicationItem()); h; h = ItemNextSibling(h)) {
    if (!ItemIsIncluded(h) || (library && IncLibraryOf(h) != library)) continue;
    HWND w = ItemWindow(h);
    // The handle may outlive its window, so IsWindow is asked before destroying. The item's handle
    // is cleared in both cases, which lets CreateIncludedWindows give the object a new one.
    if (w && IsWindow(w)) TevDestroyWindow(w);
    if (w) ItemSetWindow(h, 0);
  }
}

void IncRemoveIncludedItems(HITEM item) {
  HITEM library = item ? IncLibraryItemOf(item) : 0;
  const bool objectSelector = item && IsObjectSelector(ItemGetType(item));
  BOOL savedMerging = includeMerging;
  includeMerging = TRUE;
  bool deleted = false;
  for (HITEM place : Places(item)) {
    if (!place) continue;
    // Collected first and deleted afterwards, since the walk could not step on from an item that
    // is already gone.
    std::vector<HITEM> doomed;
    for (HITEM c = ItemFirstChild(place); c; c = ItemNextSibling(c)) {
      if (!ItemIsIncluded(c)) continue;
      if (library && IncLibraryOf(c) != library) continue;
      // For an object selector this removes what no other selector names, and not just the object
      // with the selector's current text. An object left from an earlier text of the selector goes
      // too.
      if (objectSelector && NamedElsewhere(item, c)) continue;
      doomed.push_back(c);
    }
    for (HITEM c : doomed) {
      if (ItemGetType(place) == itype::ClassDefines) inc::CurrentBatch().classChanged = true;
      // Window and mark are dealt with before the item is deleted, because both are reached
      // through it.
      if (HWND w = ItemWindow(c)) {
        if (IsWindow(w)) TevDestroyWindow(w);
        ItemSetWindow(c, 0);
      }
      if (ItemIsMarked(c)) ItemSetMarkTree(c, FALSE, 0);
      inc::Deleted(c);
      deleted = true;
    }
  }
  includeMerging = savedMerging;
  // Compiled code may refer to the deleted items, so it is discarded, once for the whole removal
  // and not at all when nothing went.
  if (deleted) CmpDiscardCompiled();
}
