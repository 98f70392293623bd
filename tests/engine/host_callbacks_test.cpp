// The engine's answers to the window layer: field validation, texts cut
// to a limit, the live-window count and the instances of one form, the
// check-mark fit and which messages apply to which item types.
#include "engine/host_callbacks.h"

#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/run_state.h"
#include "engine/run_window_services.h"
#include "platform/ctrls/kctrl.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/user/test_support.h"
#include "tests/engine/run_world.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"

namespace {

// Brings the layers up from the bottom: the world, the user layer, the control classes, the window
// library and the window layer. The tests then act as parts of a running application, so
// RunState.running is set last and is the first thing TearDown clears.
class HostCallbacksTest : public enginetest::RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    tarn::user::reset_for_tests();
    RegisterControlsLibrary();
    WndClearHostCallbacks();
    ASSERT_TRUE(WndLibStartup(0, 0, 0));
    ASSERT_TRUE(RunWindowLayerStart(0));
    RunState.running = TRUE;
  }
  void TearDown() override {
    RunState.running = FALSE;
    // TearDown undoes SetUp backwards except for this reset, which goes ahead of the live-window
    // count and of both layer shutdowns.
    tarn::user::reset_for_tests();
    RunResetLiveWindows();
    RunWindowLayerStop();
    WndLibShutdown(TRUE);
    WndClearHostCallbacks();
    RunWorld::TearDown();
  }
  static HWND Make(LPCSTR cls, WORD type, DWORD style, HWND parent, const WndCreateItemRef* ref = nullptr) {
    // The record sits on the stack and is passed by address, so it has to last just through
    // CreateWindow. A null ref makes a window without an item. Children all get the id 100, so
    // tests tell siblings apart by handle and not by id.
    WndCreateParams p{type, WND_CREATE_USER, ref};
    return CreateWindow(cls, "", style, 0, 0, 100, 30, parent, static_cast<HMENU>(parent ? 100 : 0), 0, &p);
  }
  static HWND NumberField(HWND form, const char* text, bool edited) {
    HWND field = Make("Tarn:Text", 4, WS_CHILD | WS_VISIBLE, form);
    WndSetPropWordAt(field, WND_EXT_DATA_TYPE, 2);
    SetWindowText(field, text);
    // The flags are written after the text, with the edited bit masked out first. Whatever
    // SetWindowText leaves there, the field ends in the state the caller asked for.
    WORD f = WndGetPropWord(field, WND_FIX_OBJECT_FLAGS) & ~WND_OF_EDITED;
    WndSetPropWord(field, WND_FIX_OBJECT_FLAGS, edited ? (f | WND_OF_EDITED) : f);
    return field;
  }
  static std::string Text(HWND w) {
    char b[64] = {};
    GetWindowText(w, b, sizeof b);
    return b;
  }
};

TEST_F(HostCallbacksTest, TheDefaultPrinterComesFromTheToolsLibrary) {
  tarn_test::ScratchDir windir;
  char device[80], driver[80], port[80];
  // The entry is split at its commas into device, driver and port. The later entry "no printer"
  // has no comma, so there is no driver or port to return and the call fails.
  WriteProfileString("windows", "device", "Office Laser,LASER,LPT1:");
  ASSERT_TRUE(WndHostDefaultPrinter(device, driver, port));
  EXPECT_STREQ("Office Laser", device);
  EXPECT_STREQ("LASER", driver);
  EXPECT_STREQ("LPT1:", port);
  WriteProfileString("windows", "device", "no printer");
  EXPECT_FALSE(WndHostDefaultPrinter(device, driver, port));
}

