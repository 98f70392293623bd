// Menu bars built from the items of menus.apt: command ids by position,
// the command tables, popups grayed and checked from their conditions,
// status texts in the frame's status bar, and accelerators.
#include <string>

#include "engine/run_window_services.h"
#include "model/value_text.h"
#include "platform/user/menus.h"
#include "platform/user/test_support.h"
#include "tests/windows/app_fixture.h"
#include "model/data_records.h"
#include "model/files/subtree_ops.h"
#include "model/item_nav.h"
#include "windows/accessory_frames.h"
#include "windows/form_bars.h"
#include "windows/menu_build.h"
#include "windows/menu_commands.h"
#include "windows/menu_hooks.h"
#include "windows/menu_tables.h"
#include "windows/run_keyboard.h"
#include "windows/status_bar.h"
#include "windows/window_identity.h"

namespace wintest {
namespace {

// The accelerator hook set in SetUp captures nothing, so it reaches the list of dispatched command
// ids through this function. The list is a static that outlives each test, which is why SetUp
// empties it before the hook can add to it.
std::vector<WORD>& Accelerated() {
  static std::vector<WORD> ids;
  return ids;
}

// Each test starts with the hooks in place and menus.apt open, then builds the windows it needs.
// The hooks stand in for the running program: conditions are answered from their own text, and
// accelerator commands are recorded instead of run.
class Menus : public AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    WndRegisterStatusBarClass(kInstance, "Tarn:StatusBar");
    WndSetHostCallback(38, WndHostFormCreate);
    Accelerated().clear();
    WndMenuHooks h{};
    // A condition is true when its text says "yes".
    h.evalCondition = [](HITEM c, BOOL) -> BOOL {
      // The buffer starts zeroed, so a condition whose text copies nothing compares as empty and
      // counts as false.
      char t[32] = {};
      ItemTextCopy(c, 0xF00, t, sizeof t, FALSE, nullptr);
      return std::string(t) == "yes";
    };
    h.findItemByText = RunFindItemByText;
    // TRUE reports the key as handled. The ids are kept in order of arrival, so a test can check
    // both which commands ran and in what sequence.
    h.dispatchAccelerator = [](HWND, WORD id) -> BOOL {
      Accelerated().push_back(id);
      return TRUE;
    };
    WndSetMenuHooks(&h);
    Open("tests/windows/apps/menus.apt");
  }
  void TearDown() override {
    // The hooks come out before the base class takes down the rest, so its teardown runs without
    // them.
    WndSetMenuHooks(nullptr);
    AppWindowsTest::TearDown();
  }
  // Returns the form itself, not the window with the menu bar: the bar sits on the form's parent,
  // so tests use GetParent on the result. The check is EXPECT because a gtest ASSERT can't be used
  // in a function that returns a value.
  HWND Main() {
    HWND inner = Build(Find("Form Window:", "frmMain"), TRUE);
    EXPECT_TRUE(inner);
    return inner;
  }
  // Looks an entry up by position, so popups and separators can be read too. The text is cut at
  // 127 characters, and a missing entry gives an empty string.
  static std::string EntryText(HMENU m, int pos) {
    char t[128] = {};
    GetMenuString(m, static_cast<UINT>(pos), t, sizeof t, MF_BYPOSITION);
    return t;
  }
};

// An edited menu (an entry taken out in the outline) is rebuilt on the
// window that shows it.
TEST_F(Menus, AnEditedMenuIsRebuiltOnItsWindow) {
  HWND frame = GetParent(Main());
  HMENU bar = GetMenu(frame);
  ASSERT_EQ(5, GetMenuItemCount(bar));
  // The parent is looked up while the entry still exists; after the deletion there is no "&Go"
  // left to find it from.
  HITEM menu = ItemParent(Find("Menu Item:", "&Go"));
  ASSERT_TRUE(ItemDelete(Find("Menu Item:", "&Go")));
  // This call is what brings the window up to date, whatever its name suggests. The bar is then
  // fetched again, because the handle read earlier may no longer be the window's menu.
  WndFindOwnerWindowItem(outline_, menu);
  bar = GetMenu(frame);
  ASSERT_EQ(4, GetMenuItemCount(bar));
  // "&Edit" stood at position 2 and moves up to 1, which shows that the right entry went.
  EXPECT_EQ("&Edit", EntryText(bar, 1));
}

