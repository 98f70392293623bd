/*
 * Drives combo boxes with injected mouse and keyboard input and with CB_ messages, then checks
 * their selection, text, rectangles and the notifications the parent received. Most tests build a
 * box through ComboTest, find its list window and act on either one. Recorded notifications pile
 * up until clear_recorded, so a test clears them just before the step it judges. Injected input
 * needs the queue pumped before its effect can be checked. The later tests cover owner drawing, a
 * superclass, a list with a new parent and later size changes.
 */
#include "ctl_fixture.h"

#include "platform/kernel/clock.h"

#include <cstring>

using namespace tarn::user;

namespace {

class ComboTest : public ControlTest {
 protected:
  // Without CBS_SORT the items keep this order, and the tests rely on it: 0 red, 1 green, 2 blue,
  // 3 cyan, 4 magenta. For the drop-down styles cy is the height with the list down, not that of
  // the closed box.
  HWND combo(DWORD style, int cy = 120) {
    HWND h = make("ComboBox", "", style | WS_VSCROLL, 20, 20, 160, cy);
    for (const char* s : {"red", "green", "blue", "cyan", "magenta"})
      SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    return h;
  }
  // Takes no account of the box passed in: it returns the first ComboLBox on the desktop, so a
  // test should keep one drop-down box alive at a time.
  static HWND list_of(HWND) {
    return FindWindowLike("ComboLBox");
  }
  // Walks just the desktop's direct children and gives 0 when none matches; a list that was made a
  // child of another window is not found.
  static HWND FindWindowLike(const char* cls) {
    // The drop-down list is a pop-up on the desktop.
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
      char name[32];
      GetClassName(h, name, sizeof name);
      if (strcmp(name, cls) == 0) return h;
    }
    return 0;
  }
  static std::string text(HWND h) {
    char buf[128];
    GetWindowText(h, buf, sizeof buf);
    return buf;
  }
  // LB_GETITEMRECT answers in the list's client coordinates, while the inject functions take
  // screen ones, hence the conversion.
  static POINT item_center(HWND list, int i) {
    RECT r;
    SendMessage(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
  }
  // Keeps order and repeats, so a test can compare a sequence of notifications while ignoring
  // kinds it did not ask for.
  static std::vector<int> only(const std::vector<int>& v, std::initializer_list<int> keep) {
    std::vector<int> out;
    for (int x : v)
      if (std::find(keep.begin(), keep.end(), x) != keep.end()) out.push_back(x);
    return out;
  }
};

TEST_F(ComboTest, DropDownOpensByClickAndChoosesByRelease) {
  HWND c = combo(CBS_DROPDOWNLIST);
  RECT w;
  GetWindowRect(c, &w);
  EXPECT_LT(w.bottom - w.top, 40) << "closed, the box is one field high";
  HWND list = list_of(c);
  ASSERT_NE(list, 0);
  EXPECT_FALSE(IsWindowVisible(list));
  clear_recorded();
  // Press on the field: the list drops; drag onto "blue" and release.
  POINT down = screen(c, 10, 5);
  inject_button_down(down.x, down.y);
  pump_until_idle();
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(IsWindowVisible(list));
  RECT lr;
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.top, w.bottom) << "the list drops below the field";
  POINT blue = item_center(list, 2);
  // The button is still held from the press on the field, so this is one drag and the release
  // makes the choice.
  inject_mouse_move(blue.x, blue.y);
  inject_button_up(blue.x, blue.y);
  pump_until_idle();
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(text(c), "blue");
  // CBN_SELENDCANCEL is let through the filter but not expected, which proves that it was not
  // sent.
  EXPECT_EQ(only(notes(c), {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_SELENDCANCEL, CBN_CLOSEUP}),
            (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

  // A click leaves it down; a click on an item chooses it.
  tarn::AdvanceClock(1000);
  click(c, 10, 5);
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  // Puts a second between the two clicks, longer than the usual double-click time of half a
  // second.
  tarn::AdvanceClock(1000);
  POINT cyan = item_center(list, 3);
  inject_click(cyan.x, cyan.y);
  pump_until_idle();
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(text(c), "cyan");

  // A click outside closes it and keeps the old choice.
  tarn::AdvanceClock(1000);
  click(c, 10, 5);
  // Cleared after the list has opened, so n holds just what hovering and closing send.
  clear_recorded();
  POINT far = screen(parent_, 500, 300);
  // Twenty pixels above the middle of "cyan" lies an earlier item, so the text checked below has
  // to be restored and not merely left alone.
  inject_mouse_move(cyan.x, cyan.y - 20);  // hovering moves the selection
  inject_click(far.x, far.y);
  pump_until_idle();
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(text(c), "cyan");
  auto n = notes(c);
  EXPECT_NE(std::find(n.begin(), n.end(), CBN_SELENDCANCEL), n.end());
  EXPECT_EQ(n.back(), CBN_CLOSEUP);
}

TEST_F(ComboTest, KeyboardOpensMovesAndCloses) {
  HWND c = combo(CBS_DROPDOWNLIST);
  SetFocus(c);
  clear_recorded();
  // With the list closed, the arrow changes the choice directly; from no selection the first press
  // lands on item 0.
  key(VK_DOWN);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
  key(VK_DOWN);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(only(notes(c), {CBN_SELCHANGE}), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));
  type("m");
  EXPECT_EQ(text(c), "magenta") << "a letter picks the item it starts";
  key(VK_F4);
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  // Moves from magenta (4) to cyan (3) in the open list, so that escape has something to undo.
  key(VK_UP);
  key(VK_ESCAPE);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(text(c), "magenta") << "escape goes back to the choice before the list dropped";
  // Alt is held down around the arrow key, which then opens the list instead of moving the
  // selection.
  inject_key_down(VK_MENU);
  key(VK_DOWN);
  inject_key_up(VK_MENU);
  pump_until_idle();
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  // The same step to cyan as before, but return keeps it where escape dropped it.
  key(VK_UP);
  key(VK_RETURN);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(text(c), "cyan");
}

TEST_F(ComboTest, DropDownWithEditFollowsTypingAndMessages) {
  HWND c = combo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  HWND edit = GetDlgItem(c, 1001);
  ASSERT_NE(edit, 0);
  SetFocus(c);
  EXPECT_EQ(GetFocus(), edit) << "the focus goes to the edit";
  clear_recorded();
  type("gr");
  // The list selects "green", yet the edit keeps the two typed letters and is not completed.
  EXPECT_EQ(text(c), "gr");
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1) << "the list follows what is typed";
  auto n = notes(c);
  EXPECT_NE(std::find(n.begin(), n.end(), CBN_EDITCHANGE), n.end());
  EXPECT_NE(std::find(n.begin(), n.end(), CBN_EDITUPDATE), n.end());
  SendMessage(c, CB_SETCURSEL, 4, 0);
  EXPECT_EQ(text(c), "magenta");
  // The low word is the start and the high word the end: choosing an item selects all 7 letters of
  // "magenta".
  EXPECT_EQ(static_cast<DWORD>(SendMessage(c, CB_GETEDITSEL, 0, 0)), static_cast<DWORD>(MAKELONG(0, 7)));
  SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(2, 4));
  EXPECT_EQ(static_cast<DWORD>(SendMessage(c, CB_GETEDITSEL, 0, 0)), static_cast<DWORD>(MAKELONG(2, 4)));
  SendMessage(c, CB_LIMITTEXT, 3, 0);
  // Emptied first, because "magenta" already exceeds the limit of 3 and would leave no room for
  // typing.
  SetWindowText(c, "");
  type("abcdef");
  EXPECT_EQ(text(c), "abc");
  // The button drops the list; a click on an item chooses it.
  RECT cr;
  GetClientRect(c, &cr);
  EXPECT_EQ(cr.right, 160) << "the scroll bar style is the list's";
  // Three pixels from the right edge is the button; a click further left would land in the edit.
  click(c, cr.right - 3, 5);
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  tarn::AdvanceClock(1000);
  POINT red = item_center(list_of(c), 0);
  inject_click(red.x, red.y);
  pump_until_idle();
  EXPECT_EQ(text(c), "red");
  RECT dr, wr;
  SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dr));
  GetWindowRect(c, &wr);
  EXPECT_EQ(dr.top, wr.top);
  EXPECT_GT(dr.bottom, wr.bottom + 50) << "the rectangle with the list down";
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboTest, SimpleListIsAlwaysShownAndItemsPassThrough) {
  HWND c = make("ComboBox", "", CBS_SIMPLE | CBS_SORT, 20, 20, 160, 150);
  for (const char* s : {"pear", "apple", "fig"}) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // A simple box has its list as a child with the id 1000, not as a pop-up, so list_of would not
  // find it.
  HWND list = GetDlgItem(c, 1000);
  ASSERT_NE(list, 0);
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_TRUE(IsChild(c, list));
  char buf[32];
  // CBS_SORT makes the order 0 apple, 1 fig, 2 pear. The answer is the length without the
  // terminating zero.
  EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf)), 5);
  EXPECT_STREQ(buf, "apple");
  EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 2, 0), 4);
  EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 3);
  // A start of -1 searches from the first item.
  EXPECT_EQ(SendMessage(c, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("f")), 1);
  EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pe")), 2);
  EXPECT_EQ(text(c), "pear");
  SendMessage(c, CB_SETITEMDATA, 1, 77);
  EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 1, 0), 77);
  // Removing "apple" moves "fig" to 0 and "pear" to 1, so the click on item 0 below picks "fig".
  SendMessage(c, CB_DELETESTRING, 0, 0);
  EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 2);
  clear_recorded();
  RECT r;
  SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  click(list, 5, r.top + 2);
  EXPECT_EQ(text(c), "fig");
  EXPECT_EQ(only(notes(c), {CBN_SELCHANGE}), std::vector<int>{CBN_SELCHANGE});
  // Passes if the message is refused or if the box still reports no dropped list.
  EXPECT_FALSE(SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0) && SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  SendMessage(c, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(text(c), "");
}

