// The post-filter's routing by item type and mode, the walks over item
// windows, and the dialogs owned by an MDI child.
#include "windows/routing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/module.h"
#include "platform/gdi/gdi.h"
#include "platform/user/mdi.h"
#include "tests/windows/library_fixture.h"
#include "windows/window_identity.h"

namespace {

// The handlers and visitors are plain functions without a context, so they record into globals
// that SetUp clears.
std::vector<std::string> calls;
std::vector<HWND> visited;
HWND destroyOnVisit = 0;

// Stands for a handler that took the message: TRUE says handled, and the 5 lets a test see that
// the result reaches the caller.
BOOL Note(const char* what, LRESULT* result) {
  calls.push_back(what);
  *result = 5;
  return TRUE;
}
BOOL RunTable(LRESULT* r, HWND, UINT, WPARAM, LPARAM) { return Note("run table", r); }
BOOL DesignTable(LRESULT* r, HWND, UINT, WPARAM, LPARAM) { return Note("design table", r); }
BOOL DesignControl(LRESULT* r, HWND, UINT, WPARAM, LPARAM) { return Note("design control", r); }
BOOL Dde(LRESULT* r, HWND, UINT, WPARAM, LPARAM) { return Note("dde", r); }
BOOL RefuseClose(HWND) { return FALSE; }
// Really destroys the window after noting the call, so tests can check both the route and its
// effect.
BOOL Destroy(HWND w) {
  calls.push_back("destroy");
  return DestroyWindow(w);
}

// Destroying the window during its own visit puts the walk to the test, as the handle can't be
// used to find the next sibling afterwards.
BOOL Visit(HWND w, LPVOID) {
  visited.push_back(w);
  if (w == destroyOnVisit) DestroyWindow(w);
  return TRUE;
}

class RoutingTest : public WindowLibraryTest {
 protected:
  void SetUp() override {
    WindowLibraryTest::SetUp();
    calls.clear();
    visited.clear();
    destroyOnVisit = 0;
    // Starts from an empty host, so mayClose is unset unless a test sets it.
    host = WndRoutingHost{};
    host.runTableMessage = RunTable;
    host.designTableMessage = DesignTable;
    host.designControlMessage = DesignControl;
    host.ddeWindowProc = Dde;
    host.destroyWindow = Destroy;
    WndSetRoutingHost(&host);
    WndSetHostCallback(1, WndPostFilterByType);
  }
  void TearDown() override {
    // Taken out before the base class cleans up, so messages from windows going away then don't
    // reach this fixture's host.
    WndSetRoutingHost(nullptr);
    WindowLibraryTest::TearDown();
  }
  WndRoutingHost host{};
};

TEST_F(RoutingTest, EachTypeAndModeReachesItsHandler) {
  HWND runForm = Form();
  // Without WND_CREATE_USER a form is in design mode, and its controls are treated as designed
  // ones.
  HWND designForm = Form(0);
  HWND runButton = Control(runForm, "Tarn:Push", 6);
  HWND designButton = Control(designForm, "Tarn:Push", 6);
  // Creating the windows sends messages too, and those may already have been noted through the
  // installed filter.
  calls.clear();
  LRESULT r = 0;
  EXPECT_TRUE(WndPostFilterByType(&r, designButton, WM_USER, 0, 0));
  EXPECT_EQ(5, r);
  EXPECT_FALSE(WndPostFilterByType(&r, runButton, WM_USER, 0, 0)) << "user-mode controls handle nothing";
  // These three are left alone even for a design control, whose handler takes other messages. The
  // list checked below proves that the handler wasn't called for them.
  for (UINT never : {WM_NCCREATE, WM_GETMINMAXINFO, WM_NCDESTROY})
    EXPECT_FALSE(WndPostFilterByType(&r, designButton, never, 0, 0)) << never;
  EXPECT_EQ((std::vector<std::string>{"design control"}), calls);
}

TEST_F(RoutingTest, CloseDestroysAndARefusedSystemCloseIsSwallowed) {
  HWND form = Form();
  LRESULT r = 9;
  host.mayClose = RefuseClose;
  // Handed over again after the change, so the new mayClose counts for the messages below.
  WndSetRoutingHost(&host);
  // TRUE here means the message was used up: the close was refused, and nobody else may carry it
  // out.
  EXPECT_TRUE(WndContainerFilter(&r, form, WM_SYSCOMMAND, SC_CLOSE, 0));
  EXPECT_TRUE(IsWindow(form));
  EXPECT_FALSE(WndContainerFilter(&r, form, WM_SYSCOMMAND, SC_MINIMIZE, 0)) << "other commands go on";
  // WM_CLOSE destroys the form although mayClose still refuses; in this test the refusal holds
  // back only the system command.
  EXPECT_TRUE(WndContainerFilter(&r, form, WM_CLOSE, 0, 0));
  EXPECT_FALSE(IsWindow(form));
  EXPECT_EQ((std::vector<std::string>{"destroy"}), calls);
}

// The two senders differ only in their instance handle, the second being one off the program's
// own, so that alone decides. The sender comes in wParam, and 0 is refused as well.
TEST_F(RoutingTest, DdeComesOnlyFromWindowsOfThisProgram) {
  HWND form = Form();
  HWND field = Control(form, "Tarn:Text", 4);
  HWND own = CreateWindow("Tarn:Form", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, tarn::ProgramInstance(), nullptr);
  HWND stranger = CreateWindow("Tarn:Form", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0,
                               static_cast<HINSTANCE>(tarn::ProgramInstance() + 1), nullptr);
  ASSERT_TRUE(own && stranger);
  LRESULT r = 0;
  EXPECT_TRUE(WndContainerFilter(&r, form, 0x3E5, own, 0));
  EXPECT_TRUE(WndRunControlFilter(&r, field, 0x3E5, own, 0));
  EXPECT_FALSE(WndContainerFilter(&r, form, 0x3E0, stranger, 0));
  EXPECT_FALSE(WndRunControlFilter(&r, field, 0x3E5, stranger, 0));
  EXPECT_FALSE(WndContainerFilter(&r, form, 0x3E5, 0, 0)) << "no sender";
  // Only the two accepted messages reached the handler; the refused ones didn't get that far.
  EXPECT_EQ(2u, calls.size());
}

// The walk has to know the next window before it calls the visitor. Here b is gone when its visit
// returns, yet c must still follow.
TEST_F(RoutingTest, AWalkGoesOnPastAWindowItsVisitorDestroys) {
  HWND form = Form();
  HWND a = Control(form, "Tarn:Push", 6, WS_CHILD | WS_VISIBLE, 101);
  HWND b = Control(form, "Tarn:Push", 6, WS_CHILD | WS_VISIBLE, 102);
  HWND c = Control(form, "Tarn:Push", 6, WS_CHILD | WS_VISIBLE, 103);
  destroyOnVisit = b;
  EXPECT_TRUE(WndForEachChild(form, Visit, nullptr));
  EXPECT_EQ((std::vector<HWND>{a, b, c}), visited);
  EXPECT_FALSE(IsWindow(b));
  visited.clear();
  // Only a and c are left, so a walk that ignored FALSE would record two visits.
  EXPECT_FALSE(WndForEachChild(form, [](HWND w, LPVOID) -> BOOL {
    visited.push_back(w);
    return FALSE;
  }, nullptr));
  EXPECT_EQ(1u, visited.size()) << "a visitor's FALSE ends the walk";
}

TEST_F(RoutingTest, OwnedDialogsHideAndShowWithTheirMdiChildOnly) {
  HWND mdi = Make("Tarn:MDIFrame", 19, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, WND_CREATE_USER, 0, 0, 500, 400);
  ASSERT_TRUE(mdi);
  HWND client = GetDlgItem(mdi, WND_CLIENT_CHILD_ID);
  ASSERT_TRUE(client);
  // The item type and the user-mode flag travel to the new child through the lParam of the MDI
  // create structure.
  WndCreateParams p{1, WND_CREATE_USER};
  MDICREATESTRUCT mcs{"Tarn:Form", "", 0, 0, 0, 200, 150, 0, reinterpret_cast<LPARAM>(&p)};
  HWND child = static_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  ASSERT_TRUE(child && WndIsMdiChildItem(child));
  HWND shown = Make("Tarn:Dialog", 66, WS_POPUP | WS_VISIBLE, child);
  HWND hiddenByApp = Make("Tarn:Dialog", 66, WS_POPUP, child);
  // Owned by the frame and never tied to the child, so it must stay untouched throughout.
  HWND unrelated = Make("Tarn:Dialog", 66, WS_POPUP | WS_VISIBLE, mdi);
  ASSERT_TRUE(shown && hiddenByApp && unrelated);
  // The system makes the top-level frame the owner even though the child was passed. GW_OWNER
  // therefore can't tell whose dialog it is, and WndSetDialogOwner has to record the child.
  ASSERT_EQ(mdi, GetWindow(shown, GW_OWNER));
  WndSetDialogOwner(shown, child);
  WndSetDialogOwner(hiddenByApp, child);
  LRESULT r = 0;
  WndContainerFilter(&r, child, WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_FALSE(IsWindowVisible(shown));
  EXPECT_TRUE(IsWindowVisible(unrelated));
  // Restoring shows only what minimising had hid, so the library must remember which dialogs were
  // visible.
  WndContainerFilter(&r, child, WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_FALSE(IsWindowVisible(hiddenByApp)) << "hidden by the application before: stays hidden";
  HWND found = 0;
  EXPECT_TRUE(WndOwnedDialog(mdi, shown, &found));
  EXPECT_EQ(shown, found);
  // The frame alone isn't enough: a dialog without a recorded child is not found, though the frame
  // owns it.
  EXPECT_FALSE(WndOwnedDialog(mdi, unrelated, &found));
  WndDestroyOwnedDialogs(child);
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_FALSE(IsWindow(hiddenByApp));
  EXPECT_TRUE(IsWindow(unrelated));
}

// `design` lacks WND_CREATE_USER and has a caption; each of the other two windows misses one of
// these conditions, so the filter declines and leaves the painting to others.
TEST_F(RoutingTest, ADesignCaptionShowsTheItemLabelAtItsLeftOnly) {
  HWND running = Form(WND_CREATE_USER, WS_OVERLAPPEDWINDOW);
  HWND bare = Make("Tarn:Form", 1, WS_POPUP, 0, 0, 0, 10, 10, 300, 200);
  HWND design = Make("Tarn:Form", 1, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 10, 10, 300, 200);
  // Works off pending paints first, as one arriving later could draw over the label.
  tarn::user::pump_until_idle();
  LRESULT r = 0;
  EXPECT_FALSE(WndFrameNcPaint(&r, running, WM_NCPAINT, 1, 0)) << "user mode paints as usual";
  EXPECT_FALSE(WndFrameNcPaint(&r, bare, WM_NCPAINT, 1, 0)) << "no caption";
  ASSERT_TRUE(WndFrameNcPaint(&r, design, WM_NCPAINT, 1, 0));
  HDC dc = GetWindowDC(design);
  // Halfway down the caption, with `left` just past the frame and the system menu box, where the
  // label begins.
  int y = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  int left = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE);
  // No item: an empty label of the indent's width, then the caption.
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), GetPixel(dc, left + 1, y));
  // Samples go from left to right: the label's face at 1, its border line at 4, and at 40 the
  // caption again, which shows that the label doesn't fill the bar.
  EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), GetPixel(dc, left + 4, y));
  EXPECT_NE(GetSysColor(COLOR_BTNFACE), GetPixel(dc, left + 40, y));
  ReleaseDC(design, dc);
}

}  // namespace
