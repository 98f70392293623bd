// Drag and drop between two running forms on the headless screen: a press
// held still on a list box item starts a drag with that item selected, the
// host hears of each step, and a quick press stays an ordinary click.
#include <algorithm>
#include <vector>

#include "designer/designer.h"
#include "designer/drag_drop.h"
#include "designer/run_validation.h"
#include "platform/kernel/clock.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "tests/windows/app_fixture.h"
#include "windows/containers.h"
#include "windows/host_callbacks.h"
#include "windows/prop_block.h"
#include "windows/user_mode_services.h"

namespace {

// One call of the drag callback. The codes the tests rely on are 6, asking whether a press may
// start a drag, 1 for the start, 2 for entering a target, 5 for the drop and 7 for the end.
struct Step {
  WORD code;
  HWND source;
  HWND target;
};
std::vector<Step> steps;
// The answer to code 6: FALSE keeps a press on the list an ordinary one. SetUp resets it along
// with refuseDrop and steps, as all three outlive a single test.
BOOL autoStart = TRUE;
BOOL refuseDrop = FALSE;

// Only the answer to code 6 varies. A drop is refused through FedDragSetDropAllowed when the
// target is entered, not through the value returned.
BOOL RecordDrag(WORD code, HWND source, DWORD, HWND target) {
  steps.push_back({code, source, target});
  if (code == 2 && refuseDrop) FedDragSetDropAllowed(FALSE);
  return code == 6 ? autoStart : TRUE;
}

// Runs two forms built from the same outline item, each with its own list box, so that an item can
// be dragged from one to the other by injected mouse input.
class DragDropTest : public wintest::AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    FedInstallDesigner();
    steps.clear();
    autoStart = TRUE;
    refuseDrop = FALSE;
    WndSetHostCallback(42, RecordDrag);
    Open("tests/windows/apps/create.apt");
    HITEM form = Find("Form Window:", "frmMain");
    ASSERT_TRUE(form);
    a = Build(form, TRUE);
    b = Build(form, TRUE);
    ASSERT_TRUE(a && b);
    // Both forms come from the same item, so they are set 320 pixels apart for a screen point to
    // tell their lists from each other. The zero sizes are ignored because of SWP_NOSIZE.
    SetWindowPos(a, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(b, 0, 320, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    listA = ListOf(a);
    listB = ListOf(b);
    ASSERT_TRUE(listA && listB);
    tarn::user::pump_until_idle();
  }
  void TearDown() override {
    // Ends a drag that a failed test left running, before the callback and the forms go away.
    FedDragStop();
    WndSetHostCallback(42, static_cast<HostDragDropProc>(nullptr));
    WndInstallUserModeServices(nullptr);
    AppWindowsTest::TearDown();
  }
  static HWND ListOf(HWND form) {
    // Answers the first own child whose class name contains "List", or 0, which SetUp treats as a
    // failure.
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (Class(c).find("List") != std::string::npos) return c;
    return 0;
  }
  // A point 5 pixels inside the row and halfway down it. The list answers in client coordinates,
  // while injected input is in screen coordinates, hence the conversion.
  POINT ItemPoint(HWND list, int item) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 5, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
  }
  std::vector<WORD> Codes() const {
    std::vector<WORD> v;
    for (const Step& s : steps) v.push_back(s.code);
    return v;
  }
  HWND a = 0, b = 0, listA = 0, listB = 0;
};

TEST_F(DragDropTest, AHeldPressDragsTheItemToTheOtherForm) {
  POINT from = ItemPoint(listA, 1), to = ItemPoint(listB, 0);
  tarn::user::inject_button_down(from.x, from.y);
  tarn::user::pump_until_idle();
  // So far only the question has been asked. The press is held back from the list, which is why
  // nothing is selected yet.
  EXPECT_EQ(Codes(), (std::vector<WORD>{6})) << "the application was asked, the press held";
  EXPECT_EQ(SendMessage(listA, LB_GETCURSEL, 0, 0), LB_ERR);
  // Once the press has been held for the double-click time it becomes a drag. The clock is manual,
  // so the test moves it just past that point and pumps to let the timer fire.
  tarn::AdvanceClock(GetDoubleClickTime() + 1);
  tarn::user::pump_until_idle();
  ASSERT_TRUE(FedDragActive());
  EXPECT_EQ(SendMessage(listA, LB_GETCURSEL, 0, 0), 1) << "the item under the press is selected";
  // The form takes the capture, not the list, so moves over the other form still reach the drag.
  EXPECT_EQ(GetCapture(), a) << "the form holds the mouse";
  tarn::user::inject_mouse_move(to.x, to.y);
  tarn::user::pump_until_idle();
  POINT at{};
  EXPECT_EQ(FedDragGetTarget(&at), listB);
  tarn::user::inject_button_up(to.x, to.y);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(FedDragActive());
  EXPECT_EQ(GetCapture(), 0);
  ASSERT_GE(steps.size(), 4u);
  // steps[0] is the question with code 6, so the start comes second.
  EXPECT_EQ(steps[1].code, 1);  // start
  EXPECT_EQ(steps[1].source, listA);
  bool entered = false, dropped = false;
  // Other steps may come between entering and dropping, so the list is searched instead of
  // compared by position.
  for (const Step& s : steps) {
    entered |= s.code == 2 && s.target == listB;
    dropped |= s.code == 5 && s.target == listB && s.source == listA;
  }
  EXPECT_TRUE(entered);
  EXPECT_TRUE(dropped);
  EXPECT_EQ(steps.back().code, 7);  // end
}

