// Fillers of item lists: texts, item names, derivable classes and flagged
// items, each reported by a walk and appended to a list.
#include <string>

#include "compiler/compiler.h"
#include "model/data_records.h"
#include "model/class_names.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "shell/views/item_lists.h"
#include "shell/views/outline_view.h"

namespace {

constexpr DWORD kItemNameData = 437;
constexpr WORD kFlagProperty = 454;
constexpr size_t kClassNameChars = 200;

// The value comes with its own length, so it is copied by count and not up to a zero. No item, no
// value or a length of 0 gives an empty string.
std::string ValueText(HITEM item) {
  int n = 0;
  LPCSTR v = item ? ItemGetValueText(item, kOwnTypeProperty, FALSE, &n, nullptr) : nullptr;
  return v && n > 0 ? std::string(v, static_cast<size_t>(n)) : std::string();
}

struct DerivableWalk {
  HWND list;
  HITEM self;
  WORD type;
};

// Answers TRUE for skipped classes too, since FALSE would end the walk early.
BOOL AddDerivable(HITEM cls, LPARAM, LPVOID data) {
  auto* w = static_cast<DerivableWalk*>(data);
  WORD t = ItemGetType(cls);
  if (cls == w->self || (t != w->type && t != itype::ClassFunction)) return TRUE;
  // A class that already derives from the edited one would close a circle if it became its base.
  if (w->self && CmpClassDerivesFrom(cls, w->self)) return TRUE;
  std::string name = ValueText(cls);
  if (name.size() > kClassNameChars) name.resize(kClassNameChars);
  if (!name.empty()) SendMessage(w->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  return TRUE;
}

}  // namespace

// A null text is added as an empty entry.
BOOL OedAddTextToList(LPCSTR text, HWND list) {
  return SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : "")) >= 0;
}

BOOL OedAddItemName(HITEM item, LPARAM list) {
  std::string name = ValueText(item);
  if (name.empty()) return TRUE;
  HWND l = static_cast<HWND>(list);
  // A sorted list chooses the position itself, so the item data must go to the index answered
  // here.
  LRESULT at = SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  if (at < 0) return FALSE;
  SendMessage(l, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(kItemNameData));
  return TRUE;
}

void OedAddItemNames(HWND list, OedItemWalk walk) {
  if (walk) walk(OedAddItemName, static_cast<LPARAM>(list));
}

void OedAddDerivableClasses(HWND list, HITEM edited) {
  HITEM self = ItemEnclosingClassDef(edited);
  // Outside any class there is no self to exclude, and only classes of type ClassFunction are
  // offered.
  DerivableWalk w{list, self, self ? ItemGetType(self) : itype::ClassFunction};
  // Derivation follows names: the table is held for the whole walk.
  BOOL table = ClsBuildNameTable();
  CmpForEachClass(AddDerivable, 0, &w);
  if (table) CmpFreeClassNameTable();
}

void OedAddFlaggedItemNames(HWND list, WORD type) {
  for (HITEM h = OedOutlineRoot(); h; h = ItemNextInTree(h)) {
    if (ItemGetType(h) != type || !ItemGetListValue(h, kFlagProperty)) continue;
    std::string name = ValueText(h);
    // LB_INSERTSTRING at -1 appends without sorting, so the names keep outline order even in a
    // sorted list. Unlike OedAddItemName this also adds empty names. A negative answer, such as a
    // list out of space, ends the walk.
    if (SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())) < 0)
      return;
  }
}
