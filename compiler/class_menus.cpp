// Menus taken from classes: an object or class made from classes whose
// own Menu is empty takes its bases' menu, which must come from one base.
#include "compiler/class_menus.h"

#include <cstdio>
#include <string>
#include <vector>

#include "compiler/bounded_text.h"
#include "model/grammar/data_kinds.h"
#include "compiler/class_checks.h"
#include "compiler/compile_support.h"
#include "compiler/compiler.h"
#include "compiler/outline_sections.h"
#include "model/class_names.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/data_records.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr UINT kMultipleMenus = 3141, kTwoSources = 3142, kThrough = 3143;
constexpr WORD kMenu = 159;
constexpr int kMaxDepth = 20;

// A menu without real children counts as none, which is what lets a base supply it.
bool HasOwnMenu(HITEM item) {
  HITEM menu = ItemFindChildOfType(item, kMenu, FALSE);
  return menu && ItemGetType(menu) == kMenu && ItemFirstRealChild(menu);
}

HITEM BaseOfEntry(HITEM entry) {
  HITEM base = ClsBaseOf(entry, FALSE);
  return base ? base : ClsBaseOf(entry, TRUE);
}

// One class that has a menu of its own, with what the error text needs to tell how it was reached.
struct Source {
  HITEM cls;
  HITEM through;  // the direct base it was reached through, when deeper
};

// The classes a class's menu would come from: itself when it has one, else
// the first source of each base.
void Sources(HITEM cls, HITEM through, int depth, std::vector<Source>* out) {
  if (!cls || depth > kMaxDepth) return;
  if (HasOwnMenu(cls)) {
    // The search stops at a class with a menu, so menus of its bases no longer count. A class that
    // is its own starting point needs no route in the error text.
    out->push_back({cls, through == cls ? 0 : through});
    return;
  }
  for (HITEM ref = ClsFirstBaseRef(cls); ref; ref = ItemNextRealSibling(ref)) {
    HITEM base = BaseOfEntry(ref);
    // The starting class is passed down unchanged: when A derives from B and B from C, which has
    // the menu, the check of A records C through B. A base with two sources adds both.
    Sources(base, through ? through : base, depth + 1, out);
  }
}

std::string Via(HITEM through) {
  if (!through) return "";
  char b[128];
  std::string name = ClsDefName(through);
  // Falls back on the bare class name when the text cannot be formatted.
  if (!CmpFormatBounded(b, sizeof b, kThrough, {name.c_str()})) return name;
  return b;
}

// FALSE after 3141 at the item when two bases give it a menu.
BOOL Check(HITEM item, HITEM cls) {
  if (HasOwnMenu(item)) return TRUE;
  std::vector<Source> found;
  // A class definition is searched from its bases, since its own menu was ruled out above; an
  // object starts at its class, whose menu may be the source.
  if (item == cls) {
    for (HITEM ref = ClsFirstBaseRef(cls); ref; ref = ItemNextRealSibling(ref)) {
      HITEM base = BaseOfEntry(ref);
      Sources(base, base, 1, &found);
    }
  } else {
    Sources(cls, cls, 0, &found);
  }
  // Sources are not merged by class, so one class reached through two bases counts twice and is an
  // error. Only the first two are named.
  if (found.size() < 2) return TRUE;
  std::string a = ClsDefName(found[0].cls), b = ClsDefName(found[1].cls);
  std::string va = Via(found[0].through), vb = Via(found[1].through);
  char pair[256];
  if (!CmpFormatBounded(pair, sizeof pair, kTwoSources, {a.c_str(), va.c_str(), b.c_str(), vb.c_str()}))
    std::snprintf(pair, sizeof pair, "%s%s%s%s", a.c_str(), va.c_str(), b.c_str(), vb.c_str());
  std::string name = CmpIsClassDefType(ItemGetType(item)) ? ClsDefName(item) : CmpItemText(item);
  CmpReportErrorText2(item, 0, kMultipleMenus, reinterpret_cast<LPARAM>(name.c_str()), reinterpret_cast<LPARAM>(pair));
  return FALSE;
}

HITEM ClassOf(HITEM object) {
  HITEM cls = ClsClassOf(object, FALSE);
  return cls ? cls : ClsClassOf(object, TRUE);
}

}  // namespace

BOOL CmpCheckInheritedMenus() {
  if (!CmpForEachClass(
          [](HITEM cls, LPARAM, LPVOID) -> BOOL { return !CmpIsClassDefType(ItemGetType(cls)) || Check(cls, cls); }, 0,
          nullptr))
    return FALSE;
  return CmpForEachTopWindow([](HITEM w) { return !ItemIsClassRef(w) || Check(w, ClassOf(w)); });
}

// Records which class supplies an empty menu and where that class's data lies. It takes the first
// source without looking for a second, which is what CmpCheckInheritedMenus reports. Offsets must
// have been laid out before.
BOOL CmpStoreMenuRecord(HITEM item) {
  HITEM menu = ItemFindChildOfType(item, kMenu, FALSE);
  if (!menu || ItemGetType(menu) != kMenu) return TRUE;
  HITEM supplier = 0;
  WORD offset = 0;
  if (!ItemFirstRealChild(menu)) {
    std::vector<Source> found;
    if (CmpIsClassDefType(ItemGetType(item))) {
      for (HITEM ref = ClsFirstBaseRef(item); ref && found.empty(); ref = ItemNextRealSibling(ref)) {
        HITEM base = BaseOfEntry(ref);
        Sources(base, base, 1, &found);
      }
      // The offset counts from the start of the class's data; for an object, below, it also
      // includes the object's own place. Without an offset no supplier is recorded.
      if (!found.empty() && CmpBaseOffset(item, found[0].cls, &offset)) supplier = found[0].cls;
    } else if (ItemIsClassRef(item)) {
      Sources(ClassOf(item), ClassOf(item), 0, &found);
      if (!found.empty() && CmpObjectOffset(item, found[0].cls, &offset)) supplier = found[0].cls;
    }
  }
  // An item with its own menu entries, or with no source for them, gets a record without data.
  if (!supplier) return ItemStoreAttr(item, DK_STRUCT, nullptr, 0);
  // Four bytes for the supplying class, then two for the offset.
  BYTE record[6];
  tarn::put32(record, supplier);
  tarn::put16(record + 4, offset);
  return ItemStoreAttr(item, DK_STRUCT, record, sizeof record);
}
