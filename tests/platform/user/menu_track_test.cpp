// Pulling menus down by keyboard and by mouse, cascading popups,
// TrackPopupMenu, and what the owner hears while they are open.
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/menu_internal.h"
#include "menu_fixture.h"

#include <algorithm>

using namespace tarn::user;

namespace {

// The owner's default procedure with the menus' part in front, as windows
// get it from DefWindowProc.
LRESULT with_menus(HWND h, UINT m, WPARAM w, LPARAM l, bool& handled) { return menu_default_message(h, m, w, l, handled); }

bool has(const std::vector<UINT>& v, UINT m) { return std::find(v.begin(), v.end(), m) != v.end(); }

// A menu's window can exist before it is shown, so one that FindWindow turns up while still hidden
// counts as no popup. With a cascade open this does not say which menu the window belongs to;
// innermost_popup is for that.
HWND popup_window() {
  HWND h = FindWindow(MAKEINTRESOURCE(MENU_POPUP_CLASS_ATOM), nullptr);
  return h && IsWindowVisible(h) ? h : 0;
}

// The newest visible popup window (the innermost cascade): popups come to
// the top as they open.
HWND innermost_popup() {
  // GW_HWNDNEXT goes down the stacking order, so the first visible match is the topmost popup.
  // Hidden popup windows are passed over rather than ending the search.
  for (HWND h = GetTopWindow(GetDesktopWindow()); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h) && GetClassWord(h, GCW_ATOM) == MENU_POPUP_CLASS_ATOM) return h;
  return 0;
}

// The screen centre of item `pos` of a menu laid out in a popup window.
POINT popup_item_centre(HWND popup, HMENU menu, int pos) {
  RECT wr;
  GetWindowRect(popup, &wr);
  // The item rectangles are relative to the popup's client area and are filled in by layout, so
  // the menu must be laid out already. The 1 steps over the edge between the window's corner and
  // that area. For a popup at (50, 60) and an item from (0, 0) to (80, 30), the result is (91,
  // 76).
  const RECT& r = get_menu(menu)->items[pos].rect;
  return POINT{wr.left + 1 + (r.left + r.right) / 2, wr.top + 1 + (r.top + r.bottom) / 2};
}

class MenuTrackTest : public MenuTest {
 protected:
  void SetUp() override {
    // The base SetUp resets the menus, so it has to run before any menu here is made.
    MenuTest::SetUp();
    set_class_handler("Rec", with_menus);
    hwnd = top(10, 10, 300, 200);
    // The tests name items by position as well as by id. On the bar File is 0, Edit is 1 and Go is
    // 2; in File, New is 0 and the grayed Open is 1; in Edit, Cut is 0 and More is 1. Add items at
    // the end, or the positions passed to bar_item and popup_item_centre point elsewhere.
    bar = CreateMenu();
    file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "&New\tCtrl+N");
    AppendMenu(file, MF_STRING | MF_GRAYED, 102, "&Open...");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, 103, "E&xit");
    edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, 201, "Cu&t");
    more = CreatePopupMenu();
    AppendMenu(more, MF_STRING, 211, "&Deep");
    AppendMenu(more, MF_STRING, 212, "D&eeper");
    AppendMenu(edit, MF_POPUP, more, "&More");
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, edit, "&Edit");
    AppendMenu(bar, MF_STRING, 300, "&Go");
    SetMenu(hwnd, bar);
    DrawMenuBar(hwnd);
    // Building the window and its bar sends messages too. They are pumped out and then forgotten,
    // so that a test finds just what its own input caused.
    pump_until_idle();
    clear_recorded();
  }
  // A screen point on bar item `pos`.
  POINT bar_item(int pos) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // Asking the hit test pixel by pixel keeps the tests free of any knowledge of the bar's
    // layout. The scan runs row by row, so the first hit is on the item's top edge, and the 3
    // moves the point inside.
    for (int y = wr.top; y < wr.bottom; ++y)
      for (int x = wr.left; x < wr.right; ++x)
        if (menu_bar_item_at(hwnd, POINT{x, y}) == pos) return POINT{x + 3, y + 3};
    ADD_FAILURE() << "no bar item " << pos;
    return POINT{0, 0};
  }

 public:
  // These helpers are public because the key tables call them through a plain MenuTrackTest
  // reference. A test body is a member of a derived class, and C++ does not let that reach
  // protected members through a reference to the base.
  void alt_tap() {
    inject_key_down(VK_MENU);
    inject_key_up(VK_MENU);
  }
  void alt_with(char c) {
    inject_key_down(VK_MENU);
    // Letter keys have the codes of the capitals. A small 'f' is 0x66, which as a virtual key is
    // the 6 of the number pad, while 'F' is 0x46, the letter key.
    inject_key(static_cast<UINT>(toupper(c)));
    inject_key_up(VK_MENU);
  }

 protected:
  HWND hwnd = 0;
  HMENU bar = 0, file = 0, edit = 0, more = 0;
};

}  // namespace

