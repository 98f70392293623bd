// Menus as data: building, changing and reading items, and templates.
#include "platform/kernel/resource.h"
#include "menu_fixture.h"

#include <string>

using namespace tarn::user;

namespace {

// Reads an item's text, finding it by command id or by position as `flags` says. The result of
// GetMenuString is not looked at, so ask only for an item that exists. The buffer counts its
// terminator: texts are cut at 63 characters.
std::string text(HMENU m, UINT item, UINT flags) {
  char buf[64];
  GetMenuString(m, item, buf, sizeof buf, flags);
  return buf;
}

// The texts of a menu's items, "-" for a separator, "[sub]" after a popup.
std::string outline(HMENU m) {
  // Goes by position because that reaches popups and separators too, which have no command id to
  // ask for. Each popup is walked in turn, so a bar with one popup of two commands reads
  // "&File[&New,E&xit]".
  std::string s;
  for (int i = 0; i < GetMenuItemCount(m); ++i) {
    if (i) s += ",";
    UINT st = GetMenuState(m, i, MF_BYPOSITION);
    if (st & MF_SEPARATOR) s += "-";
    else s += text(m, i, MF_BYPOSITION);
    // GetSubMenu gives 0 for an item that is no popup, which ends the recursion.
    if (HMENU sub = GetSubMenu(m, i)) s += "[" + outline(sub) + "]";
  }
  return s;
}

}  // namespace

TEST_F(MenuTest, BuildAndChangeItems) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(file, MF_STRING, 101, "&New"));
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING, 103, "E&xit");
  // With MF_POPUP the id argument carries the handle of the popup, and from here on `bar` owns
  // `file`.
  AppendMenu(bar, MF_POPUP, file, "&File");
  AppendMenu(bar, MF_STRING, 900, "&Help");
  EXPECT_EQ(outline(bar), "&File[&New,-,E&xit],&Help");

  // By command the search goes into popups; by position it stays at one level.
  EXPECT_TRUE(InsertMenu(bar, 103, MF_BYCOMMAND | MF_STRING, 102, "&Open"));
  // The new item goes in front of the one now at that position: at 1 it pushes "&Help" to 2.
  EXPECT_TRUE(InsertMenu(bar, 1, MF_BYPOSITION | MF_STRING, 200, "&Edit"));
  // Position -1 means the end of the menu.
  EXPECT_TRUE(InsertMenu(bar, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 901, "&About"));
  EXPECT_EQ(outline(bar), "&File[&New,-,&Open,E&xit],&Edit,&Help,&About");
  // No item on any level has the id 999, so there is no place to insert at and nothing is added.
  EXPECT_FALSE(InsertMenu(bar, 999, MF_BYCOMMAND, 1, "x"));

  // Modifying replaces the id along with the text, so 102 is no longer found afterwards and 104
  // is.
  EXPECT_TRUE(ModifyMenu(bar, 102, MF_BYCOMMAND | MF_STRING, 104, "&Open..."));
  EXPECT_EQ(text(bar, 104, MF_BYCOMMAND), "&Open...");
  EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND), static_cast<UINT>(-1));

  // ChangeMenu's actions.
  EXPECT_TRUE(ChangeMenu(file, 0, "&Save", 105, MF_APPEND));
  // The second argument names the existing item and the fourth gives the new id. "Save &As" lands
  // in front of 105, which is why "&Save" stays last in the outline below.
  EXPECT_TRUE(ChangeMenu(file, 105, "Save &As", 106, MF_INSERT));
  EXPECT_TRUE(ChangeMenu(file, 106, "Save &As...", 106, MF_CHANGE));
  EXPECT_TRUE(ChangeMenu(file, 101, nullptr, 0, MF_DELETE));
  EXPECT_EQ(outline(file), "-,&Open...,E&xit,Save &As...,&Save");
  // Without MF_BYPOSITION the 0 would be taken as a command id; here it is the separator in first
  // place.
  EXPECT_TRUE(ChangeMenu(file, 0, nullptr, 0, MF_REMOVE | MF_BYPOSITION));
  EXPECT_EQ(outline(file), "&Open...,E&xit,Save &As...,&Save");

  EXPECT_EQ(GetMenuItemID(file, 1), 103u);
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));  // a popup
  EXPECT_EQ(GetMenuItemID(bar, 40), static_cast<UINT>(-1));
  // Only the bar's own level counts: File, Edit, Help and About, not the items in File.
  EXPECT_EQ(GetMenuItemCount(bar), 4);
  // No menu gives -1, which keeps it apart from an empty menu's 0.
  EXPECT_EQ(GetMenuItemCount(0), -1);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file));  // popups go with their menu
}

