// The outline tool bar's buttons as the sets in WIN.INI place them: the
// default groups in one row, a stored tool set or group list, new rows,
// the bar's height with and without captions, and the bar as it looks.
#include "app_fixture.h"

#include "model/data_records.h"
#include "model/item_find.h"

#include <cstring>
#include <vector>

#include "platform/kernel/bytes.h"
#include "platform/user/user.h"
#include "shell/app/frame_state.h"
#include "shell/app/tool_bar_fill.h"
#include "shell/app/toolbar_config.h"
#include "shell/prefs/prefs.h"
#include "tests/support/screen_compare.h"
#include "windows/button_bar.h"

namespace {

using apptest::AppTest;

struct Placed {
  WORD command;
  RECT rect, picture;
  std::string caption;
};
std::vector<Placed> placed;
WPARAM rows = 0;

// Stands for the bar: keeps what the fill hands it.
LRESULT RecorderProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == BBM_RESET) placed.clear(), rows = 1;
  if (m == BBM_SETOWNERVALUE) rows = wp;
  if (m == BBM_ADDBUTTON) {
    const BYTE* d = reinterpret_cast<const BYTE*>(lp);
    auto rect = [&](int at) {
      return RECT{static_cast<short>(tarn::get16(d + at)), static_cast<short>(tarn::get16(d + at + 2)),
                  static_cast<short>(tarn::get16(d + at + 4)), static_cast<short>(tarn::get16(d + at + 6))};
    };
    placed.push_back({tarn::get16(d), rect(2), rect(10), reinterpret_cast<const char*>(d + 20)});
  }
  return DefWindowProc(w, m, wp, lp);
}

class ToolBarLayoutTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    // The shots are of the bar alone: the sample's form would cover it.
    if (HWND form = ItemWindow(ItemFindByTypePath(0, 29, 1))) ShowWindow(form, SW_HIDE);
    WNDCLASS wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.lpszClassName = "TbRecorder";
    RegisterClass(&wc);
    recorder = CreateWindow("TbRecorder", "", WS_CHILD, 0, 0, 10, 10, hwndOutlineFrame, 0, 0, nullptr);
  }
  // Reads the sets again as start-up does, and places them.
  void Place(const std::vector<WORD>& tools, const std::vector<WORD>& groups) {
    EdcWriteIntList(kPrefToolBarTools, tools.data(), static_cast<WORD>(tools.size()));
    EdcWriteIntList(kPrefToolBarGroups, groups.data(), static_cast<WORD>(groups.size()));
    OedToolBarLoadSets();
    OedToolBarFillOutline(recorder, oedToolGroupList);
  }
  static std::vector<WORD> Commands() {
    std::vector<WORD> ids;
    for (const Placed& p : placed) ids.push_back(p.command);
    return ids;
  }
  HWND recorder = 0;
};

TEST_F(ToolBarLayoutTest, TheDefaultBarIsOneRowOfTheIncludedGroups) {
  Place({}, {});
  EXPECT_EQ(Commands(), (std::vector<WORD>{514, 515, 519, 506, 505, 516, 524, 800, 608, 609, 859, 772, 804, 402,
                                            816, 849, 856, 854, 857, 869, 841, 842, 525}));
  EXPECT_EQ(rows, 1u);
  // Buttons 25 wide overlap by a pixel; a group begins 10 pixels on.
  EXPECT_EQ(placed[0].rect.left, 6);
  EXPECT_EQ(placed[1].rect.left, 30);
  EXPECT_EQ(placed[3].rect.left, 6 + 3 * 24 + 10);
  EXPECT_EQ(placed[0].rect.bottom - placed[0].rect.top, 22);
  EXPECT_EQ(placed[0].picture.left, 8);
  EXPECT_EQ(placed[0].picture.right - placed[0].picture.left, 20);
  EXPECT_EQ(placed[0].caption, "New");
  HWND bar = GetDlgItem(hwndOutlineFrame, kOedToolBarId);
  EXPECT_EQ(OedToolBarHeight(bar), 28);
  oedToolBarMetrics = &kOedMetricsWithCaptions;
  OedToolBarFillOutline(bar, oedToolGroupList);
  EXPECT_EQ(OedToolBarHeight(bar), 42);
}

TEST_F(ToolBarLayoutTest, StoredToolsAndGroupsChooseWhatIsShown) {
  // Only the tools listed, whatever their groups.
  Place({514, 515}, {});
  EXPECT_EQ(Commands(), (std::vector<WORD>{514, 515}));
  // Three groups named, one twice: those in their stored order, then the
  // nine others excluded in table order.
  Place({}, {512, 1, 2, 1, 512, 0, 1, 1});
  EXPECT_EQ(Commands(), (std::vector<WORD>{525, 506, 505, 516, 524, 514, 515, 519}));
  const WORD expected[12][2] = {{512, 1}, {2, 1}, {1, 1}, {4, 0},  {16, 0},  {1024, 0},
                                {8, 0},   {2048, 0}, {32, 0}, {64, 0}, {128, 0}, {256, 0}};
  for (int g = 0; g < 12; ++g) {
    EXPECT_EQ(OedGroupMask(oedToolGroupList, g), expected[g][0]) << g;
    EXPECT_EQ(OedGroupFlags(oedToolGroupList, g), expected[g][1]) << g;
  }
}

TEST_F(ToolBarLayoutTest, NewRowsBeginOnlyBeforeAGroupThatPlacesButtons) {
  // File with the new-row bit, Edit: two rows.
  Place({}, {1, 3, 2, 1});
  ASSERT_EQ(rows, 2u);
  EXPECT_EQ(placed[3].rect.left, 6);
  EXPECT_EQ(placed[3].rect.top, 2 + 27);
  // The last group to place anything asks for a new row: no empty row.
  Place({}, {1, 1, 2, 3});
  EXPECT_EQ(rows, 1u);
  // An excluded group with the bit still breaks the row after File.
  Place({}, {1, 1, 4, 2, 2, 1});
  EXPECT_EQ(rows, 2u);
  // ... but not before anything was placed.
  Place({}, {4, 2, 1, 1});
  EXPECT_EQ(rows, 1u);
}

TEST_F(ToolBarLayoutTest, TheBarAsItLooks) {
  MaiPrefSetInt(kPrefShowToolBar, 1);
  HWND bar = GetDlgItem(hwndOutlineFrame, kOedToolBarId);
  ShowWindow(bar, SW_SHOWNA);
  OedToolBarFillOutline(bar, oedToolGroupList);
  OedFrameLayout(hwndOutlineFrame);
  tarn::user::pump_until_idle();
  RECT r;
  GetWindowRect(bar, &r);
  ASSERT_EQ(r.bottom - r.top, 28);
  testsupport::ExpectScreenLooksLike(r.left, r.top, 640, r.bottom - r.top,
                                     testsupport::SourcePath("tests/shell/app/refs/tool_bar.png"), "tool_bar.png");
}

}  // namespace
