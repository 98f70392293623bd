/*
 * Sends mouse messages to the client of a design-mode MDI frame, and design notifications for a
 * table, then checks what reaches the designer and what reaches the host. Stub designer routines
 * and one host callback take the place of both, reading their answers from and writing their
 * records to a single file-wide object. SetUp resets that object and makes the frame; a test
 * installs the stubs when it needs a designer, sends its messages and compares the records.
 * TearDown takes the designer routines out again.
 */
#include <vector>

#include "tests/windows/library_fixture.h"
#include "windows/design_hooks.h"

namespace {

// The stubs are installed as plain function pointers, which cannot carry a fixture with them, so
// their answers and records live here.
struct Seen {
  std::vector<std::pair<HWND, BOOL>> selects;  // window, added
  std::vector<std::pair<WORD, WORD>> events;   // code, message word
  BOOL tabOrder = FALSE;
  BOOL canAct = TRUE;
  HWND selected = 0;
} seen;

BOOL TabOrder() { return seen.tabOrder; }
BOOL CanAct(HWND) { return seen.canAct; }
BOOL IsSelected(HWND w) { return w == seen.selected; }
void Select(HWND w, BOOL add) { seen.selects.emplace_back(w, add); }
// Only the third-from-front word and the one before the last are of interest here: the first is
// kept as the event code, the second as the message word.
LONG Event(HWND, WORD code, WORD, WORD, WORD c, WORD) {
  seen.events.emplace_back(code, c);
  return 0;
}

class DesignHooksTest : public WindowLibraryTest {
 protected:
  void SetUp() override {
    WindowLibraryTest::SetUp();
    // File-wide state outlives a fixture. The defaults describe a designer that can act, with tab
    // order mode off and nothing selected.
    seen = Seen{};
    WndSetHostCallback(14, &Event);
    mdi = Make("Tarn:MDIFrame", 19, WS_OVERLAPPED | WS_VISIBLE, 0, 0, 0, 0, 0, 300, 200);
    ASSERT_NE(0, mdi);
    client = GetDlgItem(mdi, 0x7FF0);
    ASSERT_NE(0, client);
  }
  void TearDown() override {
    WndInstallDesignerRoutines(nullptr);
    WindowLibraryTest::TearDown();
  }
  void InstallDesigner() {
    WndDesignerRoutines r{};
    r.tabOrderMode = TabOrder;
    r.endEditing = CanAct;
    r.isSelected = IsSelected;
    r.selectObject = Select;
    WndInstallDesignerRoutines(&r);
  }
  HWND mdi = 0, client = 0;
};

// Until a designer is installed a click on a design MDI client is taken and
// does nothing.
TEST_F(DesignHooksTest, WithoutADesignerClicksAreSwallowed) {
  EXPECT_EQ(0, SendMessage(client, WM_LBUTTONDOWN, 0, 0));
  EXPECT_EQ(0, SendMessage(client, WM_RBUTTONDOWN, 0, 0));
  EXPECT_TRUE(seen.selects.empty());
  EXPECT_TRUE(seen.events.empty());
}

TEST_F(DesignHooksTest, ClicksOnTheClientSelectTheMdiWindow) {
  InstallDesigner();
  SendMessage(client, WM_LBUTTONDOWN, 0, 0);
  // The shift key in the key state makes this an adding click, so the stub records TRUE where the
  // plain click recorded FALSE.
  SendMessage(client, WM_LBUTTONDOWN, MK_SHIFT, 0);
  ASSERT_EQ(2u, seen.selects.size());
  EXPECT_EQ(std::make_pair(mdi, FALSE), seen.selects[0]);
  EXPECT_EQ(std::make_pair(mdi, TRUE), seen.selects[1]);
  // Already selected: the host hears of it instead.
  seen.selected = mdi;
  SendMessage(client, WM_LBUTTONDOWN, 0, 0);
  SendMessage(client, WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(2u, seen.selects.size());
  ASSERT_EQ(2u, seen.events.size());
  EXPECT_EQ(4, seen.events[0].first);
  EXPECT_EQ(std::make_pair(WORD{8}, WORD{WM_LBUTTONDBLCLK}), seen.events[1]);
}

TEST_F(DesignHooksTest, TabOrderModeOrABusyDesignerIgnoresClicks) {
  InstallDesigner();
  for (BOOL tabOrder : {TRUE, FALSE}) {
    seen.tabOrder = tabOrder;
    // Each pass sets one obstacle: first tab order mode with a designer that can act, then no tab
    // order mode with endEditing answering FALSE. Either alone has to stop the clicks.
    seen.canAct = !tabOrder ? FALSE : TRUE;
    for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN}) EXPECT_EQ(0, SendMessage(client, m, 0, 0));
  }
  EXPECT_TRUE(seen.selects.empty());
  EXPECT_TRUE(seen.events.empty());
}

// A user-mode MDI window's client never reaches the designer.
TEST_F(DesignHooksTest, RunModeClientsAreLeftAlone) {
  InstallDesigner();
  // WND_CREATE_USER is what separates this frame from the one in SetUp, which passes 0 there.
  HWND run = Make("Tarn:MDIFrame", 19, WS_OVERLAPPED | WS_VISIBLE, 0, 0, WND_CREATE_USER, 0, 0, 300, 200);
  SendMessage(GetDlgItem(run, 0x7FF0), WM_LBUTTONDOWN, 0, 0);
  EXPECT_TRUE(seen.selects.empty());
}

}  // namespace

namespace {

TEST_F(DesignHooksTest, TableNotificationsReachTheHostAsDesignClicks) {
  InstallDesigner();
  HWND table = CreateWindow("Tarn:Table", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, mdi, 0, 0, nullptr);
  ASSERT_NE(0, table);
  WndTableDesignNotify(table, 1801, -1);
  WndTableDesignNotify(table, 1827, -1);
  WndTableDesignNotify(table, 1815, -1);
  WndTableDesignNotify(table, 1806, -1);  // no column: nothing to select
  // Four notifications leave two events, both under code 8 and in this order.
  const std::vector<std::pair<WORD, WORD>> expected{{8, WM_LBUTTONDBLCLK}, {8, WM_RBUTTONDOWN}};
  EXPECT_EQ(expected, seen.events);
  EXPECT_TRUE(seen.selects.empty());
  seen.tabOrder = TRUE;
  WndTableDesignNotify(table, 1801, -1);
  EXPECT_EQ(expected, seen.events);
}

}  // namespace
