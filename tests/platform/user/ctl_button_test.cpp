/*
 * Drives button controls with injected mouse and key input and with direct messages, then checks
 * their state, the notifications their parent receives and what they draw. Tests on the control
 * fixture make single buttons under a shared parent, while the group box test builds a whole
 * dialog from a template. Injected input only takes effect once the queue is pumped, so results
 * are read after that. Handlers set on the parent stand in for an application that draws, colours
 * or destroys its controls.
 */
#include "dlg_fixture.h"

using namespace tarn::user;

namespace {

using ButtonTest = ControlTest;
using GroupBoxTest = DialogTest;

// The dialog procedure is a plain function and cannot capture a local, so the count lives here and
// is set to zero just before it is needed.
int g_dialog_clicks = 0;
BOOL plain_dialog(HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_LBUTTONDOWN) ++g_dialog_clicks;
  return msg == WM_INITDIALOG;
}

TEST_F(GroupBoxTest, ButtonsListedAfterTheirGroupBoxTakeTheClicks) {
  // The group box comes first in the template, so it lies above the
  // buttons inside it.
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 0, 0, 160, 100, "group");
  t.item(kButton, "Effects", 200, BS_GROUPBOX, 4, 4, 120, 60)
      .item(kButton, "&Underline", 201, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 16, 60, 10)
      .item(kButton, "&Left", 202, BS_AUTORADIOBUTTON | WS_GROUP, 10, 30, 60, 10)
      .item(kButton, "&Right", 203, BS_AUTORADIOBUTTON, 10, 44, 60, 10);
  HWND d = CreateDialogIndirect(0, t.data(), parent_, plain_dialog);
  ASSERT_NE(d, 0);
  pump_dialog(d);
  HWND group = GetDlgItem(d, 200);
  ASSERT_EQ(GetWindow(d, GW_CHILD), group) << "first in the template, top of the z-order";
  // Button 203 is clicked before 202 so that the check after the loop can see 202 clear it.
  for (int id : {201, 203, 202}) {
    click(GetDlgItem(d, id), 3, 3);
    EXPECT_EQ(IsDlgButtonChecked(d, id), 1u) << id;
    EXPECT_EQ(GetFocus(), GetDlgItem(d, id)) << id;
  }
  EXPECT_EQ(IsDlgButtonChecked(d, 203), 0u) << "the other radio button of the group cleared";

  // Where no button lies, the click passes through the group box to the
  // dialog.
  g_dialog_clicks = 0;
  RECT gr;
  GetWindowRect(group, &gr);
  // Five pixels in from the lower right corner. The box reaches 124 by 64 in dialog units while
  // the buttons end at 70 by 54, so none of them lies under this point.
  inject_click(gr.right - 5, gr.bottom - 5);
  pump_until_idle();
  EXPECT_EQ(g_dialog_clicks, 1);
  // HTTRANSPARENT makes the window system offer the click to the windows below. Any other answer
  // would keep clicks from the buttons, because the box lies on top of them. The point is in
  // screen coordinates.
  EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, MAKELPARAM(gr.left + 1, gr.top + 1)), HTTRANSPARENT);
  DestroyWindow(d);
}

TEST_F(ButtonTest, ClickNotifiesOnlyWhenReleasedInside) {
  HWND b = make("Button", "OK", BS_PUSHBUTTON, 10, 10, 80, 24);
  clear_recorded();
  click(b, 5, 5);
  EXPECT_EQ(notes(b), std::vector<int>{BN_CLICKED});
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(GetCapture(), 0);

  // Pressed inside, released outside: no click, and the highlight goes.
  clear_recorded();
  // The button is 80 by 24, so 200,200 relative to it is well outside.
  POINT in = screen(b, 5, 5), out = screen(b, 200, 200);
  inject_button_down(in.x, in.y);
  pump_until_idle();
  // Bit 0x4 of the state is the highlight. It follows the mouse while the button is held, so it
  // drops on leaving and not just on release.
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & 0x4) << "highlighted while held";
  inject_mouse_move(out.x, out.y);
  pump_until_idle();
  EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & 0x4);
  inject_button_up(out.x, out.y);
  pump_until_idle();
  EXPECT_TRUE(notes(b).empty());
}

