// The frame's services on the started environment: the status bar's texts,
// the deferred go-to, a new top-level window item that the window layer
// cannot make, and the tool-palette positions.
#include "app_fixture.h"

#include "model/attr_cache.h"
#include "model/item_find.h"
#include "windows/windows.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "platform/user/dialogs.h"
#include "platform/user/messages.h"
#include "shell/app/frame_state.h"
#include "shell/app/frame_status.h"
#include "shell/app/status_bar.h"
#include "shell/frame/frame_services.h"
#include "platform/user/controls.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

// Checks the frame's status bar, deferred go-to, recorded rectangle and popup handler by giving it
// the messages that a user's actions would bring. Sent messages act at once, so their result can
// be read on the next line. A go-to only queues a message, and nothing moves until pump_until_idle
// runs, which lets a test count the request first. The mapping between tool positions and object
// types is plain lookup and is tested without starting the application.
class FrameBarTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
  static std::string Status() {
    char text[256] = "";
    GetDlgItemText(hwndOutlineFrame, kOedStatusBarId, text, sizeof text);
    return text;
  }
  static int Queued(UINT message) {
    int n = 0;
    MSG m;
    std::vector<MSG> taken;
    while (PeekMessage(&m, hwndOutlineFrame, message, message, PM_REMOVE)) taken.push_back(m);
    // The messages are put back only after the queue has been emptied of them. Posting inside the
    // loop above would feed it its own messages and it would not end.
    for (const MSG& t : taken) PostMessage(t.hwnd, t.message, t.wParam, t.lParam);
    n = static_cast<int>(taken.size());
    return n;
  }
};

TEST_F(FrameBarTest, TheStatusBarShowsHelpWhileAMenuIsOpenAndThePathAfter) {
  ASSERT_TRUE(GetDlgItem(hwndOutlineFrame, kOedStatusBarId));
  struct Case {
    UINT id, flags;
    std::string text;
  };
  // Command 402 is tried twice: with flags 0 it shows its help, while 0xFFFF with no menu means
  // that the menu has closed and leaves the bar empty. 0xF020, the system menu's Minimize, has no
  // help text here. The text counts as transient in each case, so the path returns only with a
  // later message.
  for (const Case& c : {Case{402, 0, "Create a new class or edit an existing class"}, Case{952, 0, "Activate a window"},
                        Case{0xF020, 0, ""}, Case{402, 0xFFFF, ""}}) {
    SCOPED_TRACE(c.id);
    SendMessage(hwndOutlineFrame, WM_MENUSELECT, c.id, MAKELPARAM(c.flags, 0));
    EXPECT_EQ(c.text, Status());
    EXPECT_TRUE(statusIsTransient);
  }
  // The next cursor message puts the current item's path back.
  HITEM statement = ItemFindByTypePath(0, 29, 124, 134, 135);
  ASSERT_TRUE(statement && OedSelectInMainView(statement));
  // Hit code 1 is the client area, so this looks like the mouse moving over the frame after the
  // menu has gone.
  SendMessage(hwndOutlineFrame, WM_SETCURSOR, hwndOutlineFrame, MAKELPARAM(1, WM_MOUSEMOVE));
  EXPECT_FALSE(statusIsTransient);
  EXPECT_EQ("[Internal Functions] [Function: Greeting] ", Status());
  EXPECT_EQ("", OedItemPathText(ItemFindByTypePath(0, 29, 64, 178)));  // inside Design-time Settings
  // A timed text goes back to the help prompt when its timer fires.
  ASSERT_TRUE(OedSetDlgTextTimed(hwndOutlineFrame, kOedStatusBarId, "Saving...", 1));
  EXPECT_EQ("Saving...", Status());
  // The timer message is sent by hand, so the test does not have to wait for the real timer.
  SendMessage(hwndOutlineFrame, WM_TIMER, 1, 0);
  EXPECT_EQ("For Help, press F1", Status());
  EXPECT_FALSE(OedSetDlgTextIdTimed(hwndOutlineFrame, kOedStatusBarId, 65000, 0));
}

TEST_F(FrameBarTest, TwoGoTosBeforeTheLoopRunsQueueOneMessageAndTheSecondWins) {
  HITEM first = ItemFindByTypePath(0, 29, 124, 223);
  HITEM second = ItemFindByTypePath(0, 29, 124, 134);
  ASSERT_TRUE(first && second);
  OedGoToItemLater(first, -1);
  // The two calls share one pending request: the second replaces the target while the message of
  // the first is still queued. One message is therefore handled, and it goes to the second item. A
  // range of -1 asks for the item without opening its line.
  OedPendingGoTo(hwndOutlineFrame, second, -1, -1);
  EXPECT_EQ(1, Queued(kOedPendingGoToMessage));
  tarn::user::pump_until_idle();
  EXPECT_EQ(second, ItemNextMarked(OedOutlineRoot()));
  EXPECT_EQ(0, Queued(kOedPendingGoToMessage));
  // With a character range the line opens in the editor at that range.
  HITEM statement = 0;
  for (HITEM h = ItemFindByTypePath(0, 29); h && !statement; h = ItemNextInTree(h))
    if (ItemGetType(h) == 201) statement = h;  // Set nVisits = nVisits + 1
  ASSERT_TRUE(statement);
  OedPendingGoTo(hwndOutlineFrame, statement, 0, 7);
  tarn::user::pump_until_idle();
  ASSERT_TRUE(inPlaceEdit);
  DWORD sel = static_cast<DWORD>(SendMessage(inPlaceEdit, EM_GETSEL, 0, 0));
  char text[64] = "";
  GetWindowText(inPlaceEdit, text, sizeof text);
  // EM_GETSEL packs the start in the low word and the end, which is not included, in the high
  // word. The range 0 to 7 gives substr(0, 7), the seven letters of nVisits.
  EXPECT_EQ("nVisits", std::string(text).substr(LOWORD(sel), HIWORD(sel) - LOWORD(sel)));
}

