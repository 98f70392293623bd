/*
 * Loads two-part label strings, picks the half that fits the accelerator preference and puts it
 * into the menu item found by command id.
 */
#include "shell/app/edit_menu_text.h"

#include <cstring>

#include "platform/kernel/resource.h"
#include "platform/user/menus.h"
#include "shell/app/neighbours.h"
#include "shell/app/startup_state.h"
#include "shell/frame/edit_commands.h"
#include "shell/prefs/pref_keys.h"

namespace {

constexpr int kLabelMax = 100;

}  // namespace

void OedSetEditMenuText(HMENU menu, UINT id, UINT stringId) {
  char text[kLabelMax] = "";
  LoadString(maiInstance, stringId, text, sizeof text);
  char* bar = std::strchr(text, '|');
  if (!bar) return;
  *bar = 0;
  const char* label = MaiNeighbours().prefGetInt(kPrefOldAccelerators) ? bar + 1 : text;
  ChangeMenu(menu, id, label, id, MF_CHANGE | MF_BYCOMMAND | MF_STRING);
}

void OedSetEditMenuLabels(HMENU popup) {
  static const struct {
    UINT id, stringId;
  } kLabels[] = {{kEditMenuFirstId, 2740}, {506, 2768}, {505, 2769}, {516, 2767}};
  for (const auto& l : kLabels) OedSetEditMenuText(popup, l.id, l.stringId);
}

void OedEditMenuInitPopup(HWND hwnd, HMENU popup) {
  OedSetEditMenuLabels(popup);
  // Must follow the fixed labels: they give item 524 the text of string 2740, which this call
  // replaces with the Undo label for the window. In the other order the general text would win.
  OedSetEditMenuText(popup, kEditMenuFirstId, OedUndoLabelId(hwnd));
  OedEditMenuEnable(hwnd, popup);
}
