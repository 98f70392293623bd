/*
 * Drives list boxes through their messages and through injected mouse and keyboard input, then
 * checks the selection, scroll position, item data and parent notifications. Input is queued and
 * takes effect when the queue is pumped, which the click and key helpers do themselves. Tests that
 * need answers from the parent install a handler on it before creating the box; the others read
 * the recorded WM_COMMAND messages and clear them before the step under test. The clock is moved
 * by hand, so whether two clicks make a double click depends on the test and not on its speed.
 */
#include "ctl_fixture.h"

#include "platform/kernel/clock.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

using namespace tarn::user;

namespace {

class ListBoxTest : public ControlTest {
 protected:
  // Gives the box the default id of 100. The height is a request: without LBS_NOINTEGRALHEIGHT the
  // box shrinks to a whole number of items.
  HWND list(DWORD style, int cy = 100) {
    HWND h = make("ListBox", "", style, 10, 10, 150, cy);
    return h;
  }
  static void add(HWND h, std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  // Copies into a fixed buffer of 128 bytes, so the items used here must be shorter than that. The
  // zeroed buffer makes a failed LB_GETTEXT come back as an empty string.
  static std::string text(HWND h, int i) {
    char buf[128] = {};
    SendMessage(h, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  // Reads at most 64 indexes. LB_ERR is negative, and the max turns it into an empty list instead
  // of a reversed range.
  static std::vector<int> selected(HWND h) {
    int buf[64];
    int n = SendMessage(h, LB_GETSELITEMS, 64, reinterpret_cast<LPARAM>(buf));
    return std::vector<int>(buf, buf + std::max(0, n));
  }
  // Clicks the middle of item i, with keys held.
  void click_item(HWND h, int i, UINT modifier = 0) {
    tarn::AdvanceClock(1000);  // never a double click
    // LB_GETITEMRECT answers in client coordinates for the current scroll position, so the item
    // must be in view for the click to land on it.
    RECT r;
    SendMessage(h, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    // The key has to stay down until the click is handled. click() pumps the queue before it
    // returns, so the release below comes after the box has seen the modifier.
    if (modifier) inject_key_down(modifier);
    click(h, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    if (modifier) {
      inject_key_up(modifier);
      pump_until_idle();
    }
  }
};

// Follows one sorted box through its string messages. Later indexes depend on the earlier steps:
// after the adds it holds Apple, banana, fig, pear; after the inserts Apple, zzz, banana, fig,
// pear, end.
TEST_F(ListBoxTest, StringsAddSortFindAndDelete) {
  HWND s = list(LBS_SORT);
  add(s, {"pear", "Apple", "fig", "banana"});
  ASSERT_EQ(SendMessage(s, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(text(s, 0), "Apple") << "sorted without regard to case";
  EXPECT_EQ(text(s, 3), "pear");
  EXPECT_EQ(SendMessage(s, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zzz")), 1) << "insert does not sort";
  // An index of -1 appends, here at 5. Any other index past the end is refused, as the 9 below
  // shows.
  EXPECT_EQ(SendMessage(s, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("end")), 5);
  EXPECT_EQ(SendMessage(s, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
  EXPECT_EQ(SendMessage(s, LB_GETTEXTLEN, 1, 0), 3);
  EXPECT_EQ(SendMessage(s, LB_GETTEXTLEN, 9, 0), LB_ERR);

  struct Find {
    UINT msg;
    int start;
    const char* what;
    LRESULT want;
  };
  // The search begins after the start index and takes in the start item last: from 2 it looks at
  // 3, 4, 5, 0, 1 and then finds banana at 2. LB_FINDSTRING matches a prefix in either case, while
  // LB_FINDSTRINGEXACT needs the whole string, so "fi" fails.
  const Find finds[] = {
      {LB_FINDSTRING, -1, "B", 2},        {LB_FINDSTRING, -1, "APP", 0},
      {LB_FINDSTRING, 2, "b", 2},         // wraps round to the start
      {LB_FINDSTRING, -1, "q", LB_ERR},   {LB_FINDSTRINGEXACT, -1, "fig", 3},
      {LB_FINDSTRINGEXACT, -1, "fi", LB_ERR},
  };
  for (const Find& f : finds)
    EXPECT_EQ(SendMessage(s, f.msg, static_cast<WPARAM>(f.start), reinterpret_cast<LPARAM>(f.what)), f.want) << f.what;

  EXPECT_EQ(SendMessage(s, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pe")), 4);
  EXPECT_EQ(SendMessage(s, LB_GETCURSEL, 0, 0), 4);
  // The value needs more than 16 bits, so a box that kept only a word of item data would fail
  // below. The data must also move with pear from index 4 to 3.
  SendMessage(s, LB_SETITEMDATA, 4, 0x12345678);
  // The result is the number of items left, five of the six.
  EXPECT_EQ(SendMessage(s, LB_DELETESTRING, 0, 0), 5);
  EXPECT_EQ(SendMessage(s, LB_GETCURSEL, 0, 0), 3) << "the selection moves with its item";
  EXPECT_EQ(static_cast<DWORD>(SendMessage(s, LB_GETITEMDATA, 3, 0)), 0x12345678u);
  EXPECT_EQ(SendMessage(s, LB_DELETESTRING, 7, 0), LB_ERR);
  SendMessage(s, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(s, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(s, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, SingleSelectionByClicksKeysAndMessages) {
  HWND s = list(LBS_NOTIFY);
  add(s, {"a0", "a1", "a2", "b3", "b4", "c5", "c6", "c7", "c8", "c9", "d10", "d11", "d12"});
  clear_recorded();
  // The first click also brings the focus, so LBN_SETFOCUS comes before LBN_SELCHANGE. The second
  // click on the same item changes neither and must stay silent.
  click_item(s, 2);
  EXPECT_EQ(SendMessage(s, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(notes(s), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
  clear_recorded();
  click_item(s, 2);
  EXPECT_TRUE(notes(s).empty()) << "no change, no notification";
  key(VK_DOWN);
  EXPECT_EQ(SendMessage(s, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(notes(s), std::vector<int>{LBN_SELCHANGE});
  key(VK_END);
  EXPECT_EQ(SendMessage(s, LB_GETCURSEL, 0, 0), 12);
  EXPECT_GT(SendMessage(s, LB_GETTOPINDEX, 0, 0), 0) << "the list scrolled to show it";
  // The search starts after the current item, 12, and wraps round to c5. The second c goes on from
  // 5 to c6, so repeating a letter steps through its items.
  type("c");
  EXPECT_EQ(SendMessage(s, LB_GETCURSEL, 0, 0), 5) << "a letter goes to the next item starting with it";
  type("c");
  EXPECT_EQ(SendMessage(s, LB_GETCURSEL, 0, 0), 6);
  key(VK_HOME);
  EXPECT_EQ(SendMessage(s, LB_GETTOPINDEX, 0, 0), 0);
  clear_recorded();
  EXPECT_EQ(SendMessage(s, LB_SETCURSEL, 4, 0), 4);
  EXPECT_TRUE(notes(s).empty()) << "messages do not notify";
  // Index -1 clears the selection. LB_ERR is the expected result even though the call works, so
  // callers can't take it as a failure here.
  EXPECT_EQ(SendMessage(s, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
  EXPECT_EQ(SendMessage(s, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessage(s, LB_SETSEL, TRUE, 1), LB_ERR) << "LB_SETSEL is for multiple selection";
  EXPECT_EQ(SendMessage(s, LB_GETSELCOUNT, 0, 0), LB_ERR);
  // A double click notifies.
  clear_recorded();
  RECT r;
  SendMessage(s, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  // Moving the clock keeps the first of the two clicks from pairing with an earlier one. The clock
  // then stands still between them, which makes the second a double click.
  tarn::AdvanceClock(1000);
  POINT p = screen(s, 10, r.top + 2);
  inject_click(p.x, p.y);
  inject_click(p.x, p.y);
  pump_until_idle();
  auto n = notes(s);
  EXPECT_NE(std::find(n.begin(), n.end(), LBN_DBLCLK), n.end());
  // Without LBS_NOTIFY nothing is said but the focus.
  HWND quiet = make("ListBox", "", 0, 200, 10, 100, 80, 101);
  add(quiet, {"x", "y"});
  clear_recorded();
  click_item(quiet, 1);
  EXPECT_EQ(notes(quiet), std::vector<int>{LBN_SETFOCUS});
}

// In a LBS_MULTIPLESEL box a click or the space bar toggles one item and leaves the others alone.
// The caret moves separately from the selection, so arrow keys can pass over items without
// changing them.
TEST_F(ListBoxTest, MultipleSelectionTogglesItems) {
  HWND m = list(LBS_MULTIPLESEL | LBS_NOTIFY);
  add(m, {"0", "1", "2", "3", "4"});
  click_item(m, 1);
  click_item(m, 3);
  EXPECT_EQ(selected(m), (std::vector<int>{1, 3}));
  click_item(m, 1);
  EXPECT_EQ(selected(m), std::vector<int>{3});
  key(VK_DOWN);
  EXPECT_EQ(SendMessage(m, LB_GETCARETINDEX, 0, 0), 2) << "the caret is on the last item clicked";
  EXPECT_EQ(selected(m), std::vector<int>{3}) << "moving the caret selects nothing";
  key(VK_SPACE);
  EXPECT_EQ(selected(m), (std::vector<int>{2, 3}));
  // Both ends of the range count: 0 to 4 selects five items.
  SendMessage(m, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 4));
  EXPECT_EQ(SendMessage(m, LB_GETSELCOUNT, 0, 0), 5);
  // An index of -1 addresses every item at once, here to clear them.
  SendMessage(m, LB_SETSEL, FALSE, static_cast<LPARAM>(-1));
  EXPECT_EQ(SendMessage(m, LB_GETSELCOUNT, 0, 0), 0);
  SendMessage(m, LB_SETSEL, TRUE, 4);
  EXPECT_EQ(SendMessage(m, LB_GETSEL, 4, 0), 1);
  // 0 means not selected and LB_ERR means no such item, so a caller must tell the two apart.
  EXPECT_EQ(SendMessage(m, LB_GETSEL, 3, 0), 0);
  EXPECT_EQ(SendMessage(m, LB_GETSEL, 9, 0), LB_ERR);
}

// A plain click selects one item and sets the anchor. Shift selects from the anchor to the new
// item, Control adds an item to what is there, and a plain arrow key drops the range and selects
// the item it reaches: after 0 to 2, down leaves just 3.
TEST_F(ListBoxTest, ExtendedSelectionWithShiftAndControl) {
  HWND x = list(LBS_EXTENDEDSEL | LBS_NOTIFY);
  add(x, {"0", "1", "2", "3", "4", "5"});
  click_item(x, 1);
  EXPECT_EQ(selected(x), std::vector<int>{1});
  click_item(x, 3, VK_SHIFT);
  EXPECT_EQ(selected(x), (std::vector<int>{1, 2, 3}));
  click_item(x, 5, VK_CONTROL);
  EXPECT_EQ(selected(x), (std::vector<int>{1, 2, 3, 5}));
  click_item(x, 0);
  EXPECT_EQ(selected(x), std::vector<int>{0}) << "a plain click selects only its item";
  key_with(VK_SHIFT, VK_DOWN);
  key_with(VK_SHIFT, VK_DOWN);
  EXPECT_EQ(selected(x), (std::vector<int>{0, 1, 2}));
  key(VK_DOWN);
  EXPECT_EQ(selected(x), std::vector<int>{3});
  // Dragging extends from where the button went down.
  RECT a, b;
  SendMessage(x, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&a));
  SendMessage(x, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&b));
  // Without the clock step the button press could count as the second half of a double click.
  tarn::AdvanceClock(1000);
  POINT pa = screen(x, 5, a.top + 2), pb = screen(x, 5, b.top + 2);
  inject_button_down(pa.x, pa.y);
  // One move jumps from item 1 to item 4. Items 2 and 3 get no mouse message of their own, so the
  // box must select the whole range from the anchor.
  inject_mouse_move(pb.x, pb.y);
  inject_button_up(pb.x, pb.y);
  pump_until_idle();
  EXPECT_EQ(selected(x), (std::vector<int>{1, 2, 3, 4}));
}

// Plays the owner of owner-drawn boxes: the parent's handler supplies heights and the sort order
// and keeps copies of the structures it is sent. The handler goes in before the box is created
// because a fixed-height box asks for its measure during creation.
TEST_F(ListBoxTest, OwnerDrawMeasuresDrawsComparesAndDeletes) {
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<DELETEITEMSTRUCT> deleted;
  int compares = 0;
  set_handler(parent_, [&](HWND, UINT msg, WPARAM, LPARAM lp, bool& handled) -> LRESULT {
    switch (msg) {
      case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        m->itemHeight = 10 + m->itemData;  // variable: the data says how tall
        measured.push_back(*m);
        return TRUE;
      }
      case WM_DRAWITEM: drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp)); return TRUE;
      case WM_DELETEITEM: deleted.push_back(*reinterpret_cast<DELETEITEMSTRUCT*>(lp)); return TRUE;
      case WM_COMPAREITEM: {
        ++compares;
        auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(lp);
        // A negative result puts the first item before the second, as the sort expects. Comparing
        // instead of subtracting avoids wraparound with unsigned data.
        return c->itemData1 < c->itemData2 ? -1 : c->itemData1 > c->itemData2 ? 1 : 0;
      }
      default: handled = false; return 0;
    }
  });
  HWND v = make("ListBox", "", LBS_OWNERDRAWVARIABLE | LBS_SORT, 10, 10, 150, 200, 42);
  // Without LBS_HASSTRINGS the lParam is stored as the item's data and not read as a string. The
  // values 30, 10, 20 sort to 10, 20, 30, and the handler's 10 + data makes the heights 20, 30 and
  // 40.
  for (DWORD d : {30u, 10u, 20u}) SendMessage(v, LB_ADDSTRING, 0, d);
  EXPECT_GT(compares, 0);
  EXPECT_EQ(SendMessage(v, LB_GETITEMDATA, 0, 0), 10) << "sorted by the parent's comparison";
  EXPECT_EQ(SendMessage(v, LB_GETITEMDATA, 2, 0), 30);
  ASSERT_EQ(measured.size(), 3u);
  EXPECT_EQ(measured[0].CtlType, ODT_LISTBOX);
  EXPECT_EQ(measured[0].CtlID, 42);
  EXPECT_EQ(SendMessage(v, LB_GETITEMHEIGHT, 0, 0), 20);
  EXPECT_EQ(SendMessage(v, LB_GETITEMHEIGHT, 2, 0), 40);
  RECT r;
  SendMessage(v, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  // Tops are running sums of the heights above, so item 2 spans 50 to 90.
  EXPECT_EQ(r.top, 20 + 30);
  EXPECT_EQ(r.bottom, 20 + 30 + 40);

  // Flushes painting that is still pending, so that after the clear the three draws come from the
  // invalidation alone.
  UpdateWindow(v);
  drawn.clear();
  InvalidateRect(v, nullptr, TRUE);
  UpdateWindow(v);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].itemID, 1u);
  EXPECT_EQ(drawn[1].itemData, 20u);
  EXPECT_EQ(drawn[1].itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(drawn[1].hwndItem, v);
  SendMessage(v, LB_SETCURSEL, 1, 0);
  // Cleared after LB_SETCURSEL on purpose: the message is expected to invalidate the item and
  // leave the drawing to UpdateWindow. A box that drew at once would lose its record here.
  drawn.clear();
  UpdateWindow(v);
  bool selected_drawn = false;
  for (auto& d : drawn)
    if (d.itemID == 1 && (d.itemState & ODS_SELECTED)) selected_drawn = true;
  EXPECT_TRUE(selected_drawn);

  SendMessage(v, LB_DELETESTRING, 1, 0);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].itemData, 20u);
  EXPECT_EQ(deleted[0].itemID, 1u);
  // The items with data 10 and 30 are still in the box, and their two WM_DELETEITEM messages bring
  // the total to three.
  DestroyWindow(v);
  EXPECT_EQ(deleted.size(), 3u) << "destroying the box deletes what is left";

  // Fixed height: measured once at creation.
  measured.clear();
  HWND f = make("ListBox", "", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 10, 10, 150, 200, 43);
  ASSERT_EQ(measured.size(), 1u);
  // The measure request at creation carries no item data, so the handler's 10 + 0 sets the height
  // for all items, and adding one asks nothing more.
  EXPECT_EQ(SendMessage(f, LB_GETITEMHEIGHT, 0, 0), 10);
  SendMessage(f, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("kept"));
  EXPECT_EQ(measured.size(), 1u);
  EXPECT_EQ(text(f, 0), "kept") << "LBS_HASSTRINGS keeps the strings of an owner-drawn box";
}

// The parent's answer to a key decides what the box does: an index of 0 or more selects that item,
// -1 leaves the key to the box, and -2 says the parent has dealt with it.
TEST_F(ListBoxTest, KeyboardInputGoesToTheParentWhenAsked) {
  std::vector<std::pair<UINT, WPARAM>> asked;
  set_handler(parent_, [&](HWND, UINT msg, WPARAM wp, LPARAM, bool& handled) -> LRESULT {
    if (msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM) {
      asked.push_back({msg, wp});
      if (msg == WM_VKEYTOITEM && wp == VK_DOWN) return 4;  // the parent moves it
      if (msg == WM_VKEYTOITEM) return -1;  // the box does the usual
      return -2;                            // done
    }
    handled = false;
    return 0;
  });
  HWND w = list(LBS_WANTKEYBOARDINPUT);
  add(w, {"a", "b", "c", "d", "e", "f"});
  SetFocus(w);
  // The box's own handling would move by one item at most; landing on 4 shows the parent's answer
  // was used.
  key(VK_DOWN);
  EXPECT_EQ(SendMessage(w, LB_GETCURSEL, 0, 0), 4);
  key(VK_HOME);
  EXPECT_EQ(SendMessage(w, LB_GETCURSEL, 0, 0), 0);
  // The key press is answered with -1 and goes on to become a character, which the parent then
  // takes with -2. Handled by the box, it would have selected item 2.
  type("c");
  EXPECT_EQ(SendMessage(w, LB_GETCURSEL, 0, 0), 0) << "the parent took the character";
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(asked[0].first, static_cast<UINT>(WM_VKEYTOITEM));
  EXPECT_EQ(asked.back().first, static_cast<UINT>(WM_CHARTOITEM));
  EXPECT_EQ(asked.back().second, 'c');
}

TEST_F(ListBoxTest, ScrollingColumnsAndLayout) {
  HWND s = make("ListBox", "", WS_VSCROLL, 10, 10, 150, 100);
  RECT c;
  GetClientRect(s, &c);
  int h = SendMessage(s, LB_GETITEMHEIGHT, 0, 0);
  EXPECT_EQ(c.bottom % h, 0) << "the height shrinks to whole items";
  for (int i = 0; i < 20; ++i) SendMessage(s, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  // Rows that fit in the client area; the scroll positions below are worked out from it so that
  // they hold for any font height.
  int page = c.bottom / h;
  SendMessage(s, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessage(s, LB_GETTOPINDEX, 0, 0), 1);
  EXPECT_EQ(GetScrollPos(s, SB_VERT), 1);
  SendMessage(s, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(SendMessage(s, LB_GETTOPINDEX, 0, 0), 20 - page);
  SendMessage(s, WM_VSCROLL, SB_PAGEUP, 0);
  // A page keeps one row in common with the last view. With 6 rows, the bottom is at 20 - 6 = 14
  // and a page up goes to 14 - 5 = 9.
  EXPECT_EQ(SendMessage(s, LB_GETTOPINDEX, 0, 0), 20 - page - (page - 1));
  SendMessage(s, WM_VSCROLL, SB_THUMBPOSITION, 3);
  EXPECT_EQ(SendMessage(s, LB_GETTOPINDEX, 0, 0), 3);
  EXPECT_EQ(SendMessage(s, LB_SETTOPINDEX, 0, 0), LB_OKAY);
  RECT r;
  SendMessage(s, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 2 * h);
  SendMessage(s, LB_SETITEMHEIGHT, 0, 20);
  EXPECT_EQ(SendMessage(s, LB_GETITEMHEIGHT, 0, 0), 20);

  // LBS_NOINTEGRALHEIGHT keeps the height at exactly four rows of h. Item 5 is then row 1 of
  // column 1, at left 50 and top h, and the right arrow goes from item 0 to 4, one column on.
  HWND cols = make("ListBox", "", LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT, 200, 10, 200, 4 * h, 101);
  SendMessage(cols, LB_SETCOLUMNWIDTH, 50, 0);
  for (int i = 0; i < 10; ++i) SendMessage(cols, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  SendMessage(cols, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 50) << "items run down a column, then on to the next";
  EXPECT_EQ(r.top, h);
  SendMessage(cols, LB_SETCURSEL, 0, 0);
  SetFocus(cols);
  key(VK_RIGHT);
  EXPECT_EQ(SendMessage(cols, LB_GETCURSEL, 0, 0), 4);
}

TEST_F(ListBoxTest, DirectoryListing) {
  // The process id in the name keeps runs that share a temp directory apart.
  std::string dir = testing::TempDir() + "lbdir_" + std::to_string(getpid());
  ASSERT_EQ(system(("mkdir -p " + dir + "/sub").c_str()), 0);
  for (const char* f : {"Alpha.TXT", "beta.txt", "gamma.dat"}) std::ofstream(dir + "/" + f) << "x";
  HWND s = list(LBS_SORT);
  std::string pattern = dir + "/*.txt";
  // The pattern matches in either case and names are listed in lower case, so Alpha.TXT appears as
  // alpha.txt and gamma.dat is left out.
  EXPECT_GE(SendMessage(s, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(pattern.c_str())), 0);
  ASSERT_EQ(SendMessage(s, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(text(s, 0), "alpha.txt");
  EXPECT_EQ(text(s, 1), "beta.txt");
  SendMessage(s, LB_RESETCONTENT, 0, 0);
  pattern = dir + "/*.*";
  // DDL_EXCLUSIVE drops ordinary files, so gamma.dat must be missing although the pattern covers
  // it. Directories are shown in brackets, and *.* matches a name without a dot.
  SendMessage(s, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>(pattern.c_str()));
  EXPECT_NE(SendMessage(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("[sub]")), LB_ERR);
  EXPECT_EQ(SendMessage(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("gamma.dat")), LB_ERR);
  ASSERT_EQ(system(("rm -rf " + dir).c_str()), 0);
}

}  // namespace
