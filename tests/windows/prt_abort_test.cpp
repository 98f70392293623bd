// The print job's band loop and its abort box: the box's texts and place,
// Cancel ending the job, and jobs that run to their end or cannot start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/msgbox.h"
#include "platform/kernel/profile.h"
#include "platform/printer/printer.h"
#include "platform/user/dialogs.h"
#include "platform/user/menus.h"
#include "platform/user/test_support.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/windows/printed_pages.h"
#include "tests/windows/printer_fixture.h"
#include "windows/print_job.h"
#include "windows/prt_abort.h"
#include "windows/prt_job_services.h"

namespace {

constexpr char kPrinterSection[] = "Tarnwick PDF,PDF:";

// What the band procedure was given, and what it answers: TRUE for the
// first `pagesWanted - 1` pages, FALSE on the last.
struct Bands {
  // Every code in the order received, so a test can compare the whole call sequence at once.
  std::vector<int> codes;
  int page = 1, pagesWanted = 1;
  // A plain function pointer, so a lambda stored here cannot capture; what it hands back to a test
  // has to go through statics.
  void (*onFirstBand)() = nullptr;
  bool firstBandSeen = false;
};
// Global because the band procedure's parameters leave no room for a context pointer. SetUp resets
// it, and tests that run several jobs reset it again before each one.
Bands bands;

BOOL Band(HDC, int code, const RECT* rect) {
  bands.codes.push_back(code);
  // The page is raised before the answer is worked out. With pagesWanted 2, the bands of page one
  // answer 1 < 2, TRUE; PRT_PAGE_NEXT makes the page 2 and answers FALSE itself, as do the calls
  // after it.
  if (code == PRT_PAGE_NEXT) ++bands.page;
  // Empty bands do not count as the first. The flag is set before the hook is called, so a nested
  // band could not run the hook a second time.
  if (code == PRT_PAGE_BAND && !IsRectEmpty(rect) && !bands.firstBandSeen) {
    bands.firstBandSeen = true;
    if (bands.onFirstBand) bands.onFirstBand();
  }
  return bands.page < bands.pagesWanted;
}

// The shell's side, recorded.
struct Shell {
  std::vector<int> disableModes;
  std::vector<HWND> registered, unregistered;
} shell;
// Storage the job gets through the `record` service. It has static lifetime, so the captureless
// lambda can return its address.
BYTE record[64];

// Returned by value: the caller keeps it in a local and installs that local's address, which has
// to stay alive while the job runs.
PrtJobServices RecordingServices() {
  PrtJobServices s;
  s.record = [] { return static_cast<LPBYTE>(record); };
  s.disableAppWindows = [](HWND, int mode, HLOCAL list) -> HLOCAL {
    shell.disableModes.push_back(mode);
    // 77 is a made-up list handle. The later call with another mode must bring the same value
    // back, which shows that the job kept it in between.
    if (mode == 0) return HLOCAL(77);
    EXPECT_EQ(list, HLOCAL(77));
    return 0;
  };
  s.registerModeless = [](HWND d) { shell.registered.push_back(d); };
  s.unregisterModeless = [](HWND d) { shell.unregistered.push_back(d); };
  s.applicationName = [] { return "ORDERS.APP"; };
  return s;
}

class PrintJobTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // set-up would go on with no printer installed.
    if (HasFatalFailure()) return;
    bands = Bands{};
    shell = Shell{};
    // Filled with a non-zero byte so that a zero found after a job must have been written by it.
    std::fill(std::begin(record), std::end(record), BYTE(0xEE));
    PrtSetJobServices(nullptr);
    form = Form();
  }
  void TearDown() override {
    // The installed services were a local of the test body, which has already ended, so the
    // pointer is dropped before the base tears down.
    PrtSetJobServices(nullptr);
    PrinterTest::TearDown();
  }
  // Counts what has been printed since the test began; 0 while the folder does not exist.
  int Pages() { return printtest::PdfPages(dir.path() + "/Printed"); }

  HWND form = 0;
};

// Zero when no box is up, so it serves both as a handle and as a test for the box.
HWND AbortBox() { return PrtJobWord(kPrtJobAbortBox); }

std::vector<std::string> ChildTexts(HWND w) {
  std::vector<std::string> texts;
  for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char text[64] = "";
    GetWindowText(c, text, sizeof text);
    texts.push_back(text);
  }
  return texts;
}