TEST_F(DragDropTest, ARefusedDropStillEndsTheDrag) {
  refuseDrop = TRUE;
  POINT from = ItemPoint(listA, 0), to = ItemPoint(listB, 1);
  tarn::user::inject_button_down(from.x, from.y);
  tarn::user::pump_until_idle();
  tarn::AdvanceClock(GetDoubleClickTime() + 1);
  tarn::user::pump_until_idle();
  tarn::user::inject_mouse_move(to.x, to.y);
  tarn::user::pump_until_idle();
  tarn::user::inject_button_up(to.x, to.y);
  tarn::user::pump_until_idle();
  std::vector<WORD> codes = Codes();
  // The refusal given on entering holds until the release: code 5 is never sent, but code 7 still
  // closes the drag.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 5), 0) << "no drop";
  EXPECT_EQ(codes.back(), 7);
  EXPECT_FALSE(FedDragActive());
}

TEST_F(DragDropTest, WithoutAutoStartOrWhenMovedAPressIsAnOrdinaryClick) {
  // With the question answered FALSE the press goes to the list at once, and the click selects its
  // item.
  autoStart = FALSE;
  POINT p = ItemPoint(listA, 1);
  tarn::user::inject_click(p.x, p.y);
  tarn::user::pump_until_idle();
  EXPECT_EQ(SendMessage(listA, LB_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(FedDragActive());
  // Moving three pixels before the timer gives the list its own press.
  autoStart = TRUE;
  steps.clear();
  p = ItemPoint(listA, 0);
  tarn::user::inject_button_down(p.x, p.y);
  tarn::user::pump_until_idle();
  // Three pixels are enough to give up waiting. The held press is then replayed to the list, which
  // selects the item before the button is released.
  tarn::user::inject_mouse_move(p.x, p.y + 3);
  tarn::user::pump_until_idle();
  EXPECT_EQ(SendMessage(listA, LB_GETCURSEL, 0, 0), 0) << "the replayed press selected the item";
  tarn::user::inject_button_up(p.x, p.y + 3);
  // Moves past the time at which a held press would have turned into a drag, to show that the
  // timer no longer starts one. The single code 6 confirms that no start was reported.
  tarn::AdvanceClock(GetDoubleClickTime() + 1);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(FedDragActive());
  EXPECT_EQ(Codes(), (std::vector<WORD>{6}));
}

// Validation on focus change: a field that fails keeps the focus and the
// field entered does not become pending.
BOOL failing = FALSE;
// Stands in for the application's check of the field being left; FALSE keeps the focus there.
BOOL Validate(HWND, HWND, LONG) { return !failing; }

TEST_F(DragDropTest, AFailedValidationKeepsThePendingField) {
  WndSetHostCallback(4, Validate);
  HWND first = listA, second = listB;
  // With no field pending there is nothing to validate, so the first one is taken at once.
  WndSetPendingField(0, 0);
  ASSERT_EQ(FedRunSetPendingField(first, 0), 1);
  LONG extra = 0;
  EXPECT_EQ(WndGetPendingField(&extra), first);
  // The field was edited since it last passed.
  WndSetPropWord(first, WND_FIX_OBJECT_FLAGS, WndGetPropWord(first, WND_FIX_OBJECT_FLAGS) & ~WND_OF_VALIDATED);
  failing = TRUE;
  // 0 means refused: the first field stays pending, and the second does not take its place until
  // the same call is repeated with a passing check, which also stores the 7.
  EXPECT_EQ(FedRunSetPendingField(second, 7), 0);
  EXPECT_EQ(WndGetPendingField(&extra), first);
  failing = FALSE;
  EXPECT_EQ(FedRunSetPendingField(second, 7), 1);
  EXPECT_EQ(WndGetPendingField(&extra), second);
  EXPECT_EQ(extra, 7);
  // A validated field lets the next one in at once.
  EXPECT_TRUE(WndGetPropWord(first, WND_FIX_OBJECT_FLAGS) & WND_OF_VALIDATED);
  // The callback and the pending field are kept outside the fixture, so both are cleared here
  // before the windows are destroyed.
  WndSetHostCallback(4, static_cast<HostValidateFieldProc>(nullptr));
  WndClearPendingField();
}

}  // namespace
