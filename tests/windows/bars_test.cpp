// Frames with their form tool bar and status bar laid out around the inner
// window, the status bar's text and indicators, and the button bar.
#include <string>

#include "platform/kernel/bytes.h"
#include "platform/user/test_support.h"
#include "tests/windows/app_fixture.h"
#include "model/data_records.h"
#include "windows/accessory_frames.h"
#include "windows/button_bar.h"
#include "windows/form_bars.h"
#include "windows/status_bar.h"
#include "windows/window_identity.h"

namespace wintest {
namespace {

// Builds items from menus.apt, measures their bars against the frame's client area, and drives a
// button bar by mouse messages. SetUp registers both bar classes and installs host callback 38
// before it opens the application, and Inner then builds an item and returns its inner window.
// Where an item has bars, the parent of that window is the frame, and the tests find the tool bar
// and status bar there by their control ids. The button bar test needs no frame: it creates its
// own owner window, whose procedure writes the notifications it hears into the file-level heard,
// which the test resets before a new phase.
class Bars : public AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    WndRegisterStatusBarClass(kInstance, "Tarn:StatusBar");
    WndRegisterBarClass(kInstance, "Tarn:OutlToolBar");
    WndSetHostCallback(38, WndHostFormCreate);
    Open("tests/windows/apps/menus.apt");
  }
  // A null result is reported with EXPECT because gtest's ASSERT macros need a function that
  // returns void; callers still get the null handle back.
  HWND Inner(const char* name, const char* label = "Form Window:") {
    HWND inner = Build(Find(label, name), TRUE);
    EXPECT_TRUE(inner);
    return inner;
  }
  // The unit of the bar layout: a tool bar is three menu heights deep, a status bar one menu
  // height plus one pixel.
  static int Menu() { return GetSystemMetrics(SM_CYMENU); }
};

TEST_F(Bars, AFrameLaysOutItsToolBarStatusBarAndInnerWindow) {
  HWND inner = Inner("frmMain");
  HWND frame = GetParent(inner);
  ASSERT_EQ(WND_CLIENT_CHILD_ID, GetDlgCtrlID(inner));
  HWND tool = GetDlgItem(frame, WND_TOOLBAR_ID), status = GetDlgItem(frame, WND_STATUSBAR_ID);
  ASSERT_TRUE(tool && status);
  EXPECT_EQ("Tarn:FormToolBar", Class(tool));
  EXPECT_EQ(3, SendMessage(status, WND_SB_GETSTYLE, 0, 0));
  EXPECT_TRUE(IsWindowVisible(tool) && IsWindowVisible(status));
  EXPECT_EQ("Orders", Text(frame));
  RECT client;
  GetClientRect(frame, &client);
  int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  // With a client area of 400 by 300, a menu height of 20 and borders of 1, the status bar is {0,
  // 279, 400, 300}, the tool bar {-1, -1, 401, 60} and the inner window {-1, 59, 401, 280}. The
  // outer borders fall outside the client area, and neighbours overlap by one border so that no
  // double line shows.
  EXPECT_EQ((RECT{0, client.bottom - Menu() - 1, client.right, client.bottom}), ChildRect(status));
  EXPECT_EQ((RECT{-bx, -by, client.right + bx, 3 * Menu()}), ChildRect(tool));
  EXPECT_EQ((RECT{-bx, 3 * Menu() - by, client.right + bx, client.bottom - Menu() - 1 + by}), ChildRect(inner));
  // Hiding the status bar gives its room to the inner window.
  EXPECT_TRUE(FrmShowStatusBar(inner, FALSE));
  EXPECT_FALSE(IsWindowVisible(status));
  // In the same example the bottom edge moves from 280 to 301, again one border beyond the client
  // area.
  EXPECT_EQ(client.bottom + by, ChildRect(inner).bottom);
  // A control two levels below the frame reaches no bar.
  HWND field = GetDlgItem(inner, ItemGetDlgItem(Find("Data Field:", "dfName")));
  ASSERT_TRUE(field);
  EXPECT_FALSE(FrmShowToolBar(field, FALSE));
  // Setting the status text works from the same field from which the tool bar cannot be hidden.
  EXPECT_TRUE(FrmSetStatusText(field, "from a field"));
}

