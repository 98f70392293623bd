/*
 * Exercises the edit control through typed keys, mouse input and messages, and checks its text,
 * selection, notifications, scrolling, painting and text memory. Helpers make a focused
 * single-line or multi-line edit, and others read or set the selection in its packed form. Steps
 * within a test build on each other: the text and caret left by one are the starting point of the
 * next. The clipboard is shared between tests, so it is emptied during set-up.
 */
#include "ctl_fixture.h"

#include "platform/user/clipboard.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/local_heap.h"
#include "platform/user/ctl_edit_clipboard.h"

#include <cstring>

using namespace tarn::user;

namespace {

class EditTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Emptied after the base set-up, so that text copied by an earlier test cannot pass for this
    // test's own.
    tarn::user::ctl::clipboard_clear_for_tests();
  }
  static std::string text(HWND h) {
    char buf[1024];
    GetWindowText(h, buf, sizeof buf);
    return buf;
  }
  // EM_GETSEL packs the start into the low word and the end into the high word; equal values mean
  // a bare caret.
  static std::pair<int, int> sel(HWND h) {
    DWORD r = static_cast<DWORD>(SendMessage(h, EM_GETSEL, 0, 0));
    return {LOWORD(r), HIWORD(r)};
  }
  // Both ends travel in the lParam as 16-bit words. An end of -1 reaches the end of the text, so
  // (0, -1) selects everything.
  static void set_sel(HWND h, int a, int b) { SendMessage(h, EM_SETSEL, 0, MAKELPARAM(a, b)); }
  // The edit gets the focus because typed keys go to the focused window.
  HWND single(const char* t = "", DWORD style = ES_AUTOHSCROLL | WS_BORDER) {
    HWND h = make("Edit", t, style, 10, 10, 200, 24);
    SetFocus(h);
    pump_until_idle();
    return h;
  }
  // The default style leaves out ES_AUTOHSCROLL, so long lines wrap at the control's width.
  HWND multi(const char* t = "", DWORD style = ES_MULTILINE | ES_AUTOVSCROLL) {
    HWND h = make("Edit", t, style, 10, 10, 200, 100);
    SetFocus(h);
    pump_until_idle();
    return h;
  }
};

TEST_F(EditTest, TypingAndKeysEditTheText) {
  HWND e = single();
  clear_recorded();
  type("hello world");
  EXPECT_EQ(text(e), "hello world");
  EXPECT_EQ(sel(e), std::make_pair(11, 11));
  auto n = notes(e);
  ASSERT_GE(n.size(), 2u);
  EXPECT_EQ(n[0], EN_UPDATE) << "EN_UPDATE comes before EN_CHANGE";
  EXPECT_EQ(n[1], EN_CHANGE);
  EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));

  key_with(VK_CONTROL, VK_LEFT);  // to the start of "world"
  EXPECT_EQ(sel(e), std::make_pair(6, 6));
  key_with(VK_SHIFT, VK_END);
  EXPECT_EQ(sel(e), std::make_pair(6, 11));
  // Typing replaces the selection from 6 to 11, "world".
  type("there");
  EXPECT_EQ(text(e), "hello there");
  key(VK_HOME);
  key(VK_DELETE);
  EXPECT_EQ(text(e), "ello there");
  key(VK_END);
  type("\b\b");
  EXPECT_EQ(text(e), "ello the");
  key_with(VK_SHIFT, VK_LEFT);
  key_with(VK_SHIFT, VK_LEFT);
  EXPECT_EQ(sel(e), std::make_pair(6, 8));
  // The selection runs from 6 to 8 with the caret at 6. Left collapses it to 6 and does not step
  // on to 5.
  key(VK_LEFT);
  EXPECT_EQ(sel(e), std::make_pair(6, 6)) << "left with a selection goes to its start";
  type("\r\t");
  EXPECT_EQ(text(e), "ello the") << "a single line takes no return or tab";
}

