/*
 * Walks the value-choice lists of the static table and the lists attached at run time. A walk
 * begins in the static list of an id, and Settle moves it past inherit markers and across links,
 * so callers meet only real entries or the end. A walk enters an attached list only through a link
 * entry, while ItemBuiltChoiceList hands out its record directly. Entries are shared and writable,
 * so switching a first entry's text changes what later walks return.
 */
#include "model/grammar/choice_lists.h"

// Markers are recognised by the address of these arrays, not by their characters, so an entry must
// point here to count as one.
const char kChoiceInheritMarker[] = "<inherit>";
const char kChoiceLinkMarker[] = "<link>";

namespace {

const char kClassDefaultText[] = "Class Default";

ChoiceEntry* StaticList(int id) {
  return id >= 0 && id < kChoiceListCount ? g_choiceListTable[id].list : nullptr;
}

// The table of lists built at run time, ended by a record whose id is 0.
BuiltChoiceList g_built[] = {{nullptr, 29}, {nullptr, 53}, {nullptr, 54}, {nullptr, 64}, {nullptr, 0}};

// A link leads into the list built for its target when one is attached
// (the font names and sizes that lists 35, 36, 44, 45, 48, 49 continue
// into), else into the static list.
ChoiceEntry* LinkTarget(int id) {
  for (BuiltChoiceList* b = g_built; b->id; ++b)
    if (b->id == id && b->list) return b->list;
  return StaticList(id);
}

// Skips the inherit marker and follows links until a real entry or the end.
ChoiceEntry* Settle(ChoiceEntry* e) {
  // The hop limit turns a ring of links into a null result instead of an endless loop.
  for (int hops = 0; e && hops <= kChoiceListCount; ++hops) {
    if (e->text == kChoiceInheritMarker) {
      ++e;
    } else if (e->text == kChoiceLinkMarker) {
      e = LinkTarget(e->value);
    } else {
      return e;
    }
  }
  return nullptr;
}

int BuiltTarget(int id) {
  switch (id) {
    case 35: case 44: case 48: return 53;
    case 36: case 45: case 49: return 54;
    default: return id;
  }
}

BuiltChoiceList* BuiltRecord(int id) {
  int target = BuiltTarget(id);
  for (BuiltChoiceList* b = g_built; b->id; ++b)
    if (b->id == target) return b;
  return nullptr;
}

}  // namespace

ChoiceEntry* ItemChoiceList(int id) { return Settle(StaticList(id)); }

// On the end entry it returns that same entry, so a further step cannot run past the list.
ChoiceEntry* ItemChoiceListFollow(ChoiceEntry* e) {
  if (!e || !e->text) return e;
  return Settle(e + 1);
}

BOOL ItemChoiceIsEnd(const ChoiceEntry* e) { return !e || !e->text; }

ChoiceEntry* ItemChoiceListNth(int id, int n) {
  if (n < 0) return nullptr;
  ChoiceEntry* e = ItemChoiceList(id);
  for (; !ItemChoiceIsEnd(e); e = ItemChoiceListFollow(e))
    if (n-- == 0) return e;
  return nullptr;
}

WORD ItemChoiceListFreeKind(int id) {
  return id >= 0 && id < kChoiceListCount ? g_choiceListTable[id].freeKind : 0;
}

BOOL ItemChoiceListIsBuilt(int id) {
  switch (id) {
    case 29: case 35: case 36: case 44: case 45: case 48: case 49: case 64: return TRUE;
    default: return FALSE;
  }
}

BuiltChoiceList* ItemBuiltChoiceList(int id) {
  if (!ItemChoiceListIsBuilt(id)) return nullptr;
  BuiltChoiceList* b = BuiltRecord(id);
  return b && b->list ? b : nullptr;
}

// Lists 35, 44 and 48 share record 53, so attaching for one serves all three; a null list detaches
// it.
ChoiceEntry* ItemChoiceAttachBuilt(int id, ChoiceEntry* list) {
  BuiltChoiceList* b = BuiltRecord(id);
  if (!b) return nullptr;
  b->list = list;
  return list;
}

BOOL ItemChoiceValueIsListed(int id, int value) {
  if (id == 29 || id == 64) return value >= 0 && value <= 20;
  return value == 1;
}

// While on, the entry is no longer skipped: it becomes number 0 for ItemChoiceListNth and the real
// entries move up by one.
void ItemChoiceShowClassDefault(int id, BOOL on) {
  ChoiceEntry* first = StaticList(id);
  if (!first || first->value != kChoiceInherited) return;
  if (first->text != kChoiceInheritMarker && first->text != kClassDefaultText) return;
  first->text = on ? kClassDefaultText : kChoiceInheritMarker;
}

BOOL ItemChoiceListIsSimple(int id) {
  switch (id) {
    case 0: case 1: case 2: case 4: case 5: case 23: case 24:
    case 29: case 30: case 31: case 32: case 33: case 34: case 35: case 36:
    case 37: case 38: case 39: case 40: case 41: case 42: case 55: case 56:
    case 59: case 60: case 62: case 64: case 66: case 68: case 69: case 70:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL ItemChoiceListHasCharArray(int id) { return id == 79 || id == 80; }

BOOL ItemChoiceIsCharArray(int value) { return value == kChoiceCharArray; }