TEST_F(ButtonTest, AutoStylesToggleOnClickAndSpace) {
  struct Case {
    DWORD style;
    std::vector<int> after_clicks;  // the check after each of three clicks
  };
  // The automatic styles step through their own states: two for a check box, three for the
  // three-state box, which passes 2 before it returns to 0.
  const Case cases[] = {
      {BS_AUTOCHECKBOX, {1, 0, 1}},
      {BS_AUTO3STATE, {1, 2, 0}},
      {BS_CHECKBOX, {0, 0, 0}},  // the parent sets it
      {BS_3STATE, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    HWND b = make("Button", "box", c.style, 10, 50, 120, 20);
    for (int i = 0; i < 3; ++i) {
      // The middle step uses the space bar, so keyboard and mouse have to advance the same state.
      // The key goes to the focus window, hence SetFocus first.
      if (i == 1) {
        SetFocus(b);
        key(VK_SPACE);
      } else {
        click(b, 3, 10);
      }
      EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.after_clicks[i]) << "style " << c.style << " step " << i;
    }
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, CheckValuesFollowTheStyle) {
  HWND two = make("Button", "two", BS_CHECKBOX, 0, 0, 80, 20);
  HWND three = make("Button", "three", BS_3STATE, 0, 30, 80, 20);
  HWND push = make("Button", "push", BS_PUSHBUTTON, 0, 60, 80, 20);
  SendMessage(two, BM_SETCHECK, 2, 0);
  // The value 2 is stored as 1 and not dropped: any non-zero check counts as checked here.
  EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), 1) << "a two-state box has no third state";
  SendMessage(three, BM_SETCHECK, 2, 0);
  EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), 2);
  // The low two bits of the state repeat the check value, so it has to be masked off from the
  // highlight bit.
  EXPECT_EQ(SendMessage(three, BM_GETSTATE, 0, 0) & 3, 2);
  SendMessage(push, BM_SETCHECK, 1, 0);
  // A push button has no check, so setting one is ignored; its highlight can still be set by
  // message.
  EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0);
  SendMessage(push, BM_SETSTATE, 1, 0);
  EXPECT_EQ(SendMessage(push, BM_GETSTATE, 0, 0) & 0x4, 0x4);
  SendMessage(push, BM_SETSTATE, 0, 0);
  EXPECT_EQ(SendMessage(push, BM_GETSTATE, 0, 0) & 0x4, 0);
}

// WS_GROUP marks the first button of a group, and the group runs up to the next button with that
// style: a, b and c here, with d starting another.
TEST_F(ButtonTest, AutoRadioButtonsClearTheirGroupOnly) {
  HWND a = make("Button", "a", BS_AUTORADIOBUTTON | WS_GROUP, 0, 0, 80, 20, 1);
  HWND b = make("Button", "b", BS_AUTORADIOBUTTON, 0, 20, 80, 20, 2);
  HWND c = make("Button", "c", BS_AUTORADIOBUTTON, 0, 40, 80, 20, 3);
  HWND d = make("Button", "d", BS_AUTORADIOBUTTON | WS_GROUP, 0, 60, 80, 20, 4);
  // Checked before the clicks, so that it would show if they cleared beyond their own group.
  SendMessage(d, BM_SETCHECK, 1, 0);
  click(a, 3, 10);
  click(c, 3, 10);
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(d, BM_GETCHECK, 0, 0), 1) << "another group";
  EXPECT_TRUE(GetWindowLong(c, GWL_STYLE) & WS_TABSTOP) << "the checked one is the tab stop";
  EXPECT_FALSE(GetWindowLong(a, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ButtonTest, DialogCodesAndStyleChange) {
  struct Case {
    DWORD style;
    LRESULT code;
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_CHECKBOX, DLGC_BUTTON},
      {BS_GROUPBOX, DLGC_STATIC},
  };
  for (const Case& c : cases) {
    HWND b = make("Button", "x", c.style, 0, 0, 80, 20);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
    DestroyWindow(b);
  }
  HWND b = make("Button", "x", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 80, 20);
  // BM_SETSTYLE replaces only the low bits that hold the button kind. If it wrote the whole style,
  // the button would lose WS_TABSTOP and drop out of the tab order.
  SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
  EXPECT_TRUE(GetWindowLong(b, GWL_STYLE) & WS_TABSTOP) << "other style bits stay";
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, OwnerDrawAsksTheParentWithState) {
  std::vector<DRAWITEMSTRUCT> draws;
  set_handler(parent_, [&](HWND, UINT msg, WPARAM, LPARAM lp, bool& handled) -> LRESULT {
    if (msg != WM_DRAWITEM) {
      handled = false;
      return 0;
    }
    // The structure is copied because the pointer comes with the message, while the tests look at
    // the contents later.
    draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    return TRUE;
  });
  HWND b = make("Button", "od", BS_OWNERDRAW, 10, 10, 60, 30, 7);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().CtlType, ODT_BUTTON);
  EXPECT_EQ(draws.back().CtlID, 7);
  EXPECT_EQ(draws.back().hwndItem, b);
  EXPECT_EQ(draws.back().itemAction, ODA_DRAWENTIRE);
  // The rectangle is relative to the button: its width is 60, where parent coordinates would give
  // 70.
  EXPECT_EQ(draws.back().rcItem.right, 60);
  draws.clear();
  POINT p = screen(b, 5, 5);
  inject_button_down(p.x, p.y);
  pump_until_idle();
  bool saw_selected = false, saw_focus = false;
  // Pressing the button both selects it and gives it the focus, and each change is announced by
  // its own draw action. The order is not fixed here, so all the draws are searched.
  for (auto& d : draws) {
    if (d.itemAction == ODA_SELECT && (d.itemState & ODS_SELECTED)) saw_selected = true;
    if (d.itemAction == ODA_FOCUS && (d.itemState & ODS_FOCUS)) saw_focus = true;
  }
  EXPECT_TRUE(saw_selected);
  EXPECT_TRUE(saw_focus);
  inject_button_up(p.x, p.y);
  pump_until_idle();
}