TEST_F(MenuTrackTest, KeyboardPullsDownAndChooses) {
  // All the keys are queued before the pump starts, because the menu's own loop reads them from
  // inside it. The selection goes from New to Open to Exit, so Enter sends 103.
  alt_tap();
  inject_key(VK_DOWN);  // opens File on New
  inject_key(VK_DOWN);  // Open..., grayed but reachable
  inject_key(VK_DOWN);  // the separator is skipped
  inject_key(VK_RETURN);
  pump_until_idle();
  EXPECT_EQ(commands(hwnd), std::vector<UINT>{103});
  auto s = recorded_messages(hwnd);
  // This gives the place of the first such message in the order heard, so that two kinds can be
  // compared.
  auto at = [&](UINT m) { return std::find(s.begin(), s.end(), m) - s.begin(); };
  EXPECT_LT(at(WM_ENTERMENULOOP), at(WM_INITMENU));
  EXPECT_LT(at(WM_INITMENU), at(WM_INITMENUPOPUP));
  EXPECT_LT(at(WM_EXITMENULOOP), at(WM_COMMAND));
  // The last selection report says the menu closed.
  const Recorded* last_select = nullptr;
  // Each match replaces the one before, which leaves the last report. The pointer is to an element
  // of the recorded list, so nothing may be pumped or cleared until it has been read.
  for (const auto& r : recorded())
    if (r.hwnd == hwnd && r.msg == WM_MENUSELECT) last_select = &r;
  ASSERT_NE(last_select, nullptr);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(last_select->lp)), 0xFFFF);
  EXPECT_EQ(popup_window(), 0);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(MenuTrackTest, KeyboardPaths) {
  struct Case {
    const char* what;
    std::function<void(MenuTrackTest&)> keys;
    std::vector<UINT> want;
  } cases[] = {
      {"Alt+F then x", [](MenuTrackTest& t) { t.alt_with('f'); inject_key('X'); }, {103}},
      {"Alt+E, Right into More, Down, Enter",
       [](MenuTrackTest& t) {
         // Alt+E opens Edit with Cut selected. Down moves to More, Right opens its cascade on
         // Deep, Down moves to Deeper, and Enter sends 212.
         t.alt_with('e');
         inject_key(VK_DOWN);
         inject_key(VK_RIGHT);
         inject_key(VK_DOWN);
         inject_key(VK_RETURN);
       },
       {212}},
      {"F10, Right to Edit, Enter, Enter",
       [](MenuTrackTest&) {
         // F10 selects File on the bar without opening it. After Right, the first Enter opens Edit
         // on Cut and the second chooses it, which sends 201.
         inject_key(VK_F10);
         inject_key(VK_RIGHT);
         inject_key(VK_RETURN);
         inject_key(VK_RETURN);
       },
       {201}},
      {"Alt, Left wraps to Go through the system box, Enter",
       [](MenuTrackTest& t) {
         t.alt_tap();
         inject_key(VK_LEFT);
         inject_key(VK_LEFT);
         inject_key(VK_RETURN);
       },
       {300}},
      {"Alt+G chooses a bar command at once", [](MenuTrackTest& t) { t.alt_with('g'); }, {300}},
      {"Escape twice closes without a command",
       [](MenuTrackTest& t) {
         // The first Escape closes the File popup and leaves the bar selected; the second leaves
         // the bar as well. Were the menu still active, Enter would act on it.
         t.alt_tap();
         inject_key(VK_DOWN);
         inject_key(VK_ESCAPE);
         inject_key(VK_ESCAPE);
         inject_key(VK_RETURN);  // after the menu: an ordinary key
       },
       {}},
      {"a grayed item is not chosen",
       [](MenuTrackTest& t) {
         t.alt_with('f');
         inject_key('O');
         inject_key(VK_ESCAPE);
         inject_key(VK_ESCAPE);
       },
       {}},
      {"Alt again closes", [](MenuTrackTest& t) { t.alt_tap(); t.alt_tap(); inject_key(VK_RETURN); }, {}},
  };
  // The cases share one window and one set of menus. The checks for an open popup and for capture
  // therefore also show that the next case starts from a closed menu.
  for (auto& c : cases) {
    clear_recorded();
    c.keys(*this);
    pump_until_idle();
    EXPECT_EQ(commands(hwnd), c.want) << c.what;
    EXPECT_EQ(popup_window(), 0) << c.what;
    EXPECT_EQ(GetCapture(), 0) << c.what;
  }
}