TEST_F(ComboTest, OwnerDrawSpeaksForTheComboBox) {
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<MEASUREITEMSTRUCT> measured;
  // Installed before the box is made, because WM_MEASUREITEM arrives during creation. The
  // structures are copied, as the pointers hold just while the message is handled; clearing
  // handled passes other messages on.
  set_handler(parent_, [&](HWND, UINT msg, WPARAM, LPARAM lp, bool& handled) -> LRESULT {
    if (msg == WM_DRAWITEM) {
      drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
      return TRUE;
    }
    if (msg == WM_MEASUREITEM) {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      m->itemHeight = 18;
      measured.push_back(*m);
      return TRUE;
    }
    handled = false;
    return 0;
  });
  HWND c = make("ComboBox", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 20, 20, 160, 120, 55);
  ASSERT_FALSE(measured.empty());
  for (auto& m : measured) {
    EXPECT_EQ(m.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(m.CtlID, 55);
  }
  EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, 0, 0), 18);
  // Index -1 asks for the height of the selection field, not of a list item.
  EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 18);
  // Owner-drawn without CBS_HASSTRINGS, the box stores the parameter itself as item data, so plain
  // numbers take the place of string pointers.
  SendMessage(c, CB_ADDSTRING, 0, 1001);
  SendMessage(c, CB_ADDSTRING, 0, 1002);
  SendMessage(c, CB_SETCURSEL, 1, 0);
  drawn.clear();
  UpdateWindow(c);
  bool field = false;
  for (auto& d : drawn)
    if ((d.itemState & ODS_COMBOBOXEDIT) && d.itemID == 1 && d.itemData == 1002 && d.hwndItem == c) field = true;
  EXPECT_TRUE(field) << "the selection field is drawn by the parent";
  drawn.clear();
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  // The list is a window of its own, so updating the box would not paint it.
  UpdateWindow(list_of(c));
  bool items = false;
  for (auto& d : drawn)
    if (d.CtlType == ODT_COMBOBOX && d.CtlID == 55 && !(d.itemState & ODS_COMBOBOXEDIT)) items = true;
  EXPECT_TRUE(items);
}

}  // namespace

