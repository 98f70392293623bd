// Control ids of window children: one range per kind of container, and one
// application-wide counter per kind for the children that classes define,
// so that every window made from a class sees the same ids.
#include <cstring>

#include "model/grammar/data_kinds.h"
#include "platform/kernel/msgbox.h"
#include "compiler/class_checks.h"
#include "compiler/compiler.h"
#include "compiler/compile_support.h"
#include "compiler/outline_sections.h"
#include "compiler/storage_layout.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/status_box_hooks.h"

namespace {

constexpr UINT kTooManyChildren = 3196, kTooManyClassChildren = 3197, kColumnConflict = 3023;
constexpr WORD kTableColumn = 13, kFormContents = 114, kTableContents = 211, kMdiContents = 157, kToolBar = 270;

// Ids are counted in 32 bits: a table's columns run up to 0xFFFE.
struct Range {
  DWORD first, last;
};
enum ClassCounter { kFormClassChildren, kMdiToolBarClassChildren, kFormToolBarClassChildren };
constexpr Range kClassRanges[] = {{0x2001, 0x3FFF}, {0x4801, 0x5FFF}, {0x6801, 0x7FFF}};
DWORD classNext[3];

bool IsTableType(WORD t) { return t == 2 || t == 3 || t == 248 || t == 249; }
bool HasToolBar(WORD t) {
  return t == 1 || t == 2 || t == 19 || t == 66 || (t >= 246 && t <= 248) || t == 274 || t == 288 || t == 290;
}

Range RangeOf(WORD type, BOOL mdi) {
  if (mdi) return {0x4001, 0x47FF};
  if (type == kToolBar) return {0x6001, 0x67FF};
  if (IsTableType(type)) return {0x8000, 0xFFFE};
  return {0x1001, 0x1FFF};
}

ClassCounter CounterOf(WORD type, BOOL mdi) {
  if (mdi) return kMdiToolBarClassChildren;
  return type == kToolBar ? kFormToolBarClassChildren : kFormClassChildren;
}

HITEM ContentsOf(HITEM container) {
  WORD t = ItemGetType(container);
  if (IsTableType(t)) return CmpChildOfType(container, kTableContents);
  if (t == 19 || t == 288) return CmpChildOfType(container, kMdiContents);
  return CmpChildOfType(container, kFormContents);
}

BOOL Fail(HITEM item, UINT id) {
  CmpReportError(item, 0, id);
  return FALSE;
}

// The class definition's child that a class child reference stands for.
HITEM DefinitionChild(HITEM child) {
  HITEM def = ItemResolveClassChain(child);
  return def == child ? 0 : def;
}

}  // namespace

BOOL CmpAssignControlIds(HITEM container, BOOL mdi) {
  WORD type = ItemGetType(container);
  Range range = RangeOf(type, mdi);
  DWORD next = range.first;
  HITEM contents = type == kToolBar ? CmpChildOfType(container, kFormContents) : ContentsOf(container);
  if (type == kToolBar && !contents) contents = container;
  // A class's own children take ids from the application-wide counter, so
  // that no window made from the class gives one of its own children the
  // same id; a table's columns keep its own range.
  BOOL definedByClass = !IsTableType(type) && (ItemIsClassDef(container) || ItemHasEnclosingClassDef(container));
  for (HITEM c = ItemFirstRealChild(contents); c; c = ItemNextRealSibling(c)) {
    if (ModelStatusBoxPump() == IDCANCEL) return FALSE;
    WORD ct = ItemGetType(c);
    DWORD id = 0;
    BOOL classChild = ItemIsClassChildRef(c);
    if (definedByClass && !classChild) {
      ClassCounter k = CounterOf(type, mdi);
      if (classNext[k] > kClassRanges[k].last) return Fail(c, kTooManyClassChildren);
      id = classNext[k]++;
    } else if (!classChild || ct == kTableColumn) {
      if (next > range.last) return Fail(c, kTooManyChildren);
      id = next++;
      if (classChild) {
        HITEM def = DefinitionChild(c);
        WORD had = def ? ItemGetDlgItem(def) : 0;
        if (def && had && had != id) return Fail(c, kColumnConflict);
        if (def && !CmpStoreWord(def, DK_DLGITEM, static_cast<WORD>(id))) return FALSE;
      }
    } else {
      HITEM def = DefinitionChild(c);
      id = def ? ItemGetDlgItem(def) : 0;
      if (!id) {
        ClassCounter k = CounterOf(type, mdi);
        if (classNext[k] > kClassRanges[k].last) return Fail(c, kTooManyClassChildren);
        id = classNext[k]++;
        if (def && !CmpStoreWord(def, DK_DLGITEM, static_cast<WORD>(id))) return FALSE;
      }
    }
    if (!CmpStoreWord(c, DK_DLGITEM, static_cast<WORD>(id))) return FALSE;
    if (CmpIsFormKind(ct) && !CmpAssignControlIds(c, FALSE)) return FALSE;
  }
  return TRUE;
}

namespace {

BOOL AssignGlobal(HITEM item) {
  WORD t = ItemGetType(item);
  if (t == 19) {
    if (HITEM bar = CmpChildOfType(item, kToolBar))
      if (!CmpAssignControlIds(bar, TRUE)) return FALSE;
    // The MDI window's child windows hold children of their own.
    for (HITEM c = ItemFirstRealChild(ContentsOf(item)); c; c = ItemNextRealSibling(c))
      if (CmpIsFormKind(ItemGetType(c)) && !AssignGlobal(c)) return FALSE;
    return TRUE;
  }
  if (CmpIsFormKind(t) && !CmpAssignControlIds(item, FALSE)) return FALSE;
  if (HasToolBar(t))
    if (HITEM bar = CmpChildOfType(item, kToolBar))
      if (!CmpAssignControlIds(bar, FALSE)) return FALSE;
  return TRUE;
}

BOOL AssignClass(HITEM cls, LPARAM, LPVOID) { return !CmpIsClassDefType(ItemGetType(cls)) || AssignGlobal(cls); }

}  // namespace

BOOL CmpAssignAllControlIds() {
  for (int k = 0; k < 3; ++k) classNext[k] = kClassRanges[k].first;
  if (!CmpForEachClass(AssignClass, 0, nullptr)) return FALSE;
  return CmpForEachTopWindow([](HITEM w) { return AssignGlobal(w); });
}
