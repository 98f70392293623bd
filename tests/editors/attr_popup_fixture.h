// The started environment on the sample application, with the items the
// attribute popup tests use and helpers that read a built popup.
#pragma once

#include <string>
#include <vector>

#include "editors/attr_menu_popup.h"
#include "editors/value_choices.h"
#include "editors/value_draw.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "platform/user/menu_internal.h"
#include "platform/user/menus.h"
#include "platform/user/test_support.h"
#include "tests/shell/app/app_fixture.h"

namespace popuptest {

inline HITEM ChildOfType(HITEM parent, WORD type) {
  for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

// One entry of a built popup: its text and, for a cascade, its entries.
struct Entry {
  std::string text;
  UINT id = 0;
  UINT flags = 0;
  std::vector<Entry> sub;
};

inline std::vector<Entry> Entries(HMENU menu) {
  std::vector<Entry> out;
  tarn::user::Menu* m = tarn::user::get_menu(menu);
  for (size_t i = 0; m && i < m->items.size(); ++i) {
    const tarn::user::MenuItem& it = m->items[i];
    Entry e;
    e.flags = it.flags;
    e.id = it.popup ? 0 : it.id;
    if (!(it.flags & MF_SEPARATOR)) e.text = AttrEntryText(it.data, it.id);
    if (it.popup) e.sub = Entries(it.popup);
    out.push_back(e);
  }
  return out;
}

inline const Entry* Find(const std::vector<Entry>& entries, const std::string& text) {
  for (const Entry& e : entries)
    if (e.text == text) return &e;
  return nullptr;
}

class PopupTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    outline = OutlApplicationIndex();
    form = ItemFindByTypePath(0, 29, 1);
    ASSERT_TRUE(form);
    toolBar = ChildOfType(form, 270);
    HITEM contents = ChildOfType(form, 114);
    label = ChildOfType(contents, 12);
    field = ChildOfType(contents, 4);
    button = ChildOfType(contents, 6);
    ASSERT_TRUE(toolBar && label && field && button);
  }
  void TearDown() override {
    AttrMenuForget();
    AttrMenuClearCustomCmds();
    AttrReleaseBuiltChoices();
    RunState.running = FALSE;
    AppTest::TearDown();
  }
  // The popup of an item as a popup run builds it.
  std::vector<Entry> Build(HITEM item) {
    AttrMenuPrepare(outline, item);
    AttrPopup().popup = AttrMenuBuild(item);
    return AttrPopup().popup ? Entries(AttrPopup().popup) : std::vector<Entry>{};
  }
  // The Down presses that select the entry at a position of a menu.
  static int DownsTo(HMENU menu, int position) {
    int downs = 0;
    for (int i = 0; i <= position; ++i)
      if (GetSubMenu(menu, i) || !(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)) ++downs;
    return downs;
  }
  // The keys that select a top-level entry of the item's popup.
  void KeysToRow(HITEM item, WORD type, BYTE kind) {
    Build(item);
    int position = -1;
    for (const AttrMenuRow* r = AttrMenuTable; !AttrRowIsEnd(*r); ++r)
      if (r->type == type && AttrRowKind(*r) == kind && r->attrItem) position = r->position;
    ASSERT_GE(position, 0);
    int downs = DownsTo(AttrPopup().popup, position);
    AttrMenuForget();
    for (int i = 0; i < downs; ++i) tarn::user::inject_key(VK_DOWN);
  }
  BOOL Run(HITEM item) { return OedPopupMenuRun(outline, item, 0, FALSE); }

  WORD outline = 0;
  HITEM form = 0, toolBar = 0, label = 0, field = 0, button = 0;
};

}  // namespace popuptest