namespace {

std::vector<std::string> g_children;
// sub_combo passes each message to this procedure, so it must be set before the first SubCombo
// window is made.
WNDPROC g_base_combo = nullptr;

LRESULT sub_combo(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The event is in wp and the child's handle in the low word of lp.
  if (msg == WM_PARENTNOTIFY && wp == WM_CREATE) {
    char cls[32];
    GetClassName(static_cast<HWND>(LOWORD(static_cast<DWORD>(lp))), cls, sizeof cls);
    g_children.push_back(cls);
  }
  return CallWindowProc(g_base_combo, hwnd, msg, wp, lp);
}

TEST_F(ComboTest, SuperclassLearnsOfItsEditAndList) {
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(0, "ComboBox", &wc));
  g_base_combo = wc.lpfnWndProc;
  wc.lpfnWndProc = sub_combo;
  wc.lpszClassName = "SubCombo";
  wc.style &= ~CS_GLOBALCLASS;
  ASSERT_TRUE(RegisterClass(&wc));
  g_children.clear();
  HWND c = make("SubCombo", "", CBS_DROPDOWN, 20, 20, 160, 120);
  EXPECT_NE(std::find(g_children.begin(), g_children.end(), "Edit"), g_children.end());
  EXPECT_NE(std::find(g_children.begin(), g_children.end(), "ComboLBox"), g_children.end());
  SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 1) << "the superclass works through the base procedure";
}