TEST_F(HostCallbacksTest, ANumberFieldThatDoesNotParseKeepsItsTextAndIsInvalid) {
  HWND form = Make("Tarn:Form", 1, WS_OVERLAPPED | WS_VISIBLE, 0);
  // None of the three fields is marked edited, so the verdict comes from the text alone: "12x"
  // fails even though no edit is recorded.
  HWND bad = NumberField(form, "12x", false);
  EXPECT_FALSE(RunHostValidateField(bad, form, 0));
  EXPECT_EQ("12x", Text(bad)) << "what was typed is never replaced by 0";
  HWND good = NumberField(form, "42", false);
  EXPECT_TRUE(RunHostValidateField(good, form, 0));
  EXPECT_NE(std::string::npos, Text(good).find("42")) << "shown in the field's format: " << Text(good);
  HWND empty = NumberField(form, "", false);
  EXPECT_TRUE(RunHostValidateField(empty, form, 0)) << "an empty field is NULL";
}

// The field is created without an item reference. Success adds the validated bit and leaves the
// edited bit set, so a caller that wants the edit mark gone cannot rely on validation for it.
TEST_F(HostCallbacksTest, AnEditedFieldWithoutActionsIsValidatedByItsDataType) {
  HWND form = Make("Tarn:Form", 1, WS_OVERLAPPED | WS_VISIBLE, 0);
  HWND field = NumberField(form, "7", true);
  EXPECT_TRUE(RunHostValidateField(field, form, 0));
  WORD flags = WndGetPropWord(field, WND_FIX_OBJECT_FLAGS);
  EXPECT_TRUE(flags & WND_OF_EDITED);
  EXPECT_TRUE(flags & WND_OF_VALIDATED);
}

TEST_F(HostCallbacksTest, TextsAreCutToTheirLimit) {
  struct Case {
    const char* text;
    WORD limit;
    // A text no longer than the limit stays whole, so "abc" with limit 3 keeps its three
    // characters. A longer one is cut to one character less than the limit: "abcdef" with 4
    // becomes "abc". Limit 0 gives an empty text.
    const char* cut;
  } cases[] = {{"abc", 5, "abc"}, {"abc", 3, "abc"}, {"abcdef", 4, "abc"}, {"ab", 0, ""}};
  for (const Case& c : cases) {
    char b[16];
    std::strcpy(b, c.text);
    RunHostTruncateText(b, c.limit);
    EXPECT_STREQ(c.cut, b) << c.text << " " << c.limit;
  }
}

TEST_F(HostCallbacksTest, EachTopLevelWindowCountsOnceAndOnlyTheFirstInstanceIsTheItemsWindow) {
  HITEM formItem = modeltest::AppendChild(app, itype::FormWindow);
  // Both windows are created from this one reference, which makes them two instances of the same
  // item.
  WndCreateItemRef ref{0, 0, formItem, OutlCurrentIndex()};
  RunState.liveTopWindows = 0;
  HWND first = Make("Tarn:Form", 1, WS_OVERLAPPED, 0, &ref);
  HWND second = Make("Tarn:Form", 1, WS_OVERLAPPED, 0, &ref);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first, ItemWindow(formItem));
  EXPECT_EQ(2, RunItemInstanceCount(formItem));
  RunHostTopLevelCreated(first);
  // The repeated report is deliberate: three calls for two windows must give a count of 2, so a
  // window already counted is not counted again.
  RunHostTopLevelCreated(first);
  RunHostTopLevelCreated(second);
  EXPECT_EQ(2, RunState.liveTopWindows);
  // The later instance is destroyed first to show that its going does not clear the item's
  // recorded window. That record becomes 0 when the first instance is destroyed.
  DestroyWindow(second);
  EXPECT_EQ(1, RunState.liveTopWindows);
  EXPECT_EQ(first, ItemWindow(formItem)) << "the second instance going leaves the first recorded";
  DestroyWindow(first);
  EXPECT_EQ(0, RunState.liveTopWindows);
  EXPECT_EQ(0, RunItemInstanceCount(formItem));
  EXPECT_EQ(0, ItemWindow(formItem));
}