TEST_F(MenuTrackTest, MouseOpensOnTheBarAndChoosesInThePopup) {
  POINT f = bar_item(0);
  inject_click(f.x, f.y);  // press and release on File: it stays open
  int step = 0;
  // The popup's place is known once it is open, and by then pump_until_idle is already running the
  // menu's loop. The idle hook gets control at that point. It returns true after queueing more
  // input and false when it has nothing to add.
  set_idle_hook([&] {
    HWND p = popup_window();
    if (step++ == 0 && p) {
      POINT n = popup_item_centre(p, file, 0);
      inject_mouse_move(n.x, n.y);
      inject_click(n.x, n.y);
      return true;
    }
    return false;
  });
  pump_until_idle();
  // The hook holds references to locals of this test, so it has to go before they do.
  set_idle_hook(nullptr);
  EXPECT_EQ(commands(hwnd), std::vector<UINT>{101});
  bool mouse_select = false;
  // Each report for New overwrites the flag, so the last one decides. The flags are in the low
  // word of lParam, and MF_MOUSESELECT there tells a selection by mouse from one by key.
  for (const auto& r : recorded())
    if (r.msg == WM_MENUSELECT && r.wp == 101) mouse_select = LOWORD(static_cast<DWORD>(r.lp)) & MF_MOUSESELECT;
  EXPECT_TRUE(mouse_select);
}

TEST_F(MenuTrackTest, PressOnTheBarDragIntoTheCascadeAndRelease) {
  POINT e = bar_item(1);
  // The button stays down until the hook releases it, so the whole choice is one drag.
  inject_button_down(e.x, e.y);
  int step = 0;
  set_idle_hook([&] {
    HWND p = popup_window();
    if (!p) return false;
    // The two moves need separate idle calls, because the cascade has no window to aim at until
    // the move onto More has been handled. Releasing on Deep then sends 211.
    if (step == 0) {
      POINT m = popup_item_centre(p, edit, 1);  // More: its cascade opens
      inject_mouse_move(m.x, m.y);
    } else if (step == 1) {
      HWND cascade = innermost_popup();
      POINT d = popup_item_centre(cascade, more, 0);
      inject_mouse_move(d.x, d.y);
      inject_button_up(d.x, d.y);
    } else {
      return false;
    }
    ++step;
    return true;
  });
  pump_until_idle();
  set_idle_hook(nullptr);
  EXPECT_EQ(commands(hwnd), std::vector<UINT>{211});
}