TEST_F(PrintJobTest, TheAbortBoxNamesProgramAndApplicationAndGraysClose) {
  PrtJobServices s = RecordingServices();
  PrtSetJobServices(&s);
  // Static because the hook below cannot capture. Statics outlive one run of the test, so `seen`
  // is cleared before the job.
  static HWND seen;
  static std::string title, app;
  static std::vector<std::string> texts;
  static UINT closeState;
  static BOOL visible;
  seen = 0;
  bands.onFirstBand = [] {
    seen = AbortBox();
    char text[64] = "";
    GetWindowText(seen, text, sizeof text);
    title = text;
    GetDlgItemText(seen, kPrtAbortAppName, text, sizeof text);
    app = text;
    texts = ChildTexts(seen);
    // Taken while the band prints, since the box is destroyed by the time PrtRunJob returns.
    visible = IsWindowVisible(seen);
    // Sends the message a window gets before its menu opens, so the state read next is the one a
    // user opening the menu would meet.
    SendMessage(seen, WM_INITMENU, GetSystemMenu(seen, FALSE), 0);
    closeState = GetMenuState(GetSystemMenu(seen, FALSE), SC_CLOSE, MF_BYCOMMAND);
  };
  EXPECT_TRUE(PrtRunJob(form, Band));
  ASSERT_TRUE(seen);
  EXPECT_EQ(title, "Tarnwick");
  EXPECT_EQ(app, "ORDERS.APP");
  EXPECT_EQ(texts, (std::vector<std::string>{"Sending", "ORDERS.APP", "to Printer", "Cancel"}));
  EXPECT_TRUE(visible);
  EXPECT_TRUE(closeState & MF_GRAYED);
  // Registered with the main loop while up, gone and unregistered after.
  EXPECT_EQ(shell.registered, std::vector<HWND>{seen});
  EXPECT_EQ(shell.unregistered, std::vector<HWND>{seen});
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_EQ(shell.disableModes, (std::vector<int>{0, 1}));
  // The job's state is the installed record's.
  EXPECT_EQ(PrtJobWord(kPrtJobAbortFlag), 0);
  EXPECT_EQ(PrtJobWord(kPrtJobAbortBox), 0);
  EXPECT_EQ(PrtJobWord(kPrtJobDisabledWindows), 0);
  // SetUp left 0xEE here, so zero proves that the job used the installed record.
  EXPECT_EQ(record[0], 0);
  EXPECT_EQ(Pages(), 1);
}

TEST_F(PrintJobTest, TheAbortBoxLiesOverItsOwnerInsideTheScreen) {
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    RECT owner;
    bool minimised;
  } cases[] = {
      {{100, 80, 500, 380}, false},
      {{sw - 60, sh - 40, sw + 300, sh + 200}, false},  // mostly off the screen
      {{100, 80, 500, 380}, true},
  };
  for (const Case& c : cases) {
    MoveWindow(form, c.owner.left, c.owner.top, c.owner.right - c.owner.left, c.owner.bottom - c.owner.top, FALSE);
    if (c.minimised) ShowWindow(form, SW_MINIMIZE);
    HWND box = PrtCreateAbortBox(form);
    ASSERT_TRUE(box);
    RECT r;
    GetWindowRect(box, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, sw);
    EXPECT_LE(r.bottom, sh);
    // The first owner's centre is x (100 + 500) / 2 = 300. The second's is sw + 120, past the
    // edge, so the box is expected flush right with its centre at sw - w / 2. A minimised owner
    // gives the screen's centre. Only the right and bottom edges are clamped, as no case puts the
    // owner off the left or top.
    int cx = c.minimised ? sw / 2 : std::min((c.owner.left + c.owner.right) / 2, sw - w / 2);
    int cy = c.minimised ? sh / 2 : std::min((c.owner.top + c.owner.bottom) / 2, sh - h / 2);
    // One pixel of slack covers the rounding when odd sizes are halved.
    EXPECT_NEAR((r.left + r.right) / 2, cx, 1) << c.owner.left;
    EXPECT_NEAR((r.top + r.bottom) / 2, cy, 1) << c.owner.top;
    PrtCloseAbortBox();
    EXPECT_FALSE(IsWindow(box));
    if (c.minimised) ShowWindow(form, SW_RESTORE);
  }
}

