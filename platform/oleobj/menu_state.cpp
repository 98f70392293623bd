// The object menu entry: the focus object's verbs, or a grey "Object".
#include <string>

#include "platform/oleobj/objects_internal.h"
#include "platform/user/menus.h"

namespace {

// Replaces the entry at position, or appends when the menu is shorter. With three entries,
// position 2 deletes the last and inserts at 2, while position 3 becomes -1, which InsertMenu
// takes as the end.
void Place(HMENU menu, int position, UINT flags, UINT id, LPCSTR text) {
  int count = GetMenuItemCount(menu);
  if (position < count) DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (position >= count) position = -1;
  InsertMenu(menu, static_cast<UINT>(position), MF_BYPOSITION | flags, id, text);
}

}  // namespace

using namespace tarn::oleobj;

// Verb i gets the command id first + i, so the caller finds the verb again by subtracting first. A
// single verb becomes a plain entry without a popup.
BOOL KOOMSETMENUSTATE(HMENU menu, DWORD, DWORD object, int position, WORD first, WORD count) {
  if (!menu || position < 0 || GetMenuItemCount(menu) < 0) return FALSE;
  Object* o = object ? find(object) : nullptr;
  int verbs = 0;
  while (o && o->server && o->server->verbs && o->server->verbs[verbs]) ++verbs;
  // Keeps the ids within first to first + count - 1, the range the caller has set aside.
  if (verbs > count) verbs = count;
  if (!verbs) {
    Place(menu, position, MF_STRING | MF_GRAYED, first, "&Object");
    return TRUE;
  }
  // At least one verb was counted, so o and its server are not null from here on.
  std::string name = o->description.empty() ? o->className : o->description;
  if (verbs == 1) {
    Place(menu, position, MF_STRING, first, (std::string(o->server->verbs[0]) + " " + name + " &Object").c_str());
    return TRUE;
  }
  HMENU popup = CreatePopupMenu();
  if (!popup) return FALSE;
  for (int i = 0; i < verbs; ++i) AppendMenu(popup, MF_STRING, static_cast<UINT>(first + i), o->server->verbs[i]);
  Place(menu, position, MF_POPUP, static_cast<UINT>(popup), (name + " &Object").c_str());
  return TRUE;
}