TEST_F(MenuTrackTest, ClickOnABarCommandChoosesIt) {
  POINT g = bar_item(2);
  // Go has no popup, so the click itself chooses it and no idle hook is needed.
  inject_click(g.x, g.y);
  pump_until_idle();
  EXPECT_EQ(commands(hwnd), std::vector<UINT>{300});
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(MenuTrackTest, MouseOnDisabledItemKeepsTheMenuAndAClickOutsideEndsIt) {
  POINT f = bar_item(0);
  inject_click(f.x, f.y);
  int step = 0;
  set_idle_hook([&] {
    HWND p = popup_window();
    if (!p) return false;
    if (step == 0) {
      POINT o = popup_item_centre(p, file, 1);  // grayed
      inject_click(o.x, o.y);
    } else if (step == 1) {
      EXPECT_NE(popup_window(), 0);  // still open
      inject_click(290, 700);         // far outside
    } else {
      return false;
    }
    ++step;
    return true;
  });
  pump_until_idle();
  set_idle_hook(nullptr);
  // The hook stops as soon as no popup is visible, so reaching 2 shows that the menu outlived the
  // click on the grayed item and that the outside click was made.
  EXPECT_EQ(step, 2);
  EXPECT_TRUE(commands(hwnd).empty());
  EXPECT_EQ(popup_window(), 0);
}

TEST_F(MenuTrackTest, TrackPopupMenuWithFilterHookAndMenuChar) {
  // A hook procedure is a plain function pointer, so its lambda cannot capture and the list must
  // be static. That also makes it outlive a run of the test, hence the clear.
  static std::vector<UINT> filtered;
  filtered.clear();
  HHOOK hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [](int code, WPARAM, LPARAM lp) -> LRESULT {
        auto* m = reinterpret_cast<MSG*>(lp);
        // The message is noted before the answer is given, so the F2 that the hook swallows is
        // still in the list.
        if (code == MSGF_MENU) filtered.push_back(m->message);
        // The hook takes F2 for itself.
        return code == MSGF_MENU && m->message == WM_KEYDOWN && m->wParam == VK_F2;
      },
      0, 0);
  // The popup's window exists by WM_INITMENU, of the popup-menu class.
  WORD popup_atom = 0;
  set_handler(hwnd, [&](HWND, UINT m, WPARAM w, LPARAM, bool& handled) -> LRESULT {
    handled = m == WM_MENUCHAR;
    if (m == WM_INITMENU) {
      // This looks for the window directly, since popup_window reports 0 for one that is not
      // visible yet.
      HWND p = FindWindow(MAKEINTRESOURCE(MENU_POPUP_CLASS_ATOM), nullptr);
      if (p) popup_atom = GetClassWord(p, GCW_ATOM);
    }
    // The low word is the item's position, not its id, and the high word says what to do with it.
    // Neither Cut nor More has Q as its letter, which is why the owner is asked at all.
    if (handled && w == 'q') return MAKELONG(1, MNC_EXECUTE);  // 'q': the second item
    return 0;
  });
  // TrackPopupMenu runs its own loop and returns when the menu is gone, so its input has to be
  // waiting beforehand.
  inject_key(VK_F2);
  inject_key('Q');
  EXPECT_TRUE(TrackPopupMenu(edit, TPM_LEFTALIGN, 50, 60, 0, hwnd, nullptr));
  EXPECT_EQ(popup_atom, MENU_POPUP_CLASS_ATOM);
  pump_until_idle();
  UnhookWindowsHookEx(hook);
  // The second item is the More popup: choosing it opens it, nothing is sent.
  EXPECT_TRUE(commands(hwnd).empty());
  EXPECT_TRUE(has(filtered, WM_KEYDOWN));
  EXPECT_TRUE(has(recorded_messages(hwnd), WM_MENUCHAR));

  clear_recorded();
  // A popup tracked by itself starts with nothing selected, so one Down lands on Cut. Pulled down
  // from the bar by key, the same menu starts on Cut and one Down would reach More.
  inject_key(VK_DOWN);
  inject_key(VK_RETURN);
  EXPECT_TRUE(TrackPopupMenu(edit, TPM_RIGHTALIGN, 250, 60, 0, hwnd, nullptr));
  pump_until_idle();
  EXPECT_EQ(commands(hwnd), std::vector<UINT>{201});
  EXPECT_FALSE(TrackPopupMenu(0x7777, 0, 0, 0, 0, hwnd, nullptr));
}

