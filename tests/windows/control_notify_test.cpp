// What a form makes of its controls' notifications: the item events the
// host hears and the edited and needs-validation marks left on the control.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/user/controls.h"
#include "tests/windows/library_fixture.h"
#include "windows/colours.h"
#include "windows/containers.h"
#include "windows/frame_windows.h"
#include "windows/host_callbacks.h"
#include "windows/mnemonics.h"
#include "windows/pic_button_procs.h"
#include "windows/prop_block.h"
#include "windows/user_mode_services.h"
#include "windows/window_identity.h"

namespace {

std::vector<std::pair<HWND, WORD>> events;
std::vector<WORD> words;
LONG RecordEvent(HWND window, WORD code, WORD word, LONG) {
  events.push_back({window, code});
  words.push_back(word);
  return 0;
}

std::vector<WORD> EventsOf(HWND control) {
  std::vector<WORD> codes;
  for (auto& e : events)
    if (e.first == control) codes.push_back(e.second);
  return codes;
}

class ControlNotify : public WindowLibraryTest {
 protected:
  void SetUp() override {
    WindowLibraryTest::SetUp();
    events.clear();
    WndSetHostCallback(32, RecordEvent);
  }
  void Notify(HWND form, HWND control, WORD code) {
    SendMessage(form, WM_COMMAND, GetDlgCtrlID(control), MAKELPARAM(control, code));
  }
};

// A list reporting the same selection again within the double-click time
// is one click; another entry is a click at once, and so is going back.
TEST_F(ControlNotify, ASelectionReportedTwiceIsOneClick) {
  HWND form = Form();
  HWND list = Make("Tarn:ListBox", 14, WS_CHILD | WS_VISIBLE | LBS_NOTIFY, form, 100, WND_CREATE_USER, 10, 10, 80, 60);
  ASSERT_TRUE(list);
  for (LPCSTR s : {"one", "two"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  for (int index : {0, 0, 1, 0}) {
    SendMessage(list, LB_SETCURSEL, index, 0);
    Notify(form, list, LBN_SELCHANGE);
  }
  EXPECT_EQ((std::vector<WORD>{1, 1, 1}), EventsOf(list));
  EXPECT_TRUE(WndGetPropWord(list, WND_FIX_OBJECT_FLAGS) & WND_OF_EDITED);
  DestroyWindow(form);
}

// Combo box focus changes reach the host as set-focus and kill-focus
// events, once each, naming the other window of the change.
TEST_F(ControlNotify, AComboBoxTellsItsFocusChanges) {
  HWND form = Form();
  HWND combo = Make("Tarn:ComboBox", 15, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, form, 100, WND_CREATE_USER, 10, 10,
                    80, 80);
  HWND field = Make("Tarn:Text", 4, WS_CHILD | WS_VISIBLE | WS_BORDER, form, 101, WND_CREATE_USER, 10, 100, 80, 20);
  ASSERT_TRUE(combo && field);
  SetFocus(field);
  events.clear();
  words.clear();
  SetFocus(combo);
  SetFocus(field);
  EXPECT_EQ((std::vector<WORD>{6, 5}), EventsOf(combo));
  std::vector<WORD> partners;
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i].first == combo) partners.push_back(words[i]);
  EXPECT_EQ((std::vector<WORD>{field, field}), partners);
  DestroyWindow(form);
}

// A picture's click, double click and change notices are its click,
// double-click and any-edit events; a change marks it edited and to be
// validated again.
TEST_F(ControlNotify, PictureNoticesAreItsEvents) {
  HWND form = Form();
  HWND picture = Make("Tarn:Pict", 18, WS_CHILD | WS_VISIBLE, form, 100, WND_CREATE_USER, 10, 10, 80, 60);
  ASSERT_TRUE(picture);
  WndSetPropWord(picture, WND_FIX_OBJECT_FLAGS, WndGetPropWord(picture, WND_FIX_OBJECT_FLAGS) | WND_OF_VALIDATED);
  struct Case {
    WORD notice;
    WORD event;
  };
  for (Case c : {Case{1025, 1}, Case{1026, 2}, Case{1027, 3}}) {
    events.clear();
    Notify(form, picture, c.notice);
    EXPECT_EQ(std::vector<WORD>{c.event}, EventsOf(picture)) << c.notice;
  }
  WORD flags = WndGetPropWord(picture, WND_FIX_OBJECT_FLAGS);
  EXPECT_TRUE(flags & WND_OF_EDITED);
  EXPECT_FALSE(flags & WND_OF_VALIDATED);
  DestroyWindow(form);
}

int endings = 0;
BOOL CountEnding() { return ++endings, TRUE; }

// When Windows ends, a form lets the host stop the application and does
// not hold the session up.
TEST_F(ControlNotify, EndingTheSessionReachesTheHost) {
  HWND form = Form();
  endings = 0;
  WndSetHostCallback(47, CountEnding);
  EXPECT_EQ(1, SendMessage(form, WM_QUERYENDSESSION, 0, 0));
  EXPECT_EQ(1, endings);
  DestroyWindow(form);
}

// Moving or pressing a user-mode form closes the list a combo box dropped.
TEST_F(ControlNotify, AFormThatMovesClosesDroppedLists) {
  for (UINT message : {WM_MOVE, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, WM_MENUSELECT}) {
    HWND form = Form();
    HWND combo = Make("Tarn:ComboBox", 15, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, form, 100, WND_CREATE_USER, 10,
                      10, 80, 80);
    ASSERT_TRUE(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    SendMessage(form, message, 0, MAKELPARAM(200, 200));
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << message;
    DestroyWindow(form);
  }
}

// A disabled single-line field shows its text in its own colours, not
// greyed, and is left without anything more to paint.
TEST_F(ControlNotify, ADisabledFieldKeepsItsColours) {
  HWND form = Form();
  HWND field = Make("Tarn:Text", 4, WS_CHILD | WS_VISIBLE | WS_DISABLED, form, 100, WND_CREATE_USER, 10, 10, 120, 24);
  ASSERT_TRUE(field);
  SetWindowText(field, "WWWWWWWW");
  InvalidateRect(field, nullptr, TRUE);
  UpdateWindow(field);
  RECT pending;
  EXPECT_FALSE(GetUpdateRect(field, &pending, FALSE));
  HDC dc = GetDC(field);
  int ink = 0, grey = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 120; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      ink += c == GetSysColor(COLOR_WINDOWTEXT);
      grey += c == GetSysColor(COLOR_GRAYTEXT);
    }
  ReleaseDC(field, dc);
  EXPECT_GT(ink, 0);
  EXPECT_EQ(0, grey);
  EXPECT_FALSE(IsWindowEnabled(field));
  DestroyWindow(form);
}

// Children tiled to a form follow it when it is resized: a tiled picture
// and a tiled custom control cover the new client area; others stay.
TEST_F(ControlNotify, TiledChildrenFollowTheFormsSize) {
  HWND form = Form();
  HWND picture = Make("Tarn:Pict", 18, WS_CHILD | WS_VISIBLE, form, 100, WND_CREATE_USER, 10, 10, 50, 40);
  HWND custom = Make("Tarn:DefaultCustControl", 22, WS_CHILD | WS_VISIBLE, form, 101, WND_CREATE_USER, 20, 20, 30, 30);
  HWND plain = Make("Tarn:DefaultCustControl", 22, WS_CHILD | WS_VISIBLE, form, 102, WND_CREATE_USER, 30, 30, 30, 30);
  ASSERT_TRUE(picture && custom && plain);
  SendMessage(picture, FRM_SETSTYLE, FALSE, SendMessage(picture, FRM_GETSTYLE, 0, 0) | 0x40);
  WndSetCustomFlags(custom, 4, TRUE);
  MoveWindow(form, 10, 10, 500, 350, TRUE);
  RECT client;
  GetClientRect(form, &client);
  for (HWND w : {picture, custom}) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(0, form, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(client.right, r.right);
    EXPECT_EQ(client.bottom, r.bottom);
  }
  RECT r;
  GetClientRect(plain, &r);
  EXPECT_EQ(30, r.right);
  DestroyWindow(form);
}

int cursorsSet = 0;
BOOL CountCursor(HWND) { return ++cursorsSet, TRUE; }

// A user-mode form with a cursor of its own sets it over its client area
// only; a form without one leaves the cursor to the system.
TEST_F(ControlNotify, AFormShowsItsOwnCursorOverItsClientArea) {
  WndUserModeRoutines routines{};
  routines.setItemCursor = CountCursor;
  WndInstallUserModeServices(&routines);
  HWND form = Form();
  HWND other = Form();
  SetProp(form, "FedWindowCursor", static_cast<HANDLE>(1));
  struct Case {
    HWND window;
    WORD hit;
    int sets;
  };
  for (Case c : {Case{form, HTCLIENT, 1}, Case{form, HTCAPTION, 0}, Case{other, HTCLIENT, 0}}) {
    cursorsSet = 0;
    LRESULT answer =
        SendMessage(c.window, WM_SETCURSOR, static_cast<WPARAM>(c.window), MAKELPARAM(c.hit, WM_MOUSEMOVE));
    EXPECT_EQ(c.sets, cursorsSet) << c.hit;
    if (c.sets) {
      EXPECT_EQ(1, answer);
    }
  }
  RemoveProp(form, "FedWindowCursor");
  WndInstallUserModeServices(nullptr);
  DestroyWindow(other);
  DestroyWindow(form);
}

// A running control shows its item cursor over its client area and the
// arrow over its frame; a custom control leaves the cursor to what lies
// under the mouse, and so does the form over its controls.
TEST_F(ControlNotify, ControlsShowTheirItemCursorOverTheirClientArea) {
  WndUserModeRoutines routines{};
  routines.setItemCursor = CountCursor;
  WndInstallUserModeServices(&routines);
  HWND form = Form();
  HWND field = Control(form, "Tarn:Text", 4);
  HWND custom = Control(form, "Tarn:DefaultCustControl", 22, WS_CHILD | WS_VISIBLE, 101);
  struct Case {
    HWND window;
    HWND over;
    WORD hit;
    int sets;
    LRESULT answer;
  };
  const Case cases[] = {
      {field, field, HTCLIENT, 1, 1},
      {field, field, HTBORDER, 0, 1},
      {custom, custom, HTCLIENT, 0, 0},
      {form, field, HTCLIENT, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WndGetItemType(c.window));
    cursorsSet = 0;
    LRESULT answer = SendMessage(c.window, WM_SETCURSOR, static_cast<WPARAM>(c.over), MAKELPARAM(c.hit, WM_MOUSEMOVE));
    EXPECT_EQ(c.sets, cursorsSet) << c.hit;
    EXPECT_EQ(c.answer, answer) << c.hit;
  }
  WndInstallUserModeServices(nullptr);
  DestroyWindow(form);
}

std::vector<std::pair<HWND, UINT>> posted;
BOOL RecordPostFilter(LRESULT*, HWND window, UINT message, WPARAM, LPARAM) {
  posted.push_back({window, message});
  return FALSE;
}

// A field that takes the focus still tells the host's post-filter, once,
// for single-line and multiline fields alike.
TEST_F(ControlNotify, AFieldTakingTheFocusTellsThePostFilter) {
  WndSetHostCallback(1, RecordPostFilter);
  HWND form = Form();
  HWND field = Make("Tarn:Text", 4, WS_CHILD | WS_VISIBLE | WS_BORDER, form, 100, WND_CREATE_USER, 10, 10, 80, 20);
  HWND multi = Make("Tarn:Multi", 5, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, form, 101, WND_CREATE_USER,
                    10, 40, 80, 40);
  ASSERT_TRUE(field && multi);
  for (HWND w : {field, multi}) {
    SetFocus(form);
    posted.clear();
    SetFocus(w);
    int seen = 0;
    for (auto& p : posted) seen += p.first == w && p.second == WM_SETFOCUS;
    EXPECT_EQ(1, seen);
  }
  DestroyWindow(form);
}

// While a drawn label's mnemonic moves the focus on its way to checking a
// check box, a click that box reports is not the user's.
TEST_F(ControlNotify, AButtonBeingCheckedByAMnemonicSendsNoClick) {
  HWND form = Form();
  HWND check = Make("Tarn:Check", 8, WS_CHILD | WS_VISIBLE | BS_CHECKBOX, form, 100, WND_CREATE_USER, 10, 10);
  ASSERT_TRUE(check);
  wndMnemonicButton = check;
  Notify(form, check, BN_CLICKED);
  wndMnemonicButton = 0;
  EXPECT_TRUE(EventsOf(check).empty());
  Notify(form, check, BN_CLICKED);
  EXPECT_EQ(std::vector<WORD>{1}, EventsOf(check));
  DestroyWindow(form);
}

// The designer's in-place caption edit is coloured like the object whose
// text it edits, a background text keeping its background under it.
TEST_F(ControlNotify, TheInPlaceEditTakesTheColoursOfItsObject) {
  HWND form = Form(0);
  HWND text = Make("Tarn:BkText", 12, WS_CHILD | WS_VISIBLE, form, 100, 0, 10, 10, 80, 20);
  HWND edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, form, 0, 0, nullptr);
  ASSERT_TRUE(text && edit);
  ASSERT_TRUE(FrmSetObjectColors(text, RGB(1, 2, 3), RGB(200, 10, 10), FALSE));
  WndSetInPlaceEdit(edit, text);
  HDC dc = GetDC(edit);
  SetBkMode(dc, OPAQUE);
  EXPECT_TRUE(SendMessage(form, WM_CTLCOLOR, static_cast<WPARAM>(dc), MAKELPARAM(edit, CTLCOLOR_EDIT)));
  EXPECT_EQ(RGB(200, 10, 10), GetBkColor(dc));
  EXPECT_EQ(RGB(1, 2, 3), GetTextColor(dc));
  EXPECT_EQ(OPAQUE, GetBkMode(dc));
  ReleaseDC(edit, dc);
  WndSetInPlaceEdit(0, 0);
  DestroyWindow(form);
}