TEST_F(Menus, TheBarNumbersItsEntriesByPositionAndRecordsTheirItems) {
  HWND inner = Main();
  HWND frame = GetParent(inner);
  ASSERT_EQ("Tarn:AccFrame", Class(frame));
  HMENU bar = GetMenu(frame);
  ASSERT_TRUE(bar);
  ASSERT_EQ(5, GetMenuItemCount(bar));
  EXPECT_EQ("&File", EntryText(bar, 0));
  EXPECT_EQ("&Go", EntryText(bar, 1));
  EXPECT_EQ("&Edit", EntryText(bar, 2));
  EXPECT_EQ("<menuMissing>", EntryText(bar, 3));
  // GetMenuItemCount gives -1 for something that is not a menu, so 0 shows that the unresolved
  // name still got a real, empty popup.
  EXPECT_EQ(0, GetMenuItemCount(GetSubMenu(bar, 3)));
  HMENU file = GetSubMenu(bar, 0);
  EXPECT_EQ("&New\tCtrl+N", EntryText(file, 0));
  EXPECT_EQ("&Open", EntryText(file, 1));  // "(none)" adds no key text
  struct Case {
    HMENU menu;
    int pos;
    UINT id;
  };
  // An id is 0x400, plus 0x100 for each position along the bar, plus the entry's position in its
  // popup counted from 1. The fourth entry of the first popup is 0x400 + 0 + 4 = 0x404, and the
  // first of the third is 0x400 + 0x200 + 1 = 0x601. An entry directly on the bar adds nothing for
  // the last part, so "&Go" is 0x500.
  const Case cases[] = {{file, 0, 0x401}, {file, 1, 0x402}, {file, 3, 0x404}, {bar, 1, 0x500},
                        {GetSubMenu(bar, 2), 0, 0x601}, {GetSubMenu(bar, 4), 0, 0x801}};
  for (const Case& c : cases) EXPECT_EQ(c.id, GetMenuItemID(c.menu, c.pos)) << std::hex << c.id;
  EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);

  // The form and its frame are both accepted as the window to search from.
  EXPECT_EQ(Find("Menu Item:", "&New"), WndMenuItemOfCommand(inner, 0x401, 0, FALSE));
  EXPECT_EQ(Find("Menu Item:", "&Go"), WndMenuItemOfCommand(frame, 0x500, 0, FALSE));
  EXPECT_EQ(Find("Menu Item:", "Cut"), WndMenuItemOfCommand(inner, 0x601, 0, FALSE));
  // The separator at position 2 uses up 0x403, so that id exists in the numbering but leads to no
  // item.
  EXPECT_EQ(0u, WndMenuItemOfCommand(inner, 0x403, 0, FALSE));
  EXPECT_EQ(0u, WndMenuItemOfCommand(inner, 0x7F01, 0, FALSE));
  // With MF_POPUP the first number is a popup's handle instead of a command id, the way
  // WM_MENUSELECT reports popups.
  EXPECT_EQ(Find("Popup Menu:", "&File"), WndMenuItemOfCommand(inner, static_cast<WORD>(file), MF_POPUP, FALSE));
  EXPECT_EQ(Find("Named Menu:", "menuMissing"),
            WndMenuItemOfCommand(inner, static_cast<WORD>(GetSubMenu(bar, 3)), MF_POPUP, FALSE));
  EXPECT_EQ(Find("Menu:", "menuEdit"), WndMenuTableFind(inner, WND_EXT_MENU_TABLE, Find("Named Menu:", "menuEdit"),
                                                        WND_MENU_KEY_REFERENCE));
  // A window without a menu bar finds no command of it.
  HWND plain = Build(Find("Form Window:", "frmPlain"), TRUE);
  EXPECT_EQ(0x400u, GetMenuItemID(GetMenu(plain), 0));
  // SetMenu only detaches the bar. The id that was just read from it must then find nothing.
  SetMenu(plain, 0);
  EXPECT_EQ(0u, WndMenuItemOfCommand(plain, 0x400, 0, FALSE));
}

