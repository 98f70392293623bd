/*
 * Records a window's current screen position and size in the item tree, leaving the window itself
 * unchanged. The pixels become form units, then text, stored under the design options entry for
 * the given item type; without that entry the call does nothing.
 */
#include "windows/resize_to_contents.h"

#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "model/grammar/item_type_grammar.h"
#include "model/value_text.h"
#include "platform/user/user.h"
#include "windows/windows.h"

namespace {

// Writes to the first child of the wanted type; if there is none, the value is dropped.
void StoreUnits(HITEM position, WORD childType, int pixels, BOOL vertical, POINT cell) {
  for (HITEM c = ItemFirstChild(position); c; c = ItemNextSibling(c)) {
    if (ItemGetType(c) != childType) continue;
    char text[32];
    WndFormatInches(text, WndPixelsToUnits(pixels, vertical, cell.x, cell.y));
    ItemSetDataFromText(c, kOwnTypeProperty, text, 1, FALSE);
    return;
  }
}

}  // namespace

void WndResizeToContents(HWND window, WORD itemType) {
  if (!window || !IsWindow(window)) return;
  HITEM position = ItemFindByTypePath(0, itype::Application, itype::DesignOptions, static_cast<int>(itemType));
  if (!position) return;
  RECT r;
  GetWindowRect(window, &r);
  // Falls back to an 8 by 16 cell until a character size is known.
  POINT cell = wndCharSize.x > 0 && wndCharSize.y > 0 ? wndCharSize : POINT{8, 16};
  StoreUnits(position, itype::WindowLeft, r.left, FALSE, cell);
  StoreUnits(position, itype::WindowTop, r.top, TRUE, cell);
  StoreUnits(position, itype::WindowWidth, r.right - r.left, FALSE, cell);
  StoreUnits(position, itype::WindowHeight, r.bottom - r.top, TRUE, cell);
}