TEST_F(ComboTest, ListGivenAnotherParentStillDropsUnderTheBox) {
  HWND c = combo(CBS_DROPDOWNLIST);
  // Fetched before the move, since list_of searches the desktop's children.
  HWND list = list_of(c);
  // A program may move the list into the combo box's parent.
  SetWindowLong(list, GWL_STYLE, (GetWindowLong(list, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
  SetParent(list, parent_);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  RECT cw, lw;
  GetWindowRect(c, &cw);
  GetWindowRect(list, &lw);
  // Both rectangles are in screen coordinates, but a child is placed in its parent's client
  // coordinates, so the box has to convert when it positions the list.
  EXPECT_EQ(lw.left, cw.left);
  EXPECT_EQ(lw.top, cw.bottom);
  SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(list));
}

// A height given to a box that drops its list is the height with the list
// down: the box stays one field high and the list drops that much lower.
TEST_F(ComboTest, AHeightGivenLaterIsTheHeightWithTheListDown) {
  for (DWORD style : {DWORD(CBS_DROPDOWNLIST), DWORD(CBS_DROPDOWN)}) {
    SCOPED_TRACE(style);
    HWND c = combo(style, 60);
    HWND list = list_of(c);
    RECT before;
    GetWindowRect(c, &before);
    int field = before.bottom - before.top;
    // The first height is above the initial 60 and the second below the first, so growing and
    // shrinking are both tried. With a field of 24, they are 224 and 54, leaving 200 and 30 for
    // the list.
    for (int height : {field + 200, field + 30}) {
      SCOPED_TRACE(height);
      SetWindowPos(c, 0, 0, 0, 160, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      RECT w, dropped, lw;
      GetWindowRect(c, &w);
      EXPECT_EQ(field, w.bottom - w.top) << "closed, still one field high";
      SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
      EXPECT_EQ(height, dropped.bottom - dropped.top);
      SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
      GetWindowRect(list, &lw);
      EXPECT_EQ(w.bottom, lw.top);
      EXPECT_EQ(height - field, lw.bottom - lw.top);
      SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    }
    // Takes the list away too, so that list_of finds the next style's list and not this one.
    DestroyWindow(c);
  }
}

}  // namespace