TEST_F(EditTest, UndoIsOneStepAndUndoesItself) {
  HWND e = single("start");
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0)) << "set text leaves nothing to undo";
  key(VK_END);
  // The five characters typed in a row count as a single step, so one undo removes them together.
  type(" more");
  EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
  EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
  EXPECT_EQ(text(e), "start");
  // The undo is itself undoable, so a second one brings " more" back.
  SendMessage(e, WM_UNDO, 0, 0);
  EXPECT_EQ(text(e), "start more");
  set_sel(e, 0, 5);
  SendMessage(e, WM_CLEAR, 0, 0);
  EXPECT_EQ(text(e), " more");
  SendMessage(e, EM_UNDO, 0, 0);
  EXPECT_EQ(text(e), "start more");
  SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessage(e, EM_UNDO, 0, 0));
}

TEST_F(EditTest, CutCopyPasteByMessagesAndKeys) {
  HWND e = single("alpha beta");
  set_sel(e, 0, 5);
  SendMessage(e, WM_COPY, 0, 0);
  EXPECT_EQ(text(e), "alpha beta");
  // End drops the selection, so the paste adds to the text instead of replacing "alpha".
  key(VK_END);
  key_with(VK_SHIFT, VK_INSERT);
  EXPECT_EQ(text(e), "alpha betaalpha");
  // Six characters take in the blank after "alpha"; that is why the later paste ends in a blank.
  set_sel(e, 0, 6);
  key_with(VK_SHIFT, VK_DELETE);  // cut
  EXPECT_EQ(text(e), "betaalpha");
  key(VK_END);
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(text(e), "betaalphaalpha ");
  // What was cut is the clipboard's CF_TEXT, for every other program.
  std::string shared;
  ASSERT_TRUE(tarn::user::clipboard_text(shared));
  EXPECT_EQ(shared, "alpha ");
  // Pasted line breaks end the text in a single line.
  ASSERT_TRUE(tarn::user::set_clipboard_text(0, "one\r\ntwo"));
  set_sel(e, 0, -1);
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(text(e), "one");

  // A password is never copied out, and shows as its character.
  HWND p = make("Edit", "secret", ES_PASSWORD | ES_AUTOHSCROLL, 10, 50, 200, 24, 101);
  EXPECT_EQ(SendMessage(p, EM_GETPASSWORDCHAR, 0, 0), '*');
  set_sel(p, 0, 6);
  SendMessage(p, WM_COPY, 0, 0);
  std::string clip;
  // The clipboard still holds the text set above, which shows that WM_COPY on the password field
  // changed nothing.
  ASSERT_TRUE(tarn::user::ctl::clipboard_get_text(clip));
  EXPECT_EQ(clip, "one\r\ntwo");
  SendMessage(p, EM_SETPASSWORDCHAR, ' ', 0);
  EXPECT_EQ(SendMessage(p, EM_GETPASSWORDCHAR, 0, 0), ' ');
}

TEST_F(EditTest, LimitsAndStylesShapeWhatIsTyped) {
  HWND e = single();
  SendMessage(e, EM_LIMITTEXT, 5, 0);
  clear_recorded();
  type("abcdefg");
  EXPECT_EQ(text(e), "abcde");
  auto n = notes(e);
  EXPECT_NE(std::find(n.begin(), n.end(), EN_MAXTEXT), n.end());
  // The limit holds for EM_REPLACESEL as well: the text already has five characters and nothing is
  // selected to make room.
  SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("xyz"));
  EXPECT_EQ(text(e), "abcde");

  // Without ES_AUTOHSCROLL a single line takes only what fits.
  HWND narrow = make("Edit", "", 0, 10, 50, 40, 20, 101);
  SetFocus(narrow);
  type("abcdefghijklmnop");
  // How many letters fit in 40 pixels depends on the font, so the test asks only for some but not
  // all 16.
  EXPECT_LT(text(narrow).size(), 16u);
  EXPECT_GT(text(narrow).size(), 0u);

  struct Case {
    DWORD style;
    const char* want;
  };
  const Case cases[] = {{ES_UPPERCASE, "MIXED CASE"}, {ES_LOWERCASE, "mixed case"}, {0, "MiXed Case"}};
  for (const Case& c : cases) {
    HWND h = make("Edit", "", ES_AUTOHSCROLL | c.style, 10, 80, 200, 20, 102);
    SetFocus(h);
    type("MiXed Case");
    EXPECT_EQ(text(h), c.want);
    DestroyWindow(h);
  }

  HWND ro = make("Edit", "fixed", ES_READONLY | ES_AUTOHSCROLL, 10, 110, 200, 20, 103);
  SetFocus(ro);
  type("x");
  // The caret is at 0, so Delete would remove the "f" if the field could be edited.
  key(VK_DELETE);
  SendMessage(ro, WM_CUT, 0, 0);
  EXPECT_EQ(text(ro), "fixed");
  SendMessage(ro, EM_SETREADONLY, FALSE, 0);
  type("x");
  // The refused keys left the caret at 0, so the letter now goes in front.
  EXPECT_EQ(text(ro), "xfixed");
}