std::vector<COLORREF> Pixels(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  HDC dc = GetDC(w);
  std::vector<COLORREF> out;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) out.push_back(GetPixel(dc, x, y));
  ReleaseDC(w, dc);
  return out;
}

HWND clickedButton = 0;
bool clickTurnsOn = false;
std::vector<COLORREF> seenInClick;
LONG ClickAction(HWND window, WORD code, WORD, LONG) {
  if (code != 1 || window != clickedButton || !clickTurnsOn) return 0;
  SendMessage(window, BM_SETCHECK, 1, 0);
  seenInClick = Pixels(window);
  return 0;
}

// A clicked option button is not shown released until its form has the
// click: an action that turns it on shows it on at once, and one that
// leaves it off shows it back up, not pressed.
TEST_F(ControlNotify, AClickedOptionButtonShowsWhatItsClickLeft) {
  WndSetHostCallback(32, ClickAction);
  for (bool turnsOn : {true, false}) {
    SCOPED_TRACE(turnsOn ? "the action turns it on" : "the action leaves it off");
    HWND form = Form();
    HWND button = Make("Tarn:OptButton", 20, WS_CHILD | WS_VISIBLE | 4, form, 100, WND_CREATE_USER, 20, 20, 80, 40);
    ASSERT_TRUE(button);
    SendMessage(button, PIC_BTN_SETSTYLE, TRUE, PIC_BTN_NO_FOCUS);
    tarn::user::pump_until_idle();
    std::vector<COLORREF> off = Pixels(button);
    SendMessage(button, BM_SETCHECK, 1, 0);
    std::vector<COLORREF> on = Pixels(button);
    SendMessage(button, BM_SETCHECK, 0, 0);
    ASSERT_NE(on, off);
    ASSERT_EQ(off, Pixels(button));

    clickedButton = button;
    clickTurnsOn = turnsOn;
    seenInClick.clear();
    POINT p{40, 20};
    ClientToScreen(button, &p);
    tarn::user::inject_click(p.x, p.y);
    tarn::user::pump_until_idle();
    if (turnsOn) {
      EXPECT_EQ(on, seenInClick);
    }
    EXPECT_EQ(turnsOn ? on : off, Pixels(button));
    DestroyWindow(form);
  }
  clickedButton = 0;
}

}  // namespace