TEST_F(Menus, APopupIsGrayedAndCheckedFromItsConditionsAsItOpens) {
  HWND inner = Main();
  HMENU file = GetSubMenu(GetMenu(GetParent(inner)), 0);
  // Conditions are evaluated at this point, through the evalCondition hook, so the states are read
  // only after the call.
  WndMenuInitPopup(inner, file, 0, FALSE);
  UINT newState = GetMenuState(file, 0, MF_BYPOSITION), openState = GetMenuState(file, 1, MF_BYPOSITION);
  EXPECT_EQ(0u, newState & MF_GRAYED);
  EXPECT_TRUE(newState & MF_CHECKED);
  EXPECT_TRUE(openState & MF_GRAYED);
  EXPECT_EQ(0u, openState & MF_CHECKED);
  // No condition: enabled and not checked; the system menu is left alone.
  UINT exitState = GetMenuState(file, 3, MF_BYPOSITION);
  EXPECT_EQ(0u, exitState & (MF_GRAYED | MF_CHECKED));
  // "&Open" is enabled by hand first. Had the system-menu call evaluated conditions, it would be
  // gray again, so staying enabled proves that the call did nothing.
  EnableMenuItem(file, 1, MF_BYPOSITION | MF_ENABLED);
  WndMenuInitPopup(inner, file, 0, TRUE);
  EXPECT_EQ(0u, GetMenuState(file, 1, MF_BYPOSITION) & MF_GRAYED);
}

TEST_F(Menus, TheSelectedEntrysStatusTextShowsInTheFramesStatusBar) {
  HWND inner = Main();
  HWND frame = GetParent(inner);
  HMENU bar = GetMenu(frame), file = GetSubMenu(bar, 0);
  auto status = [&] {
    char t[128] = {};
    FrmGetStatusText(inner, t, sizeof t);
    return std::string(t);
  };
  struct Case {
    WORD id;
    UINT flags;
    const char* text;
  };
  // The empty results cover an entry without a status text, the flags 0xFFFF that Windows sends
  // when a menu closes, a system menu entry whose id matches one of ours, and an id that no entry
  // has.
  const Case cases[] = {{0x401, 0, "Make a new order"},
                        {static_cast<WORD>(file), MF_POPUP, "Orders on file"},
                        {0x601, 0, "Cut the selection"},
                        {0x402, 0, ""},
                        {0x401, 0xFFFF, ""},
                        {0x401, MF_SYSMENU, ""},
                        {0x7F10, 0, ""}};
  for (const Case& c : cases) {
    // A known text is set before each case, so an empty result means that the call cleared the bar
    // and not that it was empty already.
    FrmSetStatusText(inner, "before");
    WndMenuSelectText(frame, c.id, bar, c.flags);
    EXPECT_EQ(c.text, status()) << std::hex << c.id << " " << c.flags;
  }
}

