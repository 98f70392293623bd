// Least form: replaced by the run-time window services' own lookup.
#include "engine/menu_lookup_least.h"

#include <cstring>

#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "model/value_text.h"

namespace {

// The application keeps its named menus under its globals, a window directly below itself. The
// type is checked again, so an item of another type counts as no list.
HITEM NamedMenus(HITEM owner) {
  if (ItemGetType(owner) == itype::Application)
    return ItemFindByTypePath(owner, itype::Globals, itype::NamedPopupMenuList);
  HITEM list = ItemFindChildOfType(owner, itype::NamedPopupMenuList, FALSE);
  return list && ItemGetType(list) == itype::NamedPopupMenuList ? list : 0;
}

bool IsOwner(WORD t) {
  return t == itype::FormWindow || t == itype::TableWindow || t == itype::MDIWindow || t == itype::Application;
}

}  // namespace

HITEM RunFindItemByText(HITEM reference) {
  char name[201] = {};
  if (!reference || !ItemTextCopy(reference, 0xF00, name, sizeof name, FALSE, nullptr)) return 0;
  // Climbs from the reference outwards, so a menu of the enclosing window hides one of the same
  // name in the application.
  for (HITEM p = ItemParent(reference); p; p = ItemParent(p)) {
    if (!IsOwner(ItemGetType(p))) continue;
    HITEM list = NamedMenus(p);
    for (HITEM c = list ? ItemFirstRealChild(list) : 0; c; c = ItemNextRealSibling(c)) {
      int n = 0;
      LPCSTR text = ItemGetValueText(c, 0xF00, FALSE, &n, nullptr);
      // Lengths are compared first, so "File" does not match "FileList"; the bytes must then agree
      // exactly, case included.
      if (n == static_cast<int>(std::strlen(name)) && std::memcmp(text, name, static_cast<size_t>(n)) == 0) return c;
    }
  }
  return 0;
}