TEST_F(FrameBarTest, ANewWindowItemGetsItsDesignWindow) {
  HITEM app = ItemFindByTypePath(0, 29);
  auto count = [&] {
    int n = 0;
    for (HITEM c = ItemFirstChild(app); c; c = ItemNextSibling(c)) ++n;
    return n;
  };
  int before = count();
  HWND window = OedNewTopLevelWindowItem(1);
  ASSERT_NE(0, window);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(before + 1, count());
  EXPECT_TRUE(IsWindow(hwndOutlineFrame));
}

TEST_F(FrameBarTest, TheFrameRecordsItsRectangleAndIsPlacedThereAgain) {
  // Restored first, so that the move sets the rectangle of a normal window, not of a minimised or
  // maximised one.
  ShowWindow(hwndOutlineFrame, SW_RESTORE);
  MoveWindow(hwndOutlineFrame, 40, 30, 520, 400, TRUE);
  tarn::user::pump_until_idle();
  HITEM position = ItemFindByTypePath(0, 29, 64, 177);
  ASSERT_TRUE(position);
  ItemRect r{};
  // The character cell turns the recorded position into pixels. 16 and 8 stand in while the cell
  // size is not set.
  ASSERT_TRUE(ItemWindowRect(position, &r, wndCharSize.y > 0 ? wndCharSize.y : 16, wndCharSize.x > 0 ? wndCharSize.x : 8));
  EXPECT_FALSE(r.positionDefault || r.sizeDefault);
  EXPECT_NEAR(40, r.left, 2);
  EXPECT_NEAR(520, r.width, 2);
  // Moved while positioning is temporary, it is placed back where it was.
  SendMessage(hwndOutlineFrame, WM_COMMAND, 602, 0);
  // This move comes between the two toggles, so it is not recorded and the rectangle from the
  // first move stays in force.
  MoveWindow(hwndOutlineFrame, 0, 0, 300, 200, TRUE);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 602, 0);
  // Besides giving the show command, the call moves the frame, which is why its rectangle is read
  // only afterwards.
  EXPECT_EQ(SW_SHOWNORMAL, OedRecordedFrameShow(hwndOutlineFrame, SW_SHOWNORMAL));
  RECT now;
  GetWindowRect(hwndOutlineFrame, &now);
  EXPECT_NEAR(40, now.left, 2);
  EXPECT_NEAR(400, now.bottom - now.top, 2);
}

TEST(ToolPositions, ObjectTypesAndPositionsMapBothWays) {
  struct Case {
    int position, page;
    WORD type;
  };
  // Each page numbers its positions from 0, so position 0 is type 12 on page 1 and 23 on page 0.
  // Positions 14 and 15 both give type 3, so a type does not always lead back to a single
  // position.
  for (const Case& c : {Case{0, 1, 12}, Case{14, 1, 3}, Case{15, 1, 3}, Case{20, 1, 1}, Case{23, 1, 274},
                        Case{0, 0, 23}, Case{3, 0, 26}}) {
    SCOPED_TRACE(c.position * 10 + c.page);
    WORD type = 0;
    ASSERT_TRUE(OedToolToObjectType(c.position, c.page, &type));
    EXPECT_EQ(c.type, type);
  }
  WORD type = 0;
  // Position 23 is still valid on page 1, as above; 24 is the first one refused.
  EXPECT_FALSE(OedToolToObjectType(24, 1, &type));
  int page = -1;
  EXPECT_EQ(19, OedObjectTypeToTool(19, &page));
  EXPECT_EQ(1, page);
  EXPECT_EQ(15, OedObjectTypeToTool(273, &page));
  EXPECT_EQ(1, OedObjectTypeToTool(25, &page));
  EXPECT_EQ(0, page);
  // A type without a tool gives 0, which is also a real position. The page left at 7 is what tells
  // the caller that nothing was found.
  page = 7;
  EXPECT_EQ(0, OedObjectTypeToTool(201, &page));
  EXPECT_EQ(7, page);
}

TEST_F(FrameBarTest, ThePopupHandlerKeepsTheChosenCommand) {
  ASSERT_TRUE(hwndPopupHandler);
  // Cleared first, so that 911 can only come from the message sent here.
  popupCommand = 0;
  EXPECT_EQ(0, SendMessage(hwndPopupHandler, WM_COMMAND, 911, 0));
  EXPECT_EQ(popupCommand, 911u);
}

}  // namespace
