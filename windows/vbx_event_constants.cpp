/*
 * Keeps an application's VBX event constants as NumberVar items in its outline: a search by whole
 * name, an append and a delete, run through OutlCall for the outline given. Both edits hold a
 * ViewUpdate while they work and ask for a repaint when the views show that outline. The view
 * routines come from one table that is empty until VbxSetConstantServices fills it, so a pointer
 * is tested before it is used.
 */
#include "windows/vbx_event_constants.h"

#include <cstring>
#include <string>

#include "model/data_records.h"
#include "model/error_box.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/data_kinds.h"
#include "model/item_find.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/strings.h"

namespace {

constexpr UINT kNoMemoryForItem = 2103;

VbxConstantServices services{};

// An edit of the shown outline repaints its views from the changed line,
// once, after the edit; another outline's edit repaints nothing.
struct ViewUpdate {
  // Begin and end must both be installed for either to be called, so an update is not opened
  // without the means to close it.
  explicit ViewUpdate(WORD outline)
      : on(services.isShownOutline && services.isShownOutline(outline) && services.beginViewUpdate &&
           services.endViewUpdate) {
    if (on) services.beginViewUpdate();
  }
  ~ViewUpdate() {
    if (on) services.endViewUpdate(1);
  }
  bool on;
};

HITEM SystemSection() {
  return ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Constants, itype::SystemConstants);
}

HITEM Find(LPCSTR name) {
  size_t n = std::strlen(name);
  HITEM system = SystemSection();
  for (HITEM c = system ? ItemFirstRealChild(system) : 0; c; c = ItemNextRealSibling(c)) {
    if (ItemGetType(c) != itype::NumberVar) continue;
    char text[256] = {};
    ItemTextCopy(c, 0xF00, text, sizeof text, FALSE, nullptr);
    // The whole name: VBX_Scroll is not VBX_ScrollBar.
    char next = std::strlen(text) >= n ? text[n] : 'x';
    // For the name "VBX_Scroll" n is 10: in "VBX_Scroll = 1025" the character at 10 is a blank and
    // the first ten are compared; in "VBX_ScrollBar = 1026" it is "B". A shorter text gives "x"
    // and fails before the copy of n characters is made.
    if ((next == 0 || next == ' ' || next == '=' || next == '\t') && !lstrcmpi(std::string(text, n).c_str(), name))
      return c;
  }
  return 0;
}

}  // namespace

void VbxSetConstantServices(const VbxConstantServices* s) { services = s ? *s : VbxConstantServices{}; }

HITEM VbxFindEventConstant(WORD outline, LPCSTR name) {
  // Find would accept an empty name for an item whose text is empty or starts with a blank.
  if (!name || !*name) return 0;
  return OutlCall(outline, Find, name);
}

BOOL VbxAddEventConstant(WORD outline, LPCSTR name, int number) {
  if (!name || !*name) return FALSE;
  ViewUpdate update(outline);
  return OutlCall(outline, [&]() -> BOOL {
    HITEM system = SystemSection();
    HITEM made = system ? ItemInsert(system, ItemLastChild(system), itype::NumberVar, nullptr, TRUE, FALSE, FALSE) : 0;
    char text[300];
    wsprintf(text, "%s = %d", name, number);
    // The stored length counts the final zero. An item whose text cannot be stored is deleted
    // again, so no constant without a name stays behind; a missing section ends in the same error
    // box.
    if (!made || !ItemSetAttr(made, itype::NumberVar, DK_TEXT, text, static_cast<WORD>(lstrlen(text) + 1))) {
      if (made) ItemDelete(made);
      ErrBox(0, kNoMemoryForItem);
      return FALSE;
    }
    if (update.on && services.changedLine && services.invalidateViews) services.invalidateViews(services.changedLine(made));
    return TRUE;
  });
}

BOOL VbxDeleteEventConstant(WORD outline, LPCSTR name) {
  HITEM item = VbxFindEventConstant(outline, name);
  if (!item) return FALSE;
  ViewUpdate update(outline);
  return OutlCall(outline, [&]() -> BOOL {
    // Asked before the deletion, while the item still exists.
    WORD line = update.on && services.changedLine ? services.changedLine(item) : 0;
    BOOL deleted = services.itemDeleted ? services.itemDeleted(outline, item) : ItemDelete(item);
    if (deleted && update.on && services.invalidateViews) services.invalidateViews(line);
    return deleted;
  });
}