// The user's ways of cancelling, each made while the first band prints.
void ClickCancel() {
  RECT r;
  GetWindowRect(GetDlgItem(AbortBox(), IDCANCEL), &r);
  tarn::user::inject_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
// The key is sent to no particular window, so reaching the box is left to the keyboard focus.
void PressEnter() { tarn::user::inject_key(VK_RETURN); }
void PressEscape() { tarn::user::inject_key(VK_ESCAPE); }

TEST_F(PrintJobTest, CancelInTheAbortBoxEndsTheJobWithNothingMorePrinted) {
  // Three bands a page, and five pages below, leave plenty to print after the first band, so a
  // cancel that came too late would show up in the codes.
  WriteProfileString(kPrinterSection, "Bands", "3");
  struct Case {
    const char* name;
    void (*cancel)();
  } cases[] = {{"click", ClickCancel}, {"enter", PressEnter}, {"escape", PressEscape}};
  for (const Case& c : cases) {
    PrtJobServices s = RecordingServices();
    PrtSetJobServices(&s);
    bands = Bands{};
    bands.pagesWanted = 5;
    bands.onFirstBand = c.cancel;
    shell = Shell{};
    EXPECT_FALSE(PrtRunJob(form, Band)) << c.name;
    // One band was drawn; no further band and no end.
    EXPECT_EQ(bands.codes, (std::vector<int>{PRT_PAGE_START, PRT_PAGE_BAND})) << c.name;
    EXPECT_TRUE(PrtJobAborted()) << c.name;
    EXPECT_EQ(PrtJobWord(kPrtJobAbortBox), 0) << c.name;
    // An ASSERT, because the next line indexes the first element.
    ASSERT_EQ(shell.registered.size(), 1u) << c.name;
    EXPECT_FALSE(IsWindow(shell.registered[0])) << c.name;
    EXPECT_EQ(shell.unregistered, shell.registered) << c.name;
    EXPECT_EQ(shell.disableModes, (std::vector<int>{0, 1})) << c.name;
    EXPECT_EQ(Pages(), 0) << c.name;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PrintJobTest, AJobWithoutCancelGivesEveryBandAndEnds) {
  WriteProfileString(kPrinterSection, "Bands", "3");
  // Short names keep the expected sequences readable as one line per case.
  constexpr int S = PRT_PAGE_START, B = PRT_PAGE_BAND, N = PRT_PAGE_NEXT, E = PRT_PAGE_END;
  struct Case {
    int pagesWanted;
    std::vector<int> codes;
  } cases[] = {
      // FALSE from every band: one page.
      {1, {S, B, B, B, E}},
      // An empty band follows every next page.
      {2, {S, B, B, B, N, B, B, B, B, E}},
  };
  // The folder is not emptied between cases, so the count grows: 1 after the first job, 1 + 2 = 3
  // after the second.
  int printed = 0;
  for (const Case& c : cases) {
    bands = Bands{};
    bands.pagesWanted = c.pagesWanted;
    // No services are installed here, so this also covers a job that runs without the shell's
    // side.
    EXPECT_TRUE(PrtRunJob(form, Band));
    // For two pages, the four bands after N are the empty one and the three of page two.
    EXPECT_EQ(bands.codes, c.codes) << c.pagesWanted;
    EXPECT_FALSE(PrtJobAborted());
    EXPECT_FALSE(AbortBox());
    printed += c.pagesWanted;
    EXPECT_EQ(Pages(), printed);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PrintJobTest, ADocumentThatCannotStartGetsTheStartButNoEnd) {
  // The printer's folder lies under a file, so it cannot be made.
  dir.write("blocker", "x");
  WriteProfileString(kPrinterSection, "Folder", (dir / "blocker/Printed").c_str());
  PrtJobServices s = RecordingServices();
  PrtSetJobServices(&s);
  EXPECT_FALSE(PrtRunJob(form, Band));
  EXPECT_EQ(bands.codes, std::vector<int>{PRT_PAGE_START});
  EXPECT_EQ(boxes, std::vector<std::string>{"Cannot print."});
  // A failed start counts as an aborted job, although nobody pressed Cancel.
  EXPECT_TRUE(PrtJobAborted());
  // The box was already up when the start failed, so this path too has to take it down and enable
  // the windows again.
  ASSERT_EQ(shell.registered.size(), 1u);
  EXPECT_FALSE(IsWindow(shell.registered[0]));
  EXPECT_EQ(shell.disableModes, (std::vector<int>{0, 1}));
}

}  // namespace