TEST_F(ButtonTest, ColoursFontAndTextMessages) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  int asked = 0;
  set_handler(parent_, [&](HWND, UINT msg, WPARAM, LPARAM lp, bool& handled) -> LRESULT {
    // The high word of lParam tells which kind of control is asking; only buttons get the red
    // brush.
    if (msg == WM_CTLCOLOR && HIWORD(static_cast<DWORD>(lp)) == CTLCOLOR_BTN) {
      ++asked;
      return red;
    }
    handled = false;
    return 0;
  });
  HWND b = make("Button", "check", BS_CHECKBOX, 10, 10, 100, 20);
  EXPECT_GT(asked, 0);
  // The brush the parent gave fills the background right of the label.
  HDC dc = GetDC(b);
  // Column 98 of 100 lies right of the short label, and row 1 is above the text, so the pixel
  // shows background only.
  EXPECT_EQ(GetPixel(dc, 98, 1), RGB(255, 0, 0));
  ReleaseDC(b, dc);
  DeleteObject(red);

  EXPECT_EQ(SendMessage(b, WM_GETFONT, 0, 0), 0) << "the system font";
  HFONT f = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  SendMessage(b, WM_SETFONT, f, TRUE);
  EXPECT_EQ(SendMessage(b, WM_GETFONT, 0, 0), f);
  SendMessage(b, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("changed"));
  char buf[16];
  // The returned length leaves out the terminating zero, as WM_GETTEXTLENGTH does.
  EXPECT_EQ(SendMessage(b, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 7);
  EXPECT_STREQ(buf, "changed");
  EXPECT_EQ(SendMessage(b, WM_GETTEXTLENGTH, 0, 0), 7);
  EnableWindow(b, FALSE);
  clear_recorded();
  click(b, 3, 10);
  EXPECT_TRUE(notes(b).empty()) << "a disabled button takes no clicks";
}

}  // namespace

namespace {

// The parent's handler runs inside the control's own message processing, so when it returns the
// window may be gone. The control must not use its window or its data after sending a notification
// without checking.
TEST_F(ButtonTest, ParentMayDestroyTheButtonFromItsClick) {
  HWND b = make("Button", "Close", BS_PUSHBUTTON, 10, 10, 80, 24);
  HWND e = make("Edit", "", ES_AUTOHSCROLL, 10, 50, 80, 24, 101);
  set_handler(parent_, [&](HWND, UINT msg, WPARAM, LPARAM lp, bool& handled) -> LRESULT {
    if (msg == WM_COMMAND) {
      // The low word of lParam is the control's window handle. Any WM_COMMAND destroys its sender,
      // whatever the notification code.
      DestroyWindow(static_cast<HWND>(LOWORD(static_cast<DWORD>(lp))));
      return 0;
    }
    handled = false;
    return 0;
  });
  click(b, 5, 5);
  EXPECT_FALSE(IsWindow(b));
  SetFocus(e);  // EN_SETFOCUS: the edit goes while it takes the focus
  // Typing after the edit has gone checks that a keystroke without its target does no harm.
  type("x");
  EXPECT_FALSE(IsWindow(e));
}

}  // namespace
