// The print job inside the environment: its state in the print settings
// record, the environment's windows disabled while the abort box runs
// through the main loop's modeless list, and Cancel ending the job.
#include "app_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/user/dialogs.h"
#include "platform/user/test_support.h"
#include "shell/loop/modeless_list.h"
#include "shell/print/print_record.h"
#include "tests/windows/printed_pages.h"
#include "windows/print_job.h"
#include "windows/prt_abort.h"

namespace {

using apptest::AppTest;

// What the first band saw of the environment.
struct Seen {
  HWND box = 0;
  BOOL frameEnabled = TRUE;
  bool listed = false;
  std::string application;
  bool cancel = false;
  int bands = 0, ends = 0;
};
Seen seen;
HWND frame = 0;

BOOL OnePage(HDC, int code, const RECT* rect) {
  if (code == PRT_PAGE_END) ++seen.ends;
  if (code != PRT_PAGE_BAND || IsRectEmpty(rect)) return TRUE;
  if (seen.bands++ == 0) {
    seen.box = PsWord(kPsAbortBox);
    seen.frameEnabled = IsWindowEnabled(frame);
    std::vector<HWND> list = MaiModelessDialogs();
    seen.listed = std::find(list.begin(), list.end(), seen.box) != list.end();
    char text[64] = "";
    GetDlgItemText(seen.box, kPrtAbortAppName, text, sizeof text);
    seen.application = text;
    if (seen.cancel) {
      RECT r;
      GetWindowRect(GetDlgItem(seen.box, IDCANCEL), &r);
      tarn::user::inject_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
  }
  return seen.bands < 3;  // three pages, when not cancelled
}

class PrintJobTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    ASSERT_NE(OedPrintSettings, nullptr);
    frame = hwndOutlineFrame;
    seen = Seen{};
  }
};

TEST_F(PrintJobTest, TheJobDisablesTheEnvironmentAndKeepsItsStateInTheRecord) {
  EXPECT_TRUE(PrtRunJob(frame, OnePage));
  ASSERT_TRUE(seen.box);
  EXPECT_FALSE(seen.frameEnabled);
  EXPECT_TRUE(seen.listed);
  EXPECT_NE(seen.application.find("sample"), std::string::npos) << seen.application;
  EXPECT_EQ(seen.ends, 1);
  EXPECT_EQ(printtest::PdfPages(Path("Printed")), 3);
  // Afterwards: the box gone from the screen and the list, the frame back.
  EXPECT_FALSE(IsWindow(seen.box));
  std::vector<HWND> list = MaiModelessDialogs();
  EXPECT_EQ(std::find(list.begin(), list.end(), seen.box), list.end());
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_EQ(PsWord(kPsAbortFlag), 0);
  EXPECT_EQ(PsWord(kPsAbortBox), 0);
  EXPECT_EQ(PsWord(kPsDisabledWindows), 0);
}

TEST_F(PrintJobTest, CancelLeavesTheAbortFlagSetAndNothingPrinted) {
  seen.cancel = true;
  EXPECT_FALSE(PrtRunJob(frame, OnePage));
  EXPECT_EQ(seen.bands, 1);
  EXPECT_EQ(seen.ends, 0);
  EXPECT_EQ(PsWord(kPsAbortFlag), 1);
  EXPECT_FALSE(IsWindow(seen.box));
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_EQ(printtest::PdfPages(Path("Printed")), 0);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