TEST_F(MenuTrackTest, CancelModeEndsTracking) {
  set_handler(hwnd, [](HWND h, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = false;
    // Posting instead of sending lets the menu finish opening, so the cancel arrives from within
    // the tracking loop.
    if (m == WM_INITMENUPOPUP) PostMessage(h, WM_USER + 5, 0, 0);
    if (m == WM_USER + 5) SendMessage(h, WM_CANCELMODE, 0, 0);
    return 0;
  });
  inject_key(VK_RETURN);  // would choose Cut, but the menu is gone first
  EXPECT_TRUE(TrackPopupMenu(edit, 0, 50, 60, 0, hwnd, nullptr));
  pump_until_idle();
  EXPECT_TRUE(commands(hwnd).empty());
  EXPECT_EQ(popup_window(), 0);
}

TEST_F(MenuTrackTest, SystemMenuByAltSpace) {
  // Space has to come while Alt is held. N is pressed after the release and is matched against the
  // letters of the open menu.
  inject_key_down(VK_MENU);
  inject_key(VK_SPACE);
  inject_key_up(VK_MENU);
  inject_key('N');  // Mi&nimize
  pump_until_idle();
  EXPECT_TRUE(has(commands(hwnd, WM_SYSCOMMAND), SC_MINIMIZE));
  EXPECT_TRUE(IsIconic(hwnd));
  bool sys_popup = false;
  // The high word of lParam is 1 when the popup being opened is a system menu.
  for (const auto& r : recorded())
    if (r.msg == WM_INITMENUPOPUP && HIWORD(static_cast<DWORD>(r.lp)) == 1) sys_popup = true;
  EXPECT_TRUE(sys_popup);
}

TEST_F(MenuTrackTest, OwnerDrawItemsAreMeasuredAndDrawn) {
  HMENU od = CreatePopupMenu();
  // With MF_OWNERDRAW the last argument is not text but a value of the program's own, which comes
  // back as itemData when the item is measured and drawn.
  AppendMenu(od, MF_OWNERDRAW, 7, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(0x1234)));
  std::vector<DWORD> measured, drawn;
  set_handler(hwnd, [&](HWND, UINT m, WPARAM, LPARAM lp, bool& handled) -> LRESULT {
    handled = false;
    if (m == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      EXPECT_EQ(mis->CtlType, static_cast<UINT>(ODT_MENU));
      // The size given here is what the menu lays the item out with, so the drawing branch can
      // expect a height of 30.
      mis->itemWidth = 80;
      mis->itemHeight = 30;
      measured.push_back(mis->itemData);
      handled = true;
    } else if (m == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      EXPECT_EQ(dis->rcItem.bottom - dis->rcItem.top, 30);
      drawn.push_back(dis->itemData);
      handled = true;
    }
    return TRUE;
  });
  // The waiting Escape ends the tracking, so the call returns without any item being chosen.
  inject_key(VK_ESCAPE);
  TrackPopupMenu(od, 0, 40, 40, 0, hwnd, nullptr);
  // The item is measured exactly once, while it may be drawn more than once, so below just the
  // first drawing is looked at.
  EXPECT_EQ(measured, std::vector<DWORD>{0x1234});
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0], 0x1234u);
  DestroyMenu(od);
}

