// The tab-order tool on a design form: numbers shown for the focusable
// objects, clicks that exchange them, the next-number edit and its arrows,
// and the outline order written back when the tool closes.
#include <string>

#include "designer/hit_test.h"
#include "designer/tab_order.h"
#include "designer/tool_box.h"
#include "model/data_records.h"
#include "model/files/subtree_ops.h"
#include "model/outline_header.h"
#include "model/value_text.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/test_support.h"
#include "shell/app/outline_frame.h"
#include "shell/app/tool_windows.h"
#include "tests/designer/design_fixture.h"

namespace {

using designtest::DesignTest;

// Drives the tab-order tool with the commands, clicks and notifications a person would cause, and
// reads the outcome from the tool's numbers, its edit and the outline. A test places objects with
// Buttons or Click, opens the tool with Open, clicks objects to exchange numbers, then sends
// WM_CLOSE. Until that close the exchanges live in the tool alone; closing moves the outline
// items, and the windows follow. The outline's modified flag tells whether the close wrote
// anything, so tests clear it just before closing.
class TabOrderTest : public DesignTest {
 protected:
  // The command is sent, not posted, so the global is read after the frame has handled it.
  HWND Open() {
    SendMessage(hwndOutlineFrame, WM_COMMAND, 918, 0);
    return hwndTabOrderBox;
  }
  // A press and release on the object, as a person clicks it.
  static void ClickObject(HWND object) {
    SendMessage(object, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
    SendMessage(object, WM_LBUTTONUP, 0, At(3, 3));
  }
  static std::string EditText(HWND box) {
    // Starts empty, so a failed read compares as an empty string instead of stray bytes.
    char text[16] = "";
    GetDlgItemText(box, FED_TAB_NEXT_EDIT, text, sizeof text);
    return text;
  }
  static void Type(HWND box, const char* text) { SetDlgItemText(box, FED_TAB_NEXT_EDIT, text); }
  // Presses and releases an arrow control in its middle.
  static void PressArrow(HWND box, int id) {
    HWND arrow = GetDlgItem(box, id);
    RECT r;
    GetClientRect(arrow, &r);
    SendMessage(arrow, WM_LBUTTONDOWN, MK_LBUTTON, At(r.right / 2, r.bottom / 2));
    // The press may hand the mouse capture to another window than the arrow, so the release goes
    // to whichever window holds it. Without a capture there is nothing to release.
    HWND bar = GetCapture();
    if (bar) SendMessage(bar, WM_LBUTTONUP, 0, 0);
  }
  // The objects' windows in their items' outline order.
  std::vector<HWND> OutlineOrder() const {
    // Walks the items, not the windows, because the tool reorders items first; Objects() gives the
    // order of the windows.
    std::vector<HWND> out;
    for (HITEM c = ItemFirstRealChild(contents); c; c = ItemNextRealSibling(c)) out.push_back(ItemWindow(c));
    return out;
  }
  std::vector<HWND> Buttons(int n) {
    // Global flag 1 is held only while the objects are placed. They stand 50 apart in one column:
    // for n = 3 at y = 10, 60 and 110. The grabber is made current last, so a test's own clicks
    // start from that tool.
    WndSetGlobalFlags(1, TRUE);
    std::vector<HWND> made;
    for (int i = 0; i < n; ++i) made.push_back(Click(6, POINT{10, 10 + 50 * i}));
    WndSetGlobalFlags(1, FALSE);
    FedSetCurrentTool(FED_TOOL_GRABBER, 0, FALSE);
    return made;
  }
  static void SetText(HWND object, const char* text) {
    ItemSetDataFromText(ItemOfWindow(object), kOwnTypeProperty, text, 0, TRUE);
  }
  static bool Modified() {
    BYTE* hdr = OutlCurrentHeader();
    return hdr && (hdr[ohdr::Flags] & ohdr::fModified);
  }
  static void ClearModified() {
    BYTE* hdr = OutlCurrentHeader();
    // Clears the one bit and keeps the header's other flags.
    if (hdr) hdr[ohdr::Flags] = static_cast<BYTE>(hdr[ohdr::Flags] & ~ohdr::fModified);
  }
};

TEST_F(TabOrderTest, ClicksExchangeNumbersAndClosingMovesTheItems) {
  std::vector<HWND> b = Buttons(3);
  HWND box = Open();
  ASSERT_TRUE(box);
  // The form itself records which tool window is numbering it; closing sets this back to 0.
  EXPECT_EQ(box, static_cast<HWND>(WndGetTabOrderState(form)));
  EXPECT_TRUE(WndTestGlobalFlags(2));
  // Numbers count from 1 and start out in outline order, here the order of creation.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(i + 1, FedTabOrderPosition(box, b[static_cast<size_t>(i)]));
  EXPECT_EQ("1", EditText(box));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, FED_TAB_RESET)));
  EXPECT_EQ(FED_CUR_NO_ACTION, FedHitTest(b[0], 0, POINT{3, 3}));
  const RECT before = RectOf(b[2]);

  ClickObject(b[2]);  // takes 1; the first button gets its 3
  EXPECT_EQ(1, FedTabOrderPosition(box, b[2]));
  EXPECT_EQ(3, FedTabOrderPosition(box, b[0]));
  EXPECT_EQ("2", EditText(box));
  ClickObject(b[1]);  // already 2: nothing changes, the edit goes on
  EXPECT_EQ(2, FedTabOrderPosition(box, b[1]));
  EXPECT_EQ("3", EditText(box));
  ClickObject(b[0]);  // already 3; the edit wraps
  EXPECT_EQ("1", EditText(box));
  const RECT after = RectOf(b[2]);
  EXPECT_TRUE(EqualRect(&before, &after)) << "clicks in tab-order mode do not move objects";
  EXPECT_EQ((std::vector<HWND>{b[0], b[1], b[2]}), OutlineOrder()) << "nothing moves before the tool closes";

  // Placing the buttons may already have modified the outline; after this, Modified() speaks for
  // the close alone.
  ClearModified();
  SendMessage(box, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(0, hwndTabOrderBox);
  EXPECT_FALSE(WndTestGlobalFlags(2));
  EXPECT_EQ(0, WndGetTabOrderState(form));
  // The numbers were b[2] = 1, b[1] = 2, b[0] = 3, so the outline now runs in reverse.
  EXPECT_EQ((std::vector<HWND>{b[2], b[1], b[0]}), OutlineOrder());
  EXPECT_TRUE(Modified());
  EXPECT_EQ((std::vector<HWND>{b[2], b[1], b[0]}), Objects()) << "the windows follow the outline's order";
}

