// A design window's own commands reached through its system menu: pinning
// to the outline frame, View Outline, Close (the item is no longer shown
// at design time) and outline commands from the copied popups, with the
// menu's state set as it opens.
#include "app_fixture.h"

#include "model/data_records.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/user/menus.h"
#include "platform/user/user_constants.h"
#include "shell/app/design_window_proc.h"
#include "shell/app/tool_windows.h"
#include "shell/edc/edc.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/outline_commands.h"
#include "shell/prefs/prefs.h"
#include "windows/item_attrs.h"
#include "model/item_find.h"
#include "model/outline.h"
#include "windows/item_create.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/value_text.h"
#include "shell/app/outline_frame.h"
#include "shell/app/pin_button.h"
#include "shell/frame/edit_commands.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

class DesignWindowProcTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    MaiPrefSetInt(kPrefDesignWindowPinning, 0);
    form = OedNewTopLevelWindowItem(1);
    ASSERT_TRUE(form);
    // Automatic pinning pins a new design window; the tests start unpinned.
    SetWindowWord(form, GWW_HWNDPARENT, 0);
  }
  void Command(UINT id) { SendMessage(form, WM_SYSCOMMAND, id, 0); }
  // The system menu as it opens.
  UINT Opened(UINT id) {
    HMENU menu = GetSystemMenu(form, FALSE);
    SendMessage(form, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 1));
    return GetMenuState(menu, id, MF_BYCOMMAND);
  }
  HWND form = 0;
};

TEST_F(DesignWindowProcTest, PinnedToOutlineTogglesTheFrameAsOwner) {
  EXPECT_FALSE(EdcIsOwnedTopWindow(form));
  EXPECT_FALSE(Opened(kDesignPinned) & MF_CHECKED);
  Command(kDesignPinned);
  EXPECT_EQ(GetWindowWord(form, GWW_HWNDPARENT), hwndOutlineFrame);
  EXPECT_TRUE(Opened(kDesignPinned) & MF_CHECKED);
  // View Outline unpins, as activating a view does.
  Command(kDesignViewOutline);
  EXPECT_FALSE(EdcIsOwnedTopWindow(form));
  // Manual pinning still takes the command; None grays it and pins nothing.
  MaiPrefSetInt(kPrefDesignWindowPinning, 1);
  Command(kDesignPinned);
  EXPECT_TRUE(EdcIsOwnedTopWindow(form));
  Command(kDesignPinned);
  MaiPrefSetInt(kPrefDesignWindowPinning, 2);
  EXPECT_TRUE(Opened(kDesignPinned) & MF_GRAYED);
  Command(kDesignPinned);
  EXPECT_FALSE(EdcIsOwnedTopWindow(form));
}

TEST_F(DesignWindowProcTest, CopiedCommandsRunAsOutlineCommandsAndShowTheirState) {
  ASSERT_FALSE(temporaryPositioning);
  EXPECT_FALSE(Opened(602) & MF_CHECKED);
  Command(602);
  EXPECT_TRUE(temporaryPositioning);
  EXPECT_TRUE(Opened(602) & MF_CHECKED);
  // Show Window: the application has window items; Bring to Front needs
  // marked graphics.
  EXPECT_FALSE(Opened(608) & MF_GRAYED);
  EXPECT_TRUE(Opened(806) & MF_GRAYED);
  EXPECT_FALSE(Opened(865) & MF_GRAYED);
  Command(602);
  EXPECT_FALSE(temporaryPositioning);
}

TEST_F(DesignWindowProcTest, CloseHidesTheWindowAtDesignTime) {
  HITEM item = ItemOfWindow(form);
  ASSERT_TRUE(item);
  ASSERT_TRUE(WndAttrYes(item, itype::DesignVisible));
  Command(SC_CLOSE);
  EXPECT_FALSE(IsWindow(form));
  EXPECT_FALSE(WndAttrYes(item, itype::DesignVisible));
  EXPECT_EQ(ItemWindow(item), 0u);
}

// A new design window is pinned to the outline frame under Automatic
// pinning only.
TEST_F(DesignWindowProcTest, ANewDesignWindowIsPinnedUnderAutomaticPinning) {
  struct Case {
    int pinning;
    BOOL pinned;
  };
  for (const Case& c : {Case{0, TRUE}, Case{1, FALSE}, Case{2, FALSE}}) {
    SCOPED_TRACE(c.pinning);
    MaiPrefSetInt(kPrefDesignWindowPinning, c.pinning);
    for (int type : {1, 2}) {
      HWND w = OedNewTopLevelWindowItem(type);
      ASSERT_TRUE(w);
      EXPECT_EQ(c.pinned, EdcIsOwnedTopWindow(w)) << type;
      if (c.pinned) {
        EXPECT_EQ(hwndOutlineFrame, reinterpret_cast<HWND>(GetWindowWord(w, GWW_HWNDPARENT)));
      }
    }
  }
}

TEST_F(DesignWindowProcTest, TableWindowsGetTheDesignItemsToo) {
  HWND table = OedNewTopLevelWindowItem(2);
  ASSERT_TRUE(table);
  SetWindowWord(table, GWW_HWNDPARENT, 0);
  HMENU menu = GetSystemMenu(table, FALSE);
  EXPECT_NE(GetMenuState(menu, kDesignPinned, MF_BYCOMMAND), UINT(-1));
  EXPECT_EQ(GetMenuState(menu, 602, MF_BYCOMMAND), UINT(-1));  // no placing on a table
  EXPECT_EQ(OedDesignSysCommand(table, kDesignPinned), 1);
  EXPECT_TRUE(EdcIsOwnedTopWindow(table));
}

