// Design sync of tool bars, accessory frames, display styles and graphics
// tiled to their parent.
#include <string>

#include "model/data_records.h"
#include "model/value_text.h"
#include "platform/user/test_support.h"
#include "tests/support/screen_compare.h"
#include "tests/windows/app_fixture.h"
#include "windows/accessory_frames.h"
#include "windows/child_clipping.h"
#include "windows/design_sync.h"
#include "windows/geometry_writeback.h"
#include "windows/item_attrs.h"
#include "windows/window_identity.h"

namespace wintest {
namespace {

// The status bar class and the form callback are in place before the outline is opened, and the
// tests build their windows after that. The edits then go through Change, which keeps the two
// halves of an edit in order: the value is stored first, and the window follows the stored value.
class DesignSyncBars : public AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    WndRegisterStatusBarClass(kInstance, "Tarn:StatusBar");
    WndSetHostCallback(38, WndHostFormCreate);
    Open("tests/windows/apps/bars_sync.apt");
  }
  // Stores a value as the outline editor would, then tells design sync.
  void Change(HITEM holder, WORD type, const char* value) {
    // A failed ASSERT leaves only this helper. The window is then not told of anything, and the
    // calling test runs on into its own checks.
    ASSERT_TRUE(ItemSetDataFromText(holder, type, value, 1, FALSE)) << type << " " << value;
    WndApplyAttrToWindow(outline_, holder, type);
  }
  static int Menu() { return GetSystemMetrics(SM_CYMENU); }
};

TEST_F(DesignSyncBars, ToolBarSettingsLayTheFrameOutAgain) {
  HITEM formItem = Find("Form Window:", "frmMain");
  HWND inner = Build(formItem, FALSE);
  ASSERT_TRUE(inner);
  // Build hands back the form itself. With accessories on, its parent is the frame that holds both
  // the form and the bars.
  HWND frame = GetParent(inner);
  ASSERT_EQ("Tarn:AccFrame", Class(frame));
  HWND tool = GetDlgItem(frame, WND_TOOLBAR_ID);
  ASSERT_TRUE(tool);
  HITEM barItem = Find("Tool Bar", "");
  ASSERT_TRUE(barItem);
  int bx = GetSystemMetrics(SM_CXBORDER);

  // The bar starts one border outside the frame and the form overlaps its far edge by one border,
  // so that borders coincide. With a border of 1 and a menu height of 20 the bar runs from -1 to
  // 60 and the form starts at 59.
  Change(barItem, itype::FormToolBarSide, "Left");
  RECT bar = ChildRect(tool);
  EXPECT_EQ(-bx, bar.left);
  EXPECT_EQ(3 * Menu(), bar.right);
  EXPECT_EQ(bar.right - bx, ChildRect(inner).left);

  Change(barItem, itype::FormToolBarSize, "0.5\"");
  RECT thinner = ChildRect(tool);
  EXPECT_NE(bar.right, thinner.right);
  EXPECT_EQ(thinner.right - bx, ChildRect(inner).left);

  // A hidden bar gives up its room: the form moves to -bx, where the bar itself used to start.
  Change(barItem, itype::FormToolBarVisible, "No");
  EXPECT_FALSE(IsWindowVisible(tool));
  EXPECT_EQ(-bx, ChildRect(inner).left);
}

TEST_F(DesignSyncBars, TurningAccessoriesOffOrOnMakesTheFormAgain) {
  HITEM formItem = Find("Form Window:", "frmMain");
  HWND inner = Build(formItem, FALSE);
  ASSERT_EQ("Tarn:AccFrame", Class(GetParent(inner)));
  // The item may hold the setting under either of two types, so the edit goes to the one it
  // already has.
  WORD setting = WndHasAttr(formItem, itype::AccesoriesEnabledYes) ? itype::AccesoriesEnabledYes
                                                                    : itype::AccesoriesEnabledNo;
  // The marker is global and keeps its value between changes; cleared here, a 1 afterwards can
  // only come from the next change.
  wndRecreatedMarker = 0;
  Change(formItem, setting, "No");
  EXPECT_EQ(1, wndRecreatedMarker);
  HWND plain = ItemWindow(formItem);
  ASSERT_TRUE(plain && IsWindow(plain));
  // Design sync made this window, not Build, so the test has to add it to made_ itself.
  made_.push_back(plain);
  EXPECT_FALSE(GetParent(plain) && Class(GetParent(plain)) == "Tarn:AccFrame");

  wndRecreatedMarker = 0;
  Change(formItem, setting, "Yes");
  EXPECT_EQ(1, wndRecreatedMarker);
  HWND again = ItemWindow(formItem);
  ASSERT_TRUE(again && IsWindow(again));
  // The frame is the outer window and the form its child, so it is the frame that is recorded.
  made_.push_back(GetParent(again));
  EXPECT_EQ("Tarn:AccFrame", Class(GetParent(again)));
  // A setting that matches the frame lays the bars out and makes nothing.
  wndRecreatedMarker = 0;
  Change(formItem, itype::StatusBarVisible, "No");
  EXPECT_EQ(0, wndRecreatedMarker);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(GetParent(again), WND_STATUSBAR_ID)));
}