TEST_F(TabOrderTest, ClosingWithoutChangesMovesNothing) {
  std::vector<HWND> b = Buttons(3);
  HWND box = Open();
  ClickObject(b[0]);  // 1 is already its number
  ClearModified();
  SendMessage(box, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_FALSE(Modified());
  EXPECT_EQ((std::vector<HWND>{b[0], b[1], b[2]}), OutlineOrder());
}

TEST_F(TabOrderTest, ResetDiscardsWhatWasNotApplied) {
  std::vector<HWND> b = Buttons(2);
  HWND box = Open();
  // The edit starts at 1, so b[1] takes 1 and b[0] gets its old number 2.
  ClickObject(b[1]);
  EXPECT_EQ(1, FedTabOrderPosition(box, b[1]));
  SendMessage(box, WM_COMMAND, FED_TAB_RESET, MAKELPARAM(GetDlgItem(box, FED_TAB_RESET), BN_CLICKED));
  EXPECT_EQ(1, FedTabOrderPosition(box, b[0]));
  EXPECT_EQ(2, FedTabOrderPosition(box, b[1]));
  // Reset went back to the outline's order, so this close has no exchange left to write.
  SendMessage(box, WM_CLOSE, 0, 0);
  EXPECT_EQ((std::vector<HWND>{b[0], b[1]}), OutlineOrder());
}

TEST_F(TabOrderTest, TheEditKeepsANumberOfAnObjectAndTheArrowsStayInRange) {
  Buttons(3);
  HWND box = Open();
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The rows build on each other: a refused entry falls back to the last accepted one. With three
  // objects 0 and 4 are out of range and show 2 again, while "x" comes after 3 was accepted and
  // shows 3.
  const Case cases[] = {{"2", "2"}, {"0", "2"}, {"4", "2"}, {"3", "3"}, {"x", "3"}};
  for (const Case& c : cases) {
    Type(box, c.typed);
    EXPECT_EQ(c.shown, EditText(box)) << "typed " << c.typed;
  }
  PressArrow(box, FED_TAB_UP);
  EXPECT_EQ("3", EditText(box)) << "3 is the highest number";
  PressArrow(box, FED_TAB_DOWN);
  EXPECT_EQ("2", EditText(box));
  // The first press goes from 2 to 1; the second has no lower number to go to.
  PressArrow(box, FED_TAB_DOWN);
  PressArrow(box, FED_TAB_DOWN);
  EXPECT_EQ("1", EditText(box)) << "1 is the lowest";
  PressArrow(box, FED_TAB_UP);
  EXPECT_EQ("2", EditText(box));
  SendMessage(box, WM_CLOSE, 0, 0);
}

TEST_F(TabOrderTest, OneObjectTakesNoNumberAndNoneShowsZero) {
  std::vector<HWND> b = Buttons(1);
  HWND box = Open();
  ASSERT_TRUE(box);
  Type(box, "1");
  ClickObject(b[0]);
  EXPECT_EQ("1", EditText(box)) << "with one object a click assigns nothing";
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, FED_TAB_RESET)));
  SendMessage(box, WM_CLOSE, 0, 0);

  // The window and its outline item are removed one after the other, so the form has no object
  // left to number.
  DestroyWindow(b[0]);
  ItemDelete(ItemFirstRealChild(contents));
  SendMessage(form, WM_LBUTTONDOWN, MK_LBUTTON, At(300, 300));
  SendMessage(form, WM_LBUTTONUP, 0, At(300, 300));
  // Opened directly for the form, without the frame's command.
  box = FedShowTabOrderDialog(form, form, nullptr);
  ASSERT_TRUE(box);
  EXPECT_EQ("0", EditText(box));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, FED_TAB_RESET)));
  DestroyWindow(box);
}