TEST_F(Bars, SettingsChooseTheSideAndVisibilityOfTheBars) {
  HWND side = Inner("frmSide");
  HWND frame = GetParent(side);
  HWND tool = GetDlgItem(frame, WND_TOOLBAR_ID), status = GetDlgItem(frame, WND_STATUSBAR_ID);
  EXPECT_EQ(16, WndGetToolBarSide(tool));
  EXPECT_FALSE(IsWindowVisible(status));  // Visible? No
  RECT client;
  GetClientRect(frame, &client);
  int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  // A tool bar on this side takes its three menu heights as width. Since the status bar is hidden,
  // both the tool bar and the inner window run the full client height.
  EXPECT_EQ((RECT{-bx, -by, 3 * Menu(), client.bottom + by}), ChildRect(tool));
  EXPECT_EQ((RECT{3 * Menu() - bx, -by, client.right + bx, client.bottom + by}), ChildRect(side));

  HWND dialog = Inner("dlgTools", "Dialog Box:");
  HWND dialogFrame = GetParent(dialog);
  EXPECT_EQ(2, SendMessage(GetDlgItem(dialogFrame, WND_STATUSBAR_ID), WND_SB_GETSTYLE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialogFrame, WND_TOOLBAR_ID)));
  // A form without accessories has no frame.
  HWND plain = Inner("frmPlain");
  // A window without a frame is top-level, so code that takes GetParent of an inner window as its
  // frame must expect 0.
  EXPECT_EQ(0, GetParent(plain));
  EXPECT_FALSE(FrmHasBarFrame(plain));
  EXPECT_FALSE(FrmSetStatusText(plain, "x"));
  // A minimised frame is not laid out.
  RECT before = ChildRect(side);
  ShowWindow(frame, SW_MINIMIZE);
  WndLayoutFormBars(frame);
  EXPECT_EQ(before, ChildRect(side));
}

TEST_F(Bars, TheStatusBarTextAndItsIndicators) {
  HWND inner = Inner("frmMain");
  HWND status = GetDlgItem(GetParent(inner), WND_STATUSBAR_ID);
  struct Case {
    const char* set;
    const char* shown;
  };
  // Control characters are turned into spaces when the text is set, so the text can grow: "end\r"
  // goes in as four characters and comes back as five. CR LF and a lone CR both give two spaces.
  for (const Case& c : {Case{"a\tb", "a        b"}, Case{"one\r\ntwo", "one  two"}, Case{"end\r", "end  "}, Case{"", ""}}) {
    ASSERT_TRUE(FrmSetStatusText(inner, c.set));
    char t[64] = {};
    EXPECT_EQ(static_cast<int>(std::strlen(c.shown)), GetWindowText(status, t, sizeof t));
    EXPECT_STREQ(c.shown, t);
  }
  char small[4] = {};
  SetWindowText(status, "abcdef");
  // A four-byte buffer holds three characters and the terminator, and the returned count leaves
  // the terminator out.
  EXPECT_EQ(3, GetWindowText(status, small, sizeof small));
  EXPECT_STREQ("abc", small);
  // Turning the indicators off stops their timer at once.
  SendMessage(status, WND_SB_SETSTYLE, 2, 0);
  EXPECT_EQ(2, SendMessage(status, WND_SB_GETSTYLE, 0, 0));
  // KillTimer fails when the timer does not exist, which makes it a probe for whether timer 1 is
  // running. The probe below also stops the timer it finds.
  EXPECT_FALSE(KillTimer(status, 1));
  SendMessage(status, WND_SB_SETSTYLE, 3, 0);
  EXPECT_TRUE(KillTimer(status, 1));
}

// A button description as the owner packs it.
std::vector<BYTE> Description(WORD id, RECT r) {
  // Bytes after the id and the rectangle stay zero.
  std::vector<BYTE> d(BB_DESCRIPTION_SIZE, 0);
  tarn::put16(d.data(), id);
  const int rect[] = {r.left, r.top, r.right, r.bottom};
  // The id sits at offset 0 and the edges follow as 16-bit values at 2, 4, 6 and 8. For {30, 2,
  // 50, 22} the right edge, 50, goes to offset 6.
  for (int i = 0; i < 4; ++i) tarn::put16(d.data() + 2 + 2 * i, static_cast<WORD>(rect[i]));
  return d;
}

// What the owner window has heard, kept at file level because OwnerProc has no other link to the
// test. Assigning Heard{} empties the notes and also clears disableNext.
struct Heard {
  std::vector<std::pair<WORD, WORD>> notes;  // (code, current id)
  bool disableNext = false;
} heard;