TEST_F(MenuTrackTest, PopupColumnsBitmapsAndCheckMarksOnTheScreen) {
  HDC screen = GetDC(0);
  HBITMAP red = CreateCompatibleBitmap(screen, 40, 20);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, red);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 40, 20};
  FillRect(mem, &all, brush);
  // The bitmap must leave the memory DC before the menu draws it, as a bitmap can be selected into
  // one DC at a time.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(brush);
  ReleaseDC(0, screen);

  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING | MF_CHECKED, 1, "Checked");
  AppendMenu(m, MF_BITMAP, 2, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(red)));
  AppendMenu(m, MF_STRING | MF_MENUBARBREAK, 3, "Second column");
  // This works out the item rectangles without opening the menu, so the columns can be checked
  // before anything is on the screen.
  layout_popup(hwnd, m);
  const auto& items = get_menu(m)->items;
  EXPECT_EQ(items[1].rect.top, items[0].rect.bottom);
  EXPECT_GE(items[1].rect.bottom - items[1].rect.top, 20);
  EXPECT_EQ(items[2].rect.top, 0);  // a new column
  EXPECT_GE(items[2].rect.left, items[1].rect.left + 40);

  std::vector<COLORREF> seen;
  set_handler(hwnd, [&](HWND h, UINT msg, WPARAM, LPARAM lp, bool& handled) -> LRESULT {
    handled = false;
    // WM_ENTERIDLE comes when the menu is up and waiting for input, so its pixels can be read. The
    // test for an empty list keeps the sampling to one time, which the count of 2 below relies on.
    if (msg == WM_ENTERIDLE && seen.empty()) {
      HWND popup = static_cast<HWND>(lp);
      const auto& it = get_menu(m)->items;
      HDC dc = GetDC(popup);  // client coordinates are the items' own
      // The bitmap is 40 wide, so 20 in from the item's left edge hits it even if it starts some
      // way in, after the room for a check mark.
      seen.push_back(GetPixel(dc, it[1].rect.left + 20, (it[1].rect.top + it[1].rect.bottom) / 2));
      // Somewhere in the check mark's box of the first item is ink.
      COLORREF ink = RGB(255, 255, 255);
      for (int y = it[0].rect.top; y < it[0].rect.bottom; ++y)
        for (int x = 0; x < 14; ++x)
          if (GetPixel(dc, x, y) == RGB(0, 0, 0)) ink = RGB(0, 0, 0);
      seen.push_back(ink);
      ReleaseDC(popup, dc);
      // Nothing else ends this menu, as no input was queued for it.
      SendMessage(h, WM_CANCELMODE, 0, 0);
    }
    return 0;
  });
  TrackPopupMenu(m, 0, 60, 60, 0, hwnd, nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], RGB(255, 0, 0));
  EXPECT_EQ(seen[1], RGB(0, 0, 0));
  DestroyMenu(m);
  // Destroying the menu does not delete the bitmap it showed. The test made it and deletes it,
  // after the menu is gone.
  DeleteObject(red);
}

TEST_F(MenuTrackTest, AThrowOutOfTheOwnerLeavesNothingBehind) {
  struct Thrown {};
  set_handler(hwnd, [](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = false;
    if (m == WM_INITMENUPOPUP) throw Thrown{};
    return 0;
  });
  // The exception passes through TrackPopupMenu itself, so the popup window and the capture must
  // be given up while the stack unwinds.
  EXPECT_THROW(TrackPopupMenu(edit, 0, 50, 60, 0, hwnd, nullptr), Thrown);
  EXPECT_EQ(popup_window(), 0);
  EXPECT_EQ(GetCapture(), 0);
  // With the throwing handler gone, the same menu is tracked once more. That it sends 201 shows no
  // state of the broken-off tracking is left to block a new one.
  set_handler(hwnd, nullptr);
  inject_key(VK_DOWN);
  inject_key(VK_RETURN);
  EXPECT_TRUE(TrackPopupMenu(edit, 0, 50, 60, 0, hwnd, nullptr));  // tracking again
  pump_until_idle();
  EXPECT_EQ(commands(hwnd), std::vector<UINT>{201});
}

