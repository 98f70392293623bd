/*
 * Gives items new resource identifiers where one is 0 or occurs more than once within a scope.
 * Walk finds the items that open a scope; for each, Scope gathers its items into a table with
 * Collect, sorts it and replaces the clashes through FreshId. A nested scope is left out of the
 * outer table and gets one of its own, so equal identifiers in different scopes may stay. One step
 * budget is shared by all the walks of a call.
 */
#include <algorithm>
#include <vector>

#include "model/edit_state.h"
#include "model/files/subtree_ops.h"
#include "model/item_common.h"
#include "model/item_nav.h"
#include "model/memory.h"
#include "model/type_groups.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/clock.h"

namespace {

// 999 entries of 6 bytes take 5994 bytes, which fits kTableBytes. Items of a scope beyond that
// number are not compared.
constexpr int kMaxEntries = 999;
constexpr int kEntryBytes = 6;  // dword item, word identifier
constexpr DWORD kTableBytes = 6000;
// Bounds of the walks: a damaged outline whose chains loop ends them.
constexpr int kMaxDepth = 256;
constexpr long kMaxSteps = 1L << 21;

WORD counter = 0;

bool Skipped(WORD type) {
  return type == itype::AppActions || type == itype::DesignOptions || type == itype::FormVariables ||
         type == itype::OnActions || type == itype::OnMessage;
}

bool OpensScope(WORD type) {
  switch (ItemTypeNormalizeWindow(type)) {
    case itype::FormWindow:
    case itype::TableWindow:
    case itype::ChildTable:
    case itype::MDIWindow:
    case itype::DialogBox:
    case itype::FormToolBar:
    case itype::Globals: return true;
    default: return false;
  }
}

bool CarriesId(WORD type) { return (ModelTypeFlagsB(type) & kTypeBResourceId) != 0; }

struct Table {
  BYTE* p;
  int n;
  HITEM Item(int i) const { return tarn::get32(p + kEntryBytes * i); }
  WORD Id(int i) const { return tarn::get16(p + kEntryBytes * i + 4); }
  void SetId(int i, WORD id) { tarn::put16(p + kEntryBytes * i + 4, id); }
  bool Holds(WORD id) const {
    for (int i = 0; i < n; ++i)
      if (Id(i) == id) return true;
    return false;
  }
};

void Collect(HITEM h, Table& t, int depth, long& budget) {
  if (depth > kMaxDepth) return;
  for (HITEM c = ItemFirstChild(h); c && t.n < kMaxEntries && --budget > 0; c = ItemNextSibling(c)) {
    WORD type = ItemGetType(c);
    if (Skipped(type) || OpensScope(type)) continue;
    if (CarriesId(type)) {
      tarn::put32(t.p + kEntryBytes * t.n, c);
      tarn::put16(t.p + kEntryBytes * t.n + 4, ItemGetResourceId(c));
      ++t.n;
    }
    Collect(c, t, depth + 1, budget);
  }
}

// Counts on from the last identifier given, starting from the clock. 65535 wraps to 0, which
// becomes 1 because 0 counts as no identifier. The table holds at most 999 entries, so the loop
// finds a free value.
WORD FreshId(const Table& t) {
  if (!counter) counter = static_cast<WORD>(GetTickCount());
  do {
    if (++counter == 0) counter = 1;
  } while (t.Holds(counter));
  return counter;
}

bool Scope(HITEM scope, long& budget) {
  auto* p = static_cast<BYTE*>(MemAllocFar(kTableBytes));
  if (!p) return false;
  Table t{p, 0};
  if (CarriesId(ItemGetType(scope))) {
    tarn::put32(p, scope);
    tarn::put16(p + 4, ItemGetResourceId(scope));
    t.n = 1;
  }
  Collect(scope, t, 0, budget);
  struct E {
    HITEM item;
    WORD id;
  };
  std::vector<E> sorted;
  for (int i = 0; i < t.n; ++i) sorted.push_back({t.Item(i), t.Id(i)});
  std::stable_sort(sorted.begin(), sorted.end(), [](const E& a, const E& b) { return a.id < b.id; });
  for (int i = 0; i < t.n; ++i) {
    tarn::put32(p + kEntryBytes * i, sorted[i].item);
    t.SetId(i, sorted[i].id);
  }
  bool changed = false;
  for (int i = 0; i < t.n; ++i) {
    WORD id = t.Id(i);
    // Of equal identifiers the last in tree order keeps its value, as the sort is stable.
    // Identifiers 5, 5, 7, 0 sort to 0, 5, 5, 7: the 0 and the first 5 are replaced, the second 5
    // and the 7 stay.
    if (id && (i + 1 >= t.n || t.Id(i + 1) != id)) continue;
    if (id) t.SetId(i, 0);
    t.SetId(i, FreshId(t));
    ItemSetResourceId(t.Item(i), t.Id(i));
    changed = true;
  }
  MemFarFree(p);
  return changed;
}

bool Walk(HITEM h, int depth, long& budget) {
  bool changed = false;
  if (depth > kMaxDepth) return changed;
  for (HITEM c = ItemFirstChild(h); c && --budget > 0; c = ItemNextSibling(c)) {
    WORD type = ItemGetType(c);
    if (Skipped(type)) continue;
    // Scope stands before the || so that it runs even when changed is already true.
    if (OpensScope(type)) changed = Scope(c, budget) || changed;
    changed = Walk(c, depth + 1, budget) || changed;
  }
  return changed;
}

}  // namespace

BOOL ItemMakeResourceIdsUnique(HITEM h) {
  if (EditState) EditState->resourceIdChanged = 0;
  if (!ItemPtr(h)) return FALSE;
  long budget = kMaxSteps;
  bool changed = OpensScope(ItemGetType(h)) && Scope(h, budget);
  return (Walk(h, 0, budget) || changed) ? TRUE : FALSE;
}