// The bar is created with control id 7, so its notifications arrive as WM_COMMAND with wp 7, the
// bar's handle in the low word of lp and the code in the high word.
LRESULT OwnerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND && wp == 7) {
    HWND bar = static_cast<HWND>(LOWORD(lp));
    WORD code = HIWORD(lp);
    // Disabling happens while the bar is still waiting for the answer to its query, so the press
    // under way already meets a disabled button.
    if (code == BBN_QUERYSTATE && heard.disableNext) SendMessage(bar, BBM_ENABLE, 0, 0);
    // Paint and query codes are left out, so the expected lists hold press results alone. The id
    // is asked for inside the notification and is the button current at that moment.
    if (code != BBN_BEFOREPAINT && code != BBN_QUERYSTATE) heard.notes.push_back({code, static_cast<WORD>(SendMessage(bar, BBM_GETCURRENTID, 0, 0))});
    return 0;
  }
  return DefWindowProc(w, m, wp, lp);
}

TEST_F(Bars, TheButtonBarKeepsButtonsInLeftEdgeOrderAndReportsPresses) {
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "BarOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindow("BarOwner", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 100, 0, 0, 0, nullptr);
  HWND bar = CreateWindow("Tarn:OutlToolBar", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 30, owner, static_cast<HMENU>(7), 0,
                          nullptr);
  made_.push_back(owner);
  ASSERT_TRUE(bar);
  EXPECT_EQ(1, SendMessage(bar, BBM_GETOWNERVALUE, 0, 0));
  // The buttons are added right, left, middle. They cover x from 60, 0 and 30, each 20 wide, which
  // leaves gaps between them.
  for (auto d : {Description(30, {60, 2, 80, 22}), Description(10, {0, 2, 20, 22}), Description(20, {30, 2, 50, 22})})
    EXPECT_TRUE(SendMessage(bar, BBM_ADDBUTTON, 0, reinterpret_cast<LPARAM>(d.data())));
  UpdateWindow(bar);
  // Cleared after the first painting, so that notes from creating and filling the bar do not
  // count.
  heard = Heard{};
  auto press = [&](int x, int upX) {
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
    SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(upX, 10));
    SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(upX, 10));
  };
  press(35, 40);  // pressed and released on the middle button
  press(65, 200); // released elsewhere: cancelled
  using N = std::vector<std::pair<WORD, WORD>>;
  // The release at 40 is still inside 30 to 50 and gives a command; the one at 200 is outside 60
  // to 80 and cancels, yet still names button 30.
  EXPECT_EQ((N{{BBN_PRESSED, 20}, {BBN_COMMAND, 20}, {BBN_PRESSED, 30}, {BBN_CANCELLED, 30}}), heard.notes);
  // A press on a button that its owner disables.
  heard = Heard{};
  heard.disableNext = true;
  SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 10));
  EXPECT_EQ((N{{BBN_DISABLEDPRESS, 10}}), heard.notes);
  // Hit tests follow the rectangles; a double click outside every button.
  heard = Heard{};
  SendMessage(bar, WM_MOUSEMOVE, 0, MAKELPARAM(70, 10));
  EXPECT_EQ(30, SendMessage(bar, BBM_GETCURRENTID, 0, 0));
  SendMessage(bar, WM_MOUSEMOVE, 0, MAKELPARAM(250, 10));
  SendMessage(bar, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(250, 10));
  // 0xFFFF is -1 as a WORD: the move to x = 250 left no button current.
  EXPECT_EQ((N{{BBN_DBLCLKOUTSIDE, 0xFFFF}}), heard.notes);
  SendMessage(bar, BBM_SETFLAGS, TRUE, 4);
  EXPECT_TRUE(SendMessage(bar, BBM_TESTFLAGS, 0, 4));
  SendMessage(bar, BBM_SETFLAGS, FALSE, 4);
  EXPECT_FALSE(SendMessage(bar, BBM_TESTFLAGS, 0, 4));
  EXPECT_TRUE(SendMessage(bar, BBM_RESET, 0, 0));
  SendMessage(bar, WM_MOUSEMOVE, 0, MAKELPARAM(70, 10));
  // The point that hit button 30 before the reset now hits nothing.
  EXPECT_EQ(-1, static_cast<short>(SendMessage(bar, BBM_GETCURRENTID, 0, 0)));
}

}  // namespace
}  // namespace wintest