TEST_F(MenuTest, StatesAndTheirOldValues) {
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, 1, "One");
  AppendMenu(m, MF_STRING | MF_GRAYED | MF_CHECKED, 2, "Two");
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 3, "Three");
  AppendMenu(sub, MF_STRING, 4, "Four");
  AppendMenu(m, MF_POPUP | MF_MENUBREAK, sub, "Sub");

  // Each call returns the state it replaces, so the order of these lines matters: enabled, then
  // grayed, and the item is left disabled.
  EXPECT_EQ(EnableMenuItem(m, 1, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(m, 1, MF_BYCOMMAND | MF_DISABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(m, 9, MF_BYCOMMAND | MF_ENABLED), -1);
  // Position 1 is the item with id 2, which was appended checked. The same number by command would
  // be "One".
  EXPECT_EQ(CheckMenuItem(m, 1, MF_BYPOSITION | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  // Id 3 lives in `sub`; the search by command finds it from the outer menu.
  EXPECT_EQ(CheckMenuItem(m, 3, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(m, 9, MF_BYCOMMAND), static_cast<DWORD>(-1));

  // MF_DISABLED alone: the second call replaced MF_GRAYED instead of adding to it.
  EXPECT_EQ(GetMenuState(m, 1, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
  EXPECT_EQ(GetMenuState(m, 3, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  // A popup: its item count in the high byte.
  EXPECT_EQ(GetMenuState(m, 2, MF_BYPOSITION), static_cast<UINT>(0x0200 | MF_POPUP | MF_MENUBREAK));
  EXPECT_EQ(GetMenuState(m, 7, MF_BYPOSITION), static_cast<UINT>(-1));

  // Strings: cut to the buffer, the length without a buffer.
  char small[4];
  // Four bytes hold three characters and the terminator, and the returned length counts only the
  // characters copied.
  EXPECT_EQ(GetMenuString(m, 3, small, sizeof small, MF_BYCOMMAND), 3);
  EXPECT_STREQ(small, "Thr");
  EXPECT_EQ(GetMenuString(m, 3, nullptr, 0, MF_BYCOMMAND), 5);
  EXPECT_EQ(GetMenuString(m, 99, small, sizeof small, MF_BYCOMMAND), 0);

  EXPECT_TRUE(SetMenuItemBitmaps(m, 3, MF_BYCOMMAND, 0x55, 0x66));
  // Tested with & because the item is also still checked from above.
  EXPECT_TRUE(GetMenuState(m, 3, MF_BYCOMMAND) & MF_USECHECKBITMAPS);
  DestroyMenu(m);
}

TEST_F(MenuTest, DeleteDestroysPopupsRemoveKeepsThem) {
  HMENU bar = CreateMenu();
  HMENU a = CreatePopupMenu(), b = CreatePopupMenu();
  AppendMenu(bar, MF_POPUP, a, "A");
  AppendMenu(bar, MF_POPUP, b, "B");
  // Once A is removed, B moves up to position 0, so the deletion below uses the same position for
  // another popup.
  EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(a));
  EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(b));
  EXPECT_FALSE(DeleteMenu(bar, 0, MF_BYPOSITION));
  // A handle that is no menu makes the append fail and leaves the bar empty.
  EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x7777, "bad popup"));
  EXPECT_EQ(GetMenuItemCount(bar), 0);
  // A popup replaced by a command goes too.
  AppendMenu(bar, MF_POPUP, a, "A");
  EXPECT_TRUE(ModifyMenu(bar, 0, MF_BYPOSITION | MF_STRING, 5, "Five"));
  EXPECT_FALSE(IsMenu(a));
  DestroyMenu(bar);
  EXPECT_FALSE(DestroyMenu(bar));
}

TEST_F(MenuTest, BitmapAndOwnerDrawItemsKeepTheirData) {
  HMENU m = CreatePopupMenu();
  // For these two kinds the text pointer is a plain value, a bitmap handle or the owner's own
  // data, and must not be read as a string.
  AppendMenu(m, MF_BITMAP, 1, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(0x1234)));
  AppendMenu(m, MF_OWNERDRAW, 2, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(0x00AB0001)));
  EXPECT_EQ(GetMenuState(m, 1, MF_BYCOMMAND), static_cast<UINT>(MF_BITMAP));
  EXPECT_EQ(GetMenuState(m, 2, MF_BYCOMMAND), static_cast<UINT>(MF_OWNERDRAW));
  // A bitmap item has no text, so the length is 0, as for an item that is not there.
  EXPECT_EQ(GetMenuString(m, 1, nullptr, 0, MF_BYCOMMAND), 0);
  DestroyMenu(m);
}

TEST_F(MenuTest, LoadMenuFromTemplate) {
  // 100 MENU { POPUP "&File" { "&New",101; "&Open...",102,GRAYED; SEPARATOR;
  //   "E&xit",103,CHECKED MENUBREAK } MENUITEM "&Help",900,HELP }
  static const unsigned char bytes[] = {
      0, 0, 0, 0,                                      // header
      0x10, 0, '&', 'F', 'i', 'l', 'e', 0,             // POPUP
      0x00, 0, 101, 0, '&', 'N', 'e', 'w', 0,          //
      0x01, 0, 102, 0, '&', 'O', 'p', 'e', 'n', '.', '.', '.', 0,
      0x00, 0, 0, 0, 0,                                // separator
      0xC8, 0, 103, 0, 'E', '&', 'x', 'i', 't', 0,     // CHECKED MENUBREAK, END
      0x80, 0x40, 0x84, 3, '&', 'H', 'e', 'l', 'p', 0  // HELP, END
  };
  static const tarn::ResourceEntry entries[] = {{nullptr, 4, nullptr, 100, bytes, sizeof bytes}};
  tarn::RegisterResources("", entries, 1);
  HMENU m = LoadMenu(tarn::ProgramInstance(), MAKEINTRESOURCE(100));
  ASSERT_NE(m, 0);
  EXPECT_EQ(outline(m), "&File[&New,&Open...,-,E&xit],&Help");
  EXPECT_EQ(GetMenuState(m, 102, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  // The comparison is exact, so it also shows that the template's end mark on this last item is
  // not kept in the state.
  EXPECT_EQ(GetMenuState(m, 103, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED | MF_MENUBREAK));
  EXPECT_EQ(GetMenuState(m, 900, MF_BYCOMMAND), static_cast<UINT>(MF_HELP));
  EXPECT_TRUE(GetMenuState(m, 2, MF_BYCOMMAND) == static_cast<UINT>(-1));
  DestroyMenu(m);

  // Cut short anywhere, a template gives no menu.
  for (size_t n = 4; n < sizeof bytes; ++n)
    EXPECT_EQ(tarn::user::menu_from_template(bytes, n), 0) << n;
  EXPECT_EQ(LoadMenu(tarn::ProgramInstance(), MAKEINTRESOURCE(101)), 0);
}

TEST_F(MenuTest, SystemMenuCopyAndRevert) {
  HWND h = top();
  HMENU sys = GetSystemMenu(h, FALSE);
  ASSERT_NE(sys, 0);
  // Asking again gives the same copy, so changes made through the handle last.
  EXPECT_EQ(GetSystemMenu(h, FALSE), sys);
  EXPECT_EQ(GetMenuItemCount(sys), 9);
  EXPECT_EQ(GetMenuItemID(sys, 6), static_cast<UINT>(SC_CLOSE));
  // The program's own items stay until it reverts.
  AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
  AppendMenu(sys, MF_STRING, 1, "View &Outline");
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(h, FALSE)), 11);
  // Reverting returns no handle and destroys the copy. A handle kept from before is dead, and the
  // next call with FALSE makes a fresh menu of 9 items.
  EXPECT_EQ(GetSystemMenu(h, TRUE), 0);
  EXPECT_FALSE(IsMenu(sys));
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(h, FALSE)), 9);
  // A window created without WS_SYSMENU has no system menu to copy.
  HWND plain = CreateWindow("Rec", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EQ(GetSystemMenu(plain, FALSE), 0);
}