TEST_F(Menus, AcceleratorsOfMenuItemsAndPushButtonsRunTheirCommands) {
  HWND inner = Main();
  HWND frame = GetParent(inner);
  SetActiveWindow(frame);
  tarn::user::pump_until_idle();
  // The message goes straight to the translator and never through the queue. WM_KEYDOWN doesn't
  // carry the Ctrl state, so Ctrl has to be injected and pumped separately before a key that needs
  // it.
  auto key = [&](UINT vk) {
    MSG m{inner, WM_KEYDOWN, static_cast<WPARAM>(vk), 0, 0, {0, 0}};
    return WndTranslateAppAccel(&m);
  };
  EXPECT_TRUE(key(VK_F5));
  EXPECT_EQ(std::vector<WORD>{0x404}, Accelerated());
  // Ctrl+X lives in the named Edit menu.
  tarn::user::inject_key_down(VK_CONTROL);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(key('X'));
  EXPECT_TRUE(key('N'));
  tarn::user::inject_key_up(VK_CONTROL);
  tarn::user::pump_until_idle();
  EXPECT_EQ((std::vector<WORD>{0x404, 0x601, 0x401}), Accelerated());
  // A plain letter is never an accelerator; F6 presses the tool bar's button.
  EXPECT_FALSE(key('X'));
  Calls().clear();
  EXPECT_TRUE(key(VK_F6));
  // The button is a child of the tool bar, which is itself a child of the frame, hence the two
  // lookups. Its press arrives in Calls() and not in Accelerated().
  HWND tool = GetDlgItem(GetDlgItem(frame, WND_TOOLBAR_ID), ItemGetDlgItem(Find("Pushbutton:", "pbTool")));
  ASSERT_EQ(1u, Calls().size());
  EXPECT_EQ(0x2006u, Calls()[0].message);
  EXPECT_EQ(tool, Calls()[0].window);
  EXPECT_FALSE(key(VK_F7));
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

TEST_F(Menus, AnMdiWindowShowsItsActiveChildsMenuOrItsOwn) {
  HWND mdi = Build(Find("MDI Window:", "mdiMain"), TRUE);
  ASSERT_TRUE(mdi);
  HWND client = GetDlgItem(mdi, WND_CLIENT_CHILD_ID);
  HWND withMenu = ItemWindow(Find("Form Window:", "frmChildMenu"));
  HWND bare = ItemWindow(Find("Form Window:", "frmChildBare"));
  ASSERT_TRUE(withMenu && bare);
  // The MDI window carries the bars; its child with accessories only a tool bar.
  EXPECT_TRUE(GetDlgItem(mdi, WND_STATUSBAR_ID));
  // The child with accessories is wrapped in a frame of its own, so that frame, not the form, is
  // what the MDI client activates further down.
  HWND bareFrame = GetParent(bare);
  EXPECT_EQ("Tarn:AccFrame", Class(bareFrame));
  EXPECT_TRUE(GetDlgItem(bareFrame, WND_TOOLBAR_ID));
  EXPECT_FALSE(GetDlgItem(bareFrame, WND_STATUSBAR_ID));
  auto barText = [&] { return EntryText(GetMenu(mdi), 0); };
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(withMenu), 0);
  // The bar is built explicitly after each activation, so the checks don't depend on the
  // activation doing it.
  ASSERT_TRUE(WndBuildMenuBar(mdi, FALSE));
  EXPECT_EQ("Child", barText());
  // The target records whose menu the bar shows: the active child here, and 0 below when the MDI
  // window shows its own.
  EXPECT_EQ(withMenu, static_cast<HWND>(WndGetPropWordAt(mdi, WND_EXT_MENU_TARGET)));
  EXPECT_EQ(Find("Menu Item:", "Child"), WndMenuItemOfCommand(mdi, 0x400, 0, FALSE));
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(bareFrame), 0);
  ASSERT_TRUE(WndBuildMenuBar(mdi, FALSE));
  EXPECT_EQ("Own", barText());
  EXPECT_EQ(0, WndGetPropWordAt(mdi, WND_EXT_MENU_TARGET));
  // A child builds no bar of its own.
  EXPECT_TRUE(WndBuildMenuBar(withMenu, FALSE));
  EXPECT_EQ(0, GetMenu(withMenu));
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

TEST_F(Menus, ATrackedPopupCountsFromItsOwnBaseInItsOwnTable) {
  HWND plain = Build(Find("Form Window:", "frmPlain"), TRUE);
  // With the form's bar detached, the commands found below can only come from the tracked popup.
  SetMenu(plain, 0);
  HITEM file = Find("Popup Menu:", "&File");
  HMENU popup = WndMenuTrackPopup(plain, file);
  ASSERT_TRUE(popup);
  // The same scheme counts from 0x7100 here: position 0 gives 0x7101 and position 3 gives 0x7104,
  // clear of the ids on a menu bar.
  EXPECT_EQ(0x7101u, GetMenuItemID(popup, 0));
  EXPECT_EQ(0x7104u, GetMenuItemID(popup, 3));
  // Its commands are found without a menu bar, and only in its table.
  EXPECT_EQ(Find("Menu Item:", "E&xit"), WndMenuItemOfCommand(plain, 0x7104, 0, TRUE));
  EXPECT_EQ(0u, WndMenuItemOfCommand(plain, 0x7104, 0, FALSE));
  WndMenuInitPopup(plain, popup, 0, FALSE);
  EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_GRAYED);
  // A popup that belongs to no window's menu isn't destroyed along with a window, so it is
  // destroyed here.
  DestroyMenu(popup);
}

TEST_F(Menus, AnEditedMenuItemRebuildsTheDesignWindowsMenu) {
  HWND form = Build(Find("Form Window:", "frmPlain"), FALSE);
  ASSERT_TRUE(form);
  EXPECT_EQ("Only", EntryText(GetMenu(form), 0));
  HITEM only = Find("Menu Item:", "Only");
  ASSERT_TRUE(ItemSetDataFromText(only, 0xF00, "Renamed", 0, FALSE));
  // Changing the item's text alone is not relied on to reach the window; this call rebuilds the
  // menu, and the handle is fetched afresh afterwards.
  EXPECT_TRUE(WndRebuildMenusForItem(outline_, only));
  EXPECT_EQ("Renamed", EntryText(GetMenu(form), 0));
}

}  // namespace
}  // namespace wintest