TEST_F(DesignSyncBars, TheDisplayStyleSetsTheEtchedFlags) {
  HITEM formItem = Find("Form Window:", "frmPlain");
  HWND form = Build(formItem, FALSE);
  ASSERT_TRUE(form);
  EXPECT_FALSE(WndFormHasFlag(form, 0x100));
  Change(formItem, itype::FormDispStyle, "Etched");
  // One display style governs both flags: Etched sets 0x100 and 0x200 together, and Standard has
  // to clear both.
  EXPECT_TRUE(WndFormHasFlag(form, 0x100) && WndFormHasFlag(form, 0x200));
  Change(formItem, itype::FormDispStyle, "Standard");
  EXPECT_FALSE(WndFormHasFlag(form, 0x100) || WndFormHasFlag(form, 0x200));
}

TEST_F(DesignSyncBars, ATiledPictureGoesBeneathTheOtherGraphics) {
  HWND form = Build(Find("Form Window:", "frmPlain"), FALSE);
  ASSERT_TRUE(form);
  HITEM picItem = Find("Picture:", "picLogo");
  HWND pic = ItemWindow(picItem), frame = ItemWindow(Find("Frame", ""));
  ASSERT_TRUE(pic && frame);
  // GW_HWNDNEXT walks from the top of the z-order downwards, so a lies below b when the walk from
  // b meets it. Windows that are not siblings never meet and give false.
  auto below = [](HWND a, HWND b) {
    for (HWND w = GetWindow(b, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
      if (w == a) return true;
    return false;
  };
  Change(picItem, itype::TileToParent, "Yes");
  EXPECT_TRUE(WndIsTiledToParent(pic));
  EXPECT_TRUE(below(pic, frame));
  Change(picItem, itype::TileToParent, "No");
  EXPECT_FALSE(WndIsTiledToParent(pic));
  // Untiled graphics follow the outline: the picture comes after the frame.
  EXPECT_TRUE(below(frame, pic));
}

TEST_F(DesignSyncBars, AnEtchedToolBarKeepsTheWiderBorder) {
  HWND inner = Build(Find("Form Window:", "frmMain"), FALSE);
  ASSERT_TRUE(inner);
  HWND tool = GetDlgItem(GetParent(inner), WND_TOOLBAR_ID);
  HITEM barItem = Find("Tool Bar", "");
  ASSERT_TRUE(tool && barItem);
  // Measures the top border as the distance from the window's upper edge to its client area, both
  // in screen coordinates. A window top of 100 with a client origin at 101 gives 1.
  auto inset = [&] {
    RECT w;
    GetWindowRect(tool, &w);
    POINT p{0, 0};
    ClientToScreen(tool, &p);
    return p.y - w.top;
  };
  int by = GetSystemMetrics(SM_CYBORDER);
  EXPECT_EQ(by, inset());
  Change(barItem, itype::FormDispStyle, "Etched");
  EXPECT_EQ(2 * by, inset());
  Change(barItem, itype::FormDispStyle, "Standard");
  EXPECT_EQ(by, inset());
}

// The layout adds the border to the bar's thickness; storing it back takes
// it off again, so an unchanged bar stores nothing and never grows.
TEST_F(DesignSyncBars, StoringAnUnchangedToolBarKeepsItsSize) {
  HWND inner = Build(Find("Form Window:", "frmMain"), FALSE);
  ASSERT_TRUE(inner);
  HWND tool = GetDlgItem(GetParent(inner), WND_TOOLBAR_ID);
  HITEM barItem = Find("Tool Bar", "");
  ASSERT_TRUE(tool && barItem);
  // Both sides are tried because the thickness is the height of a top bar but the width of a left
  // one.
  for (const char* side : {"Top", "Left"}) {
    SCOPED_TRACE(side);
    Change(barItem, itype::FormToolBarSide, side);
    RECT before = ChildRect(tool);
    ASSERT_TRUE(WndStoreWindowGeometry(tool));
    // No size may appear in the item: a stored one would turn the default into a fixed value.
    LONG units = 0;
    EXPECT_FALSE(WndAttrCoord(barItem, itype::FormToolBarSize, &units)) << "still the default size";
    // A second layout would bring out any growth. If a bar of 60 were stored with its border of 1
    // as 61, this layout would make it 62.
    WndLayoutFormBars(GetParent(inner));
    RECT after = ChildRect(tool);
    EXPECT_EQ(before.right - before.left, after.right - after.left);
    EXPECT_EQ(before.bottom - before.top, after.bottom - after.top);
  }
}

TEST_F(DesignSyncBars, ALeftToolBarAsItLooks) {
  HWND inner = Build(Find("Form Window:", "frmMain"), FALSE);
  ASSERT_TRUE(inner);
  HWND frame = GetParent(inner);
  // The comparison reads the real screen, so the frame is moved to a set place and keeps its size
  // and z-order.
  SetWindowPos(frame, 0, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Change(Find("Tool Bar", ""), itype::FormToolBarSide, "Left");
  // Pending paint messages have to be handled first, or the picture would be taken of a half-drawn
  // frame.
  tarn::user::pump_until_idle();
  RECT r;
  GetWindowRect(frame, &r);
  testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                     testsupport::SourcePath("tests/windows/refs/tool_bar_left_design.png"),
                                     "tool_bar_left_design.png");
}

}  // namespace
}  // namespace wintest