TEST_F(EditTest, MultiLineFormatsAndAnswersLineMessages) {
  HWND e = multi();
  type("first line\rsecond");
  EXPECT_EQ(text(e), "first line\r\nsecond");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 12);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 5, 0), -1);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 12) << "the caret's line";
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 3, 0), 10);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 14, 0), 1);
  char buf[32] = {};
  // EM_GETLINE reads the buffer's size from its first word. The array is zeroed, so setting the
  // low byte is enough here.
  buf[0] = sizeof buf;
  EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)), 6);
  // The line is copied without a terminating zero, so the string is built from the count.
  EXPECT_EQ(std::string(buf, 6), "second");
  // The first call wrote text over the size, so both bytes of the word are set again.
  buf[0] = 3;
  buf[1] = 0;
  EXPECT_EQ(SendMessage(e, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buf)), 3) << "no more than the buffer holds";
  EXPECT_EQ(std::string(buf, 3), "fir");
  key(VK_UP);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 0);
  // The caret was at column 6; a range of 5 to 9 is accepted because letter widths may differ
  // between the two lines.
  EXPECT_GT(sel(e).first, 4) << "up keeps the column";
  EXPECT_LT(sel(e).first, 10);
  key_with(VK_CONTROL, VK_END);
  EXPECT_EQ(sel(e).first, 18);
  // Six backspaces remove "second" and the seventh removes the CR LF pair.
  type("\b\b\b\b\b\b\b");
  EXPECT_EQ(text(e), "first line") << "backspace takes CR LF as one";

  // Word wrap: the soft breaks show as CR CR LF with EM_FMTLINES.
  std::string longtext = "the quick brown fox jumps over the lazy dog and runs far away";
  SetWindowText(e, longtext.c_str());
  int lines = SendMessage(e, EM_GETLINECOUNT, 0, 0);
  EXPECT_GT(lines, 1);
  EXPECT_EQ(text(e), longtext);
  EXPECT_TRUE(SendMessage(e, EM_FMTLINES, TRUE, 0));
  std::string soft = text(e);
  size_t breaks = 0;
  for (size_t p = soft.find("\r\r\n"); p != std::string::npos; p = soft.find("\r\r\n", p + 1)) ++breaks;
  EXPECT_EQ(breaks, static_cast<size_t>(lines - 1));
  // The length counts soft breaks while they are shown, three characters for each.
  EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(longtext.size() + 3 * breaks));
  SendMessage(e, EM_FMTLINES, FALSE, 0);
  EXPECT_EQ(text(e), longtext);
  // Setting text with soft breaks in it drops them.
  SetWindowText(e, soft.c_str());
  EXPECT_EQ(text(e), longtext);
}