TEST_F(MenuTrackTest, SystemMenuBoxShowsSelectedWhileItsMenuIsOpen) {
  // These are window coordinates, counted from the outer corner of the frame as GetWindowDC has
  // them, not screen coordinates. Just inside the frame is the system box.
  const int x = GetSystemMetrics(SM_CXFRAME) + 2, y = GetSystemMetrics(SM_CYFRAME) + 2;
  auto pixel = [&] {
    HDC dc = GetWindowDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
  };
  // Starting during at the same value as before makes the test fail if WM_ENTERIDLE does not come.
  COLORREF before = pixel(), during = before;
  set_handler(hwnd, [&](HWND h, UINT m, WPARAM w, LPARAM l, bool& handled) -> LRESULT {
    handled = false;
    if (m == WM_ENTERIDLE) {
      during = pixel();
      SendMessage(h, WM_CANCELMODE, 0, 0);
    }
    // Alt+Space reaches the window as ordinary messages, so the handler passes them on to the
    // menus' default part, which opens the system menu.
    return with_menus(h, m, w, l, handled);
  });
  inject_key_down(VK_MENU);
  inject_key(VK_SPACE);
  inject_key_up(VK_MENU);
  pump_until_idle();
  EXPECT_NE(during, before);
  EXPECT_EQ(pixel(), before);
}

TEST_F(MenuTrackTest, ALetterSharedByItemsSelectsThemInTurnAndChoosesNone) {
  AppendMenu(edit, MF_STRING, 202, "Paste &From...");
  AppendMenu(edit, MF_STRING, 203, "&Find...");
  struct Case {
    int presses;  // of F, then Enter
    UINT chosen;
  };
  // F selects Paste From, then Find, then Paste From again. Enter then sends the selected id, and
  // the list must hold that id alone, which shows that no press of F chose anything.
  for (const Case& c : {Case{1, 202}, Case{2, 203}, Case{3, 202}}) {
    SCOPED_TRACE(c.presses);
    clear_recorded();
    alt_with('e');
    for (int i = 0; i < c.presses; ++i) inject_key('F');
    inject_key(VK_RETURN);
    pump_until_idle();
    EXPECT_EQ(commands(hwnd), std::vector<UINT>{c.chosen});
  }
  // A letter of one item alone chooses it at once.
  clear_recorded();
  alt_with('e');
  inject_key('T');
  pump_until_idle();
  EXPECT_EQ(commands(hwnd), std::vector<UINT>{201});
}

// A double click on the system box closes the window; a single click only
// opens its menu.
TEST_F(MenuTrackTest, ADoubleClickOnTheSystemBoxClosesTheWindow) {
  RECT wr;
  GetWindowRect(hwnd, &wr);
  const int x = wr.left + GetSystemMetrics(SM_CXFRAME) + 4, y = wr.top + GetSystemMetrics(SM_CYFRAME) + 4;
  inject_click(x, y);
  // The clock is not moved between the two clicks and they fall on the same point, so they count
  // as a double click.
  inject_click(x, y);
  pump_until_idle();
  EXPECT_TRUE(has(commands(hwnd, WM_SYSCOMMAND), SC_CLOSE));
}