TEST_F(HostCallbacksTest, ACheckMarkKeepsItsProportionsInATallCell) {
  RECT cell{0, 0, 10, 40};
  // The width decides: 20 shrinks to 10, so the height is halved to 10 as well. Centred in a
  // height of 40 the top is (40 - 10) / 2 = 15. The smaller bitmap below is just centred: left (30
  // - 10) / 2 = 10, top (30 - 6) / 2 = 12.
  RECT at = RunFitCentred(cell, 20, 20);
  EXPECT_EQ(10, at.right - at.left);
  EXPECT_EQ(10, at.bottom - at.top);
  EXPECT_EQ(15, at.top);
  RECT small = RunFitCentred(RECT{0, 0, 30, 30}, 10, 6);
  EXPECT_EQ((RECT{10, 12, 20, 18}.left), small.left);
  EXPECT_EQ(6, small.bottom - small.top) << "a bitmap that fits is not grown";
}

TEST_F(HostCallbacksTest, MessagesApplyToTheItemTypesThatCanReceiveThem) {
  struct Case {
    WORD type;
    UINT message;
    // The flag turns the answer for type 22 both ways: 0x2006 applies with it set and 0x113 with
    // it clear.
    BOOL vbx;
    BOOL applies;
  } cases[] = {
      {6, 0x2006, FALSE, TRUE},   {4, 0x2006, FALSE, FALSE},  {22, 0x2006, TRUE, TRUE}, {22, 0x2006, FALSE, FALSE},
      {22, 0x113, TRUE, FALSE},   {22, 0x113, FALSE, TRUE},   {28, 0x2001, FALSE, TRUE}, {1, 0x2001, FALSE, FALSE},
      {2, 0x2007, FALSE, TRUE},   {1, 0x2007, FALSE, FALSE},  {10, 0x200A, FALSE, TRUE}, {6, 0x201E, FALSE, FALSE},
      {273, 0x2037, FALSE, TRUE}, {1, 0x2037, FALSE, FALSE},  {6, 0x1234, FALSE, TRUE},  {15, 0x2019, FALSE, TRUE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.applies, RunMessageAppliesTo(c.type, c.message, c.vbx)) << c.type << " " << std::hex << c.message;
}

TEST_F(HostCallbacksTest, DragsAndDropsStayAmongTheApplicationsOwnWindows) {
  HINSTANCE own = tarn::ProgramInstance();
  WndCreateParams p{1, WND_CREATE_USER};
  HWND form = CreateWindow("Tarn:Form", "", WS_OVERLAPPED | WS_SYSMENU, 0, 0, 200, 100, 0, 0, own, &p);
  WndCreateParams bp{6, WND_CREATE_USER};
  HWND button = CreateWindow("Tarn:Push", "", WS_CHILD, 0, 0, 50, 20, form, static_cast<HMENU>(100), own, &bp);
  // This child has the application's instance but no item, which shows that the instance alone is
  // not enough. The search for the nearest item window climbs from it to the push button.
  HWND inner = CreateWindow("Button", "", WS_CHILD, 0, 0, 10, 10, button, static_cast<HMENU>(1), own, nullptr);
  WndCreateParams sp{1, WND_CREATE_USER};
  // A different instance value is what makes this form a stranger; its class and type match the
  // application's own form.
  HWND stranger = CreateWindow("Tarn:Form", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0,
                               static_cast<HINSTANCE>(own + 1), &sp);
  ASSERT_TRUE(form && button && inner && stranger);
  EXPECT_TRUE(RunIsAppWindow(form));
  EXPECT_TRUE(RunIsAppWindow(button));
  EXPECT_FALSE(RunIsAppWindow(stranger));
  EXPECT_FALSE(RunIsAppWindow(inner)) << "no item window";
  EXPECT_EQ(button, RunNearestItemWindow(inner));
  EXPECT_TRUE(RunHasSysMenuOrMdiChild(form));
  EXPECT_FALSE(RunHasSysMenuOrMdiChild(stranger));
  // Over a stranger the drag ends there: nothing of the application runs.
  EXPECT_TRUE(RunHostDragDrop(2, button, 0, stranger));
  EXPECT_TRUE(RunHostRowValidate(form, static_cast<SHORT>(-0x8000))) << "no row to validate";
}

}  // namespace