TEST_F(EditTest, ScrollingKeepsTheCaretInViewAndNotifies) {
  HWND e = multi("", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL);
  std::string many;
  // Every line ends in a break, so the text has 31 lines, the last one empty.
  for (int i = 0; i < 30; ++i) many += "line " + std::to_string(i) + "\r\n";
  SetWindowText(e, many.c_str());
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  key_with(VK_CONTROL, VK_END);
  int first = SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(first, 20);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), first);
  // The low word is a signed number of lines, so -5 scrolls back towards the top.
  SendMessage(e, EM_LINESCROLL, 0, MAKELPARAM(static_cast<WORD>(-5), 0));
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), first - 5);
  clear_recorded();
  SendMessage(e, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(notes(e), std::vector<int>{EN_VSCROLL});
  SendMessage(e, EM_SCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);

  // Without ES_AUTOVSCROLL the text stops where the rectangle ends.
  HWND fixed = make("Edit", "", ES_MULTILINE, 220, 10, 200, 40, 101);
  SetFocus(fixed);
  clear_recorded();
  // Five returns would make six lines; those that do not fit in 40 pixels are refused and reported
  // with EN_MAXTEXT.
  type("a\rb\rc\rd\re\rf");
  EXPECT_LT(SendMessage(fixed, EM_GETLINECOUNT, 0, 0), 6);
  auto n = notes(fixed);
  EXPECT_NE(std::find(n.begin(), n.end(), EN_MAXTEXT), n.end());
}

TEST_F(EditTest, MouseSelectsAndFocusNotifies) {
  HWND other = make("Button", "b", BS_PUSHBUTTON, 300, 10, 50, 20, 9);
  HWND e = make("Edit", "alpha beta gamma", ES_AUTOHSCROLL, 10, 10, 300, 24);
  // The focus starts elsewhere, so the click on the edit has a focus change to report.
  SetFocus(other);
  clear_recorded();
  click(e, 0, 5);
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(notes(e), std::vector<int>{EN_SETFOCUS});
  EXPECT_EQ(caret_state().owner, e);
  EXPECT_EQ(sel(e), std::make_pair(0, 0));
  // Drag to the right end selects everything.
  tarn::AdvanceClock(1000);
  POINT a = screen(e, 0, 5), b = screen(e, 290, 5);
  inject_button_down(a.x, a.y);
  inject_mouse_move(b.x, b.y);
  inject_button_up(b.x, b.y);
  pump_until_idle();
  EXPECT_EQ(sel(e), std::make_pair(0, 16));
  // A double click selects the word under it.
  SetWindowText(e, "alpha beta gamma");
  set_sel(e, 8, 8);
  // The caret's own position shows where character 8, inside "beta", is drawn, so the test need
  // not know letter widths.
  POINT at = caret_state().pos;
  POINT s = screen(e, at.x, at.y + 2);
  inject_click(s.x, s.y);
  // The clock is not moved on between the two clicks, so they pair as a double click and select 6
  // to 10.
  inject_click(s.x, s.y);
  pump_until_idle();
  EXPECT_EQ(sel(e), std::make_pair(6, 10));
  clear_recorded();
  SetFocus(other);
  EXPECT_EQ(notes(e), std::vector<int>{EN_KILLFOCUS});
  EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(EditTest, FormattingRectangleInsetByTheBorder) {
  HWND bordered = make("Edit", "", ES_AUTOHSCROLL | WS_BORDER, 0, 0, 300, 300, 1);
  HWND plain = make("Edit", "", ES_AUTOHSCROLL, 0, 0, 300, 300, 2);
  RECT rb, rp;
  SendMessage(bordered, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rb));
  SendMessage(plain, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rp));
  EXPECT_EQ(rp.top, 0);
  EXPECT_EQ(rp.left, 0);
  EXPECT_GT(rb.top, 0);
  EXPECT_GT(rb.left, 0);
  RECT client;
  GetClientRect(bordered, &client);
  EXPECT_EQ(client.right, 300) << "the control draws the border inside its client area";
  RECT mine{5, 6, 100, 50};
  // The rectangle is taken exactly as given, even though this edit has a single line.
  SendMessage(plain, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&mine));
  SendMessage(plain, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rp));
  EXPECT_TRUE(EqualRect(&rp, &mine));
  MoveWindow(plain, 0, 0, 200, 200, TRUE);
  SendMessage(plain, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rp));
  EXPECT_TRUE(EqualRect(&rp, &mine)) << "a rectangle set stays through a resize";
}