// Presses on the system box as the user makes them: a second press there
// soon after the first, and near it, closes the window unless the program
// grayed Close; anything else leaves the menu the presses open, or goes
// where it was made.
TEST_F(MenuTrackTest, TheSystemBoxClosesOnlyOnARealDoubleClick) {
  enum class Then { Nothing, Again, AgainLate, AgainMoved, Minimize, Outside, AgainCloseGrayed };
  struct Case {
    const char* name;
    Then then;
    bool closes;
    bool menu_after;    // the system menu is still open once the second click is taken
    bool window_hears;  // the second click reaches the window's client area
  };
  const Case cases[] = {
      {"a single click", Then::Nothing, false, false, false},
      {"a double click", Then::Again, true, false, false},
      {"a second click after the double-click time", Then::AgainLate, false, true, false},
      {"a second click too far from the first", Then::AgainMoved, false, true, false},
      {"a click on Minimize in the menu", Then::Minimize, false, false, false},
      {"a click in the window below the menu", Then::Outside, false, false, true},
      {"a double click with Close grayed", Then::AgainCloseGrayed, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a window of its own, because some of them close or minimize it or gray its
    // Close item.
    HWND w = top(20, 20, 300, 200);
    RECT wr;
    GetWindowRect(w, &wr);
    const int x = wr.left + GetSystemMetrics(SM_CXFRAME) + 4, y = wr.top + GetSystemMetrics(SM_CYFRAME) + 4;
    // Close is grayed before the first click, so the menu is already in that state when it opens.
    if (c.then == Then::AgainCloseGrayed) EnableMenuItem(GetSystemMenu(w, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    clear_recorded();
    inject_click(x, y);
    int step = 0;
    HMENU shown = 0;
    set_idle_hook([&] {
      HWND p = innermost_popup();
      // Word 0 of a popup window's extra bytes holds the handle of the menu it shows.
      HMENU now = p ? static_cast<HMENU>(GetWindowWord(p, 0)) : 0;
      // The first idle call comes with the menu open and makes the second click. The next one
      // comes when that click has been taken, notes which menu is open then, and stops.
      if (step++ > 0) {
        shown = now;
        return false;
      }
      EXPECT_EQ(now, GetSystemMenu(w, FALSE)) << "the first click opens the system menu";
      if (!p) return false;
      switch (c.then) {
        case Then::Nothing: return false;
        case Then::Again:
        case Then::AgainCloseGrayed: inject_click(x, y); break;
        case Then::AgainLate:
          // One more than the double-click time puts the second press just past the limit, at the
          // same point.
          tarn::AdvanceClock(GetDoubleClickTime() + 1);
          inject_click(x, y);
          break;
        // The double-click area is centred on the first press, so half its width plus one is just
        // outside. With a width of 4 that is 3 pixels.
        case Then::AgainMoved: inject_click(x + GetSystemMetrics(SM_CXDOUBLECLK) / 2 + 1, y); break;
        case Then::Minimize: {
          Menu* m = get_menu(now);
          // The item is found by its command, so the test does not depend on the order of the
          // system menu.
          int pos = 0;
          while (m->items[pos].id != SC_MINIMIZE) ++pos;
          POINT n = popup_item_centre(p, now, pos);
          inject_click(n.x, n.y);
          break;
        }
        case Then::Outside: inject_click(wr.right - 20, wr.bottom - 20); break;
      }
      return true;
    });
    pump_until_idle();
    set_idle_hook(nullptr);
    EXPECT_EQ(c.closes, !IsWindow(w));
    // The records are kept by handle, so they can still be asked about a window that has closed.
    EXPECT_EQ(c.closes, has(commands(w, WM_SYSCOMMAND), SC_CLOSE));
    // Testing shown first keeps two missing menus, 0 and 0, from counting as a match.
    EXPECT_EQ(c.menu_after, shown && shown == existing_system_menu(w));
    EXPECT_EQ(c.then == Then::Minimize, IsWindow(w) && IsIconic(w));
    std::vector<UINT> heard = recorded_messages(w);
    // Both halves of the click must arrive: the press that dismisses the menu and the release
    // after it.
    EXPECT_EQ(c.window_hears, has(heard, WM_LBUTTONDOWN) && has(heard, WM_LBUTTONUP));
    EXPECT_EQ(popup_window(), 0) << "no menu is left open";
    EXPECT_EQ(GetCapture(), 0);
    // A window left standing would lie in the same place as the next case's window.
    if (IsWindow(w)) DestroyWindow(w);
    pump_until_idle();
  }
}