TEST_F(DesignWindowProcTest, ThePinButtonSitsLeftOfTheCaptionBoxes) {
  const struct {
    DWORD style;
    int boxes;
  } kCases[] = {{WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 2},
                {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 1},
                {WS_CAPTION, 0}};
  int box = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXSIZE);
  for (const auto& c : kCases) {
    HWND w = CreateWindow("BUTTON", "w", WS_POPUP | c.style, 10, 10, 300, 120, 0, 0, 0, nullptr);
    ASSERT_TRUE(w);
    RECT r;
    EdcPinButtonRect(w, &r);
    EXPECT_EQ(300 - GetSystemMetrics(SM_CXBORDER) - c.boxes * box, r.right) << c.boxes;
    EXPECT_EQ(box, r.right - r.left);
    DestroyWindow(w);
  }
}

TEST_F(DesignWindowProcTest, APressReleasedOverThePinButtonTogglesThePinning) {
  MaiPrefSetInt(kPrefDesignWindowPinning, 1);
  RECT button, w;
  EdcPinButtonRect(form, &button);
  GetWindowRect(form, &w);
  POINT on{w.left + (button.left + button.right) / 2, w.top + (button.top + button.bottom) / 2};
  auto press = [&](POINT p) {
    return SendMessage(form, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
  };
  // The moves and the release reach whichever window holds the capture.
  auto release = [&](POINT screen) {
    HWND holder = GetCapture();
    ASSERT_TRUE(holder);
    POINT c = screen;
    ScreenToClient(holder, &c);
    SendMessage(holder, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  };
  BOOL pinned = EdcIsOwnedTopWindow(form);
  press(on);
  EXPECT_TRUE(GetCapture());
  release(on);
  EXPECT_EQ(GetCapture(), HWND(0));
  EXPECT_NE(pinned, EdcIsOwnedTopWindow(form));
  // Released off the button: nothing changes.
  press(on);
  POINT off{on.x - 200, on.y + 60};
  release(off);
  EXPECT_NE(pinned, EdcIsOwnedTopWindow(form));
  // A press beside the button, or outside the caption, is not the button's.
  LRESULT r = 0;
  POINT beside{w.left + button.left - 30, on.y};
  EXPECT_FALSE(MaiPinHitTest(&r, form, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(beside.x, beside.y)));
  EXPECT_FALSE(MaiPinHitTest(&r, form, WM_NCLBUTTONDOWN, HTLEFT, MAKELPARAM(on.x, on.y)));
  // Without pinning there is no button.
  MaiPrefSetInt(kPrefDesignWindowPinning, 2);
  EXPECT_FALSE(MaiPinHitTest(&r, form, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(on.x, on.y)));
}

// A form with a menu bar, shown at design time.
class DesignMenuTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    apptest::WriteFile(Path("menus.apt"),
                       ".head 0 +  Application Description: menus\n.head 1 -  Outline Version - 4.0.22\n"
                       ".head 1 +  Form Window: frmMenus\n.head 2 -  Title: Menus\n.head 2 -  Accesories Enabled? Yes\n"
                       ".head 2 -  Visible? Yes\n"
                       ".head 2 +  Menu\n.head 3 +  Popup Menu: &File\n.head 4 -  Menu Item: &Save\n"
                       ".head 4 -  Menu Item: &Close\n");
    ASSERT_TRUE(Start("menus.apt"));
    HITEM form = 0;
    for (HITEM c = ItemFirstChild(ItemFindByTypePath(0, 29)); c; c = ItemNextSibling(c))
      if (ItemGetType(c) == 1) form = c;
    ASSERT_TRUE(form);
    // Its design window, as the designer makes it.
    window = WndCreateItemWindow(OutlCurrentIndex(), form, 0, 0, 0);
    if (window && !GetMenu(window) && GetParent(window)) window = GetParent(window);
  }
  static std::string Text(HITEM h) {
    int n = 0;
    LPCSTR t = h ? ItemGetValueText(h, kOwnTypeProperty, FALSE, &n, nullptr) : nullptr;
    return std::string(t ? t : "", t ? static_cast<size_t>(n) : 0);
  }
  HWND window = 0;
};

TEST_F(DesignMenuTest, ChoosingInTheFormsOwnMenuShowsItsItemInTheOutline) {
  ASSERT_TRUE(window);
  HMENU bar = GetMenu(window);
  ASSERT_TRUE(bar);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_TRUE(file);
  UINT close = GetMenuItemID(file, 1);
  SendMessage(window, WM_MENUSELECT, close, MAKELPARAM(0, file));
  EXPECT_EQ("&Close", Text(FirstMarked()));
  // The popup itself shows its Popup Menu item; the system menu nothing.
  SendMessage(window, WM_MENUSELECT, reinterpret_cast<WPARAM>(file), MAKELPARAM(MF_POPUP, bar));
  EXPECT_EQ("&File", Text(FirstMarked()));
  SendMessage(window, WM_MENUSELECT, SC_CLOSE, MAKELPARAM(MF_SYSMENU, GetSystemMenu(window, FALSE)));
  EXPECT_EQ("&File", Text(FirstMarked()));
}

}  // namespace