TEST_F(TabOrderTest, AMnemonicLabelStaysBeforeItsField) {
  WndSetGlobalFlags(1, TRUE);
  // Created as label, field, label, field, which is also the outline order the tool starts from.
  HWND named = Click(12, POINT{10, 10});
  HWND first = Click(4, POINT{100, 10});
  HWND doubled = Click(12, POINT{10, 60});
  HWND second = Click(4, POINT{100, 60});
  WndSetGlobalFlags(1, FALSE);
  ASSERT_TRUE(named && first && doubled && second);
  SetText(named, "&Name");
  // A doubled ampersand stands for a literal one in a label, so this text has no mnemonic.
  SetText(doubled, "A&&B");
  HWND box = Open();
  ASSERT_TRUE(box);
  EXPECT_EQ(0, FedTabOrderPosition(box, named)) << "background text takes no number";
  // The fields start as first = 1 and second = 2; the click swaps them. On closing, "&Name" moves
  // along in front of first, while the other label does not follow second.
  ClickObject(second);
  SendMessage(box, WM_CLOSE, 0, 0);
  EXPECT_EQ((std::vector<HWND>{second, named, first, doubled}), OutlineOrder())
      << "the label with a mnemonic goes along; the one with only '&&' stays behind";
}

TEST_F(TabOrderTest, BadgesShowEachObjectsNumber) {
  std::vector<HWND> b = Buttons(2);
  Open();
  HWND box = hwndTabOrderBox;
  // Badges are drawn when the objects paint, so the queue must run dry before pixels are read.
  tarn::user::pump_until_idle();
  // The badge lies at the (unselected) object's top-left corner: a black border, then
  // the light edge of its bevel.
  HDC dc = GetDC(b[0]);
  EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), GetPixel(dc, 1, 1));
  ReleaseDC(b[0], dc);
  SendMessage(box, WM_CLOSE, 0, 0);
  tarn::user::pump_until_idle();
  dc = GetDC(b[0]);
  EXPECT_NE(RGB(0, 0, 0), GetPixel(dc, 0, 0) & 0xFFFFFF) << "closing the tool takes the badges away";
  ReleaseDC(b[0], dc);
}

}  // namespace

namespace {

TEST_F(TabOrderTest, TheToolBoxMakesWayAndComesBack) {
  Buttons(2);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 804, 0);
  ASSERT_TRUE(hwndToolBox && IsWindow(hwndToolBox));
  HWND box = Open();
  ASSERT_TRUE(box);
  // Holds for a cleared global as well as for a handle whose window is gone.
  EXPECT_FALSE(hwndToolBox && IsWindow(hwndToolBox)) << "the tool box closes for the tab order";
  SendMessage(box, WM_CLOSE, 0, 0);
  EXPECT_TRUE(hwndToolBox && IsWindow(hwndToolBox)) << "and comes back when it closes";
}

TEST_F(TabOrderTest, TheToolBoxsTabOrderCellOpensTheToolForTheMarkedObjectsForm) {
  std::vector<HWND> b = Buttons(2);
  // The object placed last is left marked; the tool finds the form through it.
  ASSERT_TRUE(Marked(b[1]));
  SendMessage(hwndOutlineFrame, WM_COMMAND, 804, 0);
  HWND grid = GetDlgItem(hwndToolBox, FED_TOOLS_POINTERS);
  ASSERT_TRUE(grid);
  RECT r;
  GetClientRect(grid, &r);
  // Four equal cells share the width, so the fourth runs from 6/8 to 8/8 and its middle is at 7/8.
  // The press alone opens the tool.
  SendMessage(grid, WM_LBUTTONDOWN, MK_LBUTTON, At(r.right * 7 / 8, r.bottom / 2));  // the fourth cell
  HWND box = hwndTabOrderBox;
  ASSERT_TRUE(box && IsWindow(box));
  EXPECT_EQ(box, static_cast<HWND>(WndGetTabOrderState(form)));
  EXPECT_EQ(2, FedTabOrderPosition(box, b[1]));
  SendMessage(box, WM_CLOSE, 0, 0);
}

TEST_F(TabOrderTest, AClosedFormLeavesTheToolWithNoObjects) {
  Buttons(2);
  HWND box = Open();
  ASSERT_TRUE(box);
  SendMessage(form, WM_SYSCOMMAND, SC_CLOSE, 0);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(IsWindow(form));
  ASSERT_TRUE(IsWindow(box)) << "the tool outlives the form it showed";
  // The same state as when the tool opens on a form without objects.
  EXPECT_EQ("0", EditText(box));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, FED_TAB_RESET)));
  SendMessage(box, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(box));
}

}  // namespace
