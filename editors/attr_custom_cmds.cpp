// Custom command texts that a running application adds to its popups,
// and the refill of an open value popup.
#include <string>
#include <vector>

#include "editors/attr_menu_popup.h"
#include "platform/user/menus.h"

namespace {

constexpr int kCustomTextMax = 99;
// Built on first use, so it does not depend on the initialisation order of other globals.
std::vector<std::string>& Commands() {
  static std::vector<std::string> commands;
  return commands;
}

}  // namespace

BOOL AttrMenuSetCustomCmd(int number, LPCSTR text) {
  if (number < 0 || number > 0x7FFF) return FALSE;
  std::vector<std::string>& c = Commands();
  // Gaps become empty texts: setting number 4 in an empty list makes five entries. A smaller
  // number never shrinks it.
  if (static_cast<int>(c.size()) < number + 1) c.resize(static_cast<size_t>(number) + 1);
  c[static_cast<size_t>(number)] = std::string(text ? text : "").substr(0, kCustomTextMax);
  return TRUE;
}

void AttrMenuClearCustomCmds() { Commands().clear(); }
int AttrMenuCustomCmdCount() { return static_cast<int>(Commands().size()); }
// The pointer is valid only until the list is changed or cleared; an unknown number gives null.
LPCSTR AttrMenuCustomCmd(int number) {
  const std::vector<std::string>& c = Commands();
  return number >= 0 && number < static_cast<int>(c.size()) ? c[static_cast<size_t>(number)].c_str() : nullptr;
}

// Refills only the first value popup row of this type that has an item, and only if its popup
// exists.
void AttrMenuRefillValuePopup(WORD type) {
  for (AttrMenuRow* r = AttrMenuTable; !AttrRowIsEnd(*r); ++r) {
    if (r->type != type || AttrRowKind(*r) != kAttrKindValuePopup || !r->attrItem) continue;
    if (HMENU sub = AttrMenuPopupOfRow(*r)) AttrMenuFillValuePopup(*r, sub);
    return;
  }
}