TEST_F(EditTest, TabStopsPlaceTheTextAfterATab) {
  HWND e = multi("a\tb");
  TEXTMETRIC tm{};
  HDC dc = GetDC(e);
  // The edit was given no font, so the metrics are taken from the system font. The old font goes
  // back before the DC is released.
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(e, dc);
  RECT fmt;
  SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fmt));
  auto caret_after_tab = [&] {
    // Index 2 lies just after the tab, so the caret's distance from the formatting rectangle is
    // the stop in pixels.
    set_sel(e, 2, 2);
    return caret_state().pos.x - fmt.left;
  };
  int stops[] = {60};  // dialog units: a quarter of the average character width
  EXPECT_TRUE(SendMessage(e, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
  // With an average width of 8, for example, 60 units come to 60 * 8 / 4 = 120 pixels.
  EXPECT_EQ(caret_after_tab(), 60 * tm.tmAveCharWidth / 4);
  int two[] = {20, 100};
  SendMessage(e, EM_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(two));
  // The first stop beyond the "a" is used, so the one at 100 plays no part.
  EXPECT_EQ(caret_after_tab(), 20 * tm.tmAveCharWidth / 4);
  HWND single_line = make("Edit", "", ES_AUTOHSCROLL, 10, 200, 100, 24, 101);
  EXPECT_FALSE(SendMessage(single_line, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
}

TEST_F(EditTest, DisabledColoursFollowWmEnable) {
  HWND e = make("Edit", "WWWW", ES_AUTOHSCROLL, 10, 10, 100, 24);
  // Looks for one pixel of exactly this colour in the top left 60 by 20 pixels and stops at the
  // first.
  auto has = [&](COLORREF color) {
    HDC dc = GetDC(e);
    bool found = false;
    for (int y = 0; y < 20 && !found; ++y)
      for (int x = 0; x < 60 && !found; ++x) found = GetPixel(dc, x, y) == color;
    ReleaseDC(e, dc);
    return found;
  };
  EnableWindow(e, FALSE);
  UpdateWindow(e);
  EXPECT_TRUE(has(GetSysColor(COLOR_GRAYTEXT)));
  // A program paints a disabled field in its own colours by telling it it is enabled.
  SendMessage(e, WM_ENABLE, TRUE, 0);
  UpdateWindow(e);
  EXPECT_TRUE(has(GetSysColor(COLOR_WINDOWTEXT)));
  // Sending WM_ENABLE by hand changes only how the edit paints; the window itself stays disabled.
  EXPECT_FALSE(IsWindowEnabled(e));
}

TEST_F(EditTest, TextLivesInALocalBlock) {
  HWND e = multi("one");
  HLOCAL h = static_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
  ASSERT_NE(h, 0);
  char* p = static_cast<char*>(LocalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "one");
  LocalUnlock(h);
  key_with(VK_CONTROL, VK_END);
  type("two");
  // Asked for and locked again, because growing the text may move the block and the earlier
  // pointer ended with its unlock.
  h = static_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
  p = static_cast<char*>(LocalLock(h));
  EXPECT_STREQ(p, "onetwo") << "typing writes the block";
  // What the program writes in the block is the text.
  strcpy(p, "six");
  LocalUnlock(h);
  EXPECT_EQ(text(e), "six");

  // The text needs 12 bytes with its terminating zero, so 32 leaves room to spare.
  HLOCAL mine = LocalAlloc(LMEM_MOVEABLE, 32);
  p = static_cast<char*>(LocalLock(mine));
  strcpy(p, "given\r\ntext");
  LocalUnlock(mine);
  // The edit works on this block from here on, which is why the test frees only the old one. The
  // new text is not counted as a modification.
  SendMessage(e, EM_SETHANDLE, mine, 0);
  EXPECT_EQ(text(e), "given\r\ntext");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
  EXPECT_EQ(SendMessage(e, EM_GETHANDLE, 0, 0), mine);
  LocalFree(h);  // the old block is the program's
}

}  // namespace
