// The menu a dialog template names (kept apart: the menus' header and the
// controls' header each declare the owner-draw records).
#include "platform/user/dialogs.h"
#include "platform/user/menus.h"

namespace tarn::user::dlg {

HMENU load_dialog_menu(HINSTANCE inst, const DialogTemplate& t) {
  if (!t.menu_is_ordinal && t.menu.empty()) return 0;
  return LoadMenu(inst, t.menu_is_ordinal ? MAKEINTRESOURCE(t.menu_ordinal) : t.menu.c_str());
}

void destroy_dialog_menu(HMENU menu) { DestroyMenu(menu); }

}  // namespace tarn::user::dlg
