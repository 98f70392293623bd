// Starting the environment: the frame shown on the start file, the
// template when there is none, and the answers of the start's own boxes.
#include "app_fixture.h"

#include "model/outline_header.h"
#include "model/status_box_hooks.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"
#include "shell/find/find.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

// Copies the caption out as a string, cut to 199 characters; if GetWindowText finds no window the
// buffer stays empty, so a search in it fails plainly.
std::string FrameTitle() {
  char title[200] = "";
  GetWindowText(hwndOutlineFrame, title, sizeof title);
  return title;
}

// Looks the header up afresh on each call, by the current application's index, so it has a meaning
// only while an application is open.
BYTE AppFlags() { return OutlHeaderOf(OutlApplicationIndex())[ohdr::Flags]; }
WORD AppFlags2() {
  BYTE* h = OutlHeaderOf(OutlApplicationIndex());
  // Puts the word together from two bytes, low byte first, so neither alignment nor the host's
  // byte order matters: 02 01 reads as 0x0102.
  return static_cast<WORD>(h[ohdr::Flags2] | h[ohdr::Flags2 + 1] << 8);
}

TEST_F(AppTest, TheStartFileOpensInTheShownFrame) {
  ASSERT_TRUE(Start("sample.apt"));
  EXPECT_EQ(hwndOutlineFrame, MaiTheApp().m_pMainWnd->m_hWnd);
  EXPECT_TRUE(IsWindowVisible(hwndOutlineFrame));
  EXPECT_NE(std::string::npos, FrameTitle().find("sample.apt")) << FrameTitle();
  ASSERT_NE(0, OutlApplicationIndex());
  EXPECT_FALSE(AppFlags() & ohdr::fModified);
  EXPECT_FALSE(AppFlags2() & ohdr::fUntitled);
  EXPECT_NE(0, hwndMainView);
  EXPECT_NE(0, hwndDialogMenu);
  EXPECT_FALSE(IsWindowVisible(hwndDialogMenu));
  // A start that goes well asks nothing, so the fixture has recorded no message box.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AppTest, TheStartConnectsTheCommonDialogsAndTheStatusBox) {
  ASSERT_TRUE(Start("sample.apt"));
  EXPECT_NE(0, GetModuleHandle("COMMDLG"));
  // The model's long reads reach the shell's status box.
  ASSERT_TRUE(ModelStatusBoxCreate(hwndOutlineFrame));
  EXPECT_NE(0, ModelStatusBoxWindow());
  ModelStatusBoxDestroy();
  EXPECT_EQ(0, ModelStatusBoxWindow());
}

TEST_F(AppTest, ClosingTheFrameEndsTheProgram) {
  ASSERT_TRUE(Start("sample.apt"));
  // Posted, not sent: the close waits in the queue until RunLoop takes it out, so the loop itself
  // is seen to end with exit code 0.
  PostMessage(hwndOutlineFrame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0, RunLoop());
  EXPECT_EQ(0, hwndOutlineFrame);
  EXPECT_EQ(0, OutlApplicationIndex());
  // The links count from 1 up to and including kMaiChainLinks; a link left behind is reported by
  // its name.
  for (int i = 1; i <= kMaiChainLinks; ++i) EXPECT_FALSE(MaiChainLinkPresent(i)) << MaiChainLinkName(i);
}

TEST_F(AppTest, TheApplicationsArgumentsAreTheWordsAfterTheSwitches) {
  // Unescaped, the line is -T "-V a name" sample.apt one "two words". The quoted switch is one
  // word in spite of its blanks and is passed over with -T, which leaves three words, the start
  // file at index 0.
  ASSERT_TRUE(Start("-T \"-V a name\" sample.apt one \"two words\""));
  ASSERT_EQ(3, nArgCount);
  EXPECT_STREQ("sample.apt", strArgArray[0]);
  EXPECT_STREQ("one", strArgArray[1]);
  EXPECT_STREQ("two words", strArgArray[2]);
  End();
  EXPECT_EQ(0, nArgCount);
  EXPECT_EQ(nullptr, strArgArray);
}

TEST_F(AppTest, AQuotedStartFileNameMayHoldBlanks) {
  std::filesystem::copy_file(Path("sample.apt"), Path("my sample.apt"));
  // Without the quotes the blank would split the name into two words, and "my" would be taken as
  // the start file.
  ASSERT_TRUE(Start("\"my sample.apt\""));
  EXPECT_NE(std::string::npos, FrameTitle().find("my sample.apt")) << FrameTitle();
  EXPECT_FALSE(AppFlags2() & ohdr::fUntitled);
}

TEST_F(AppTest, WithoutAStartFileOrWithAMissingOneTheTemplateIsTheApplication) {
  for (const char* line : {"", "nothere.apt"}) {
    SCOPED_TRACE(line);
    // An empty line and the name of a file that does not exist must end in the same state: an
    // untitled, unmodified application.
    ASSERT_TRUE(Start(line));
    ASSERT_NE(0, OutlApplicationIndex());
    EXPECT_TRUE(AppFlags2() & ohdr::fUntitled);
    EXPECT_FALSE(AppFlags() & ohdr::fModified);
    EXPECT_NE(std::string::npos, FrameTitle().find("(untitled)")) << FrameTitle();
    End();
    Reset();
  }
}

TEST_F(AppTest, MissingItemIconsDoNotStopTheStart) {
  // The same answer from createCustomFonts ends the start in the next test; a failure to load the
  // icons is tolerated.
  MaiNeighbours().loadItemIcons = [] { return BOOL(FALSE); };
  EXPECT_TRUE(Start("sample.apt"));
}

TEST_F(AppTest, AFailingNeighbourEndsTheStartAndLeavesNothing) {
  MaiNeighbours().createCustomFonts = [] { return BOOL(FALSE); };
  EXPECT_FALSE(Start("sample.apt"));
  EXPECT_EQ(1, InitExitCode());
  EXPECT_EQ(0, hwndOutlineFrame);
  EXPECT_EQ(0u, maiOleClient);
  for (int i = 1; i <= kMaiChainLinks; ++i) EXPECT_FALSE(MaiChainLinkPresent(i)) << MaiChainLinkName(i);
}

// Counts the calls of both client starters below; each case sets it back to 0 first.
int g_starts = 0;
WORD FailingClient() {
  ++g_starts;
  return 404;
}
// Fails on the first call after a reset and succeeds from the second on, which is what Retry
// needs: 404, the box, then 0, so two starts.
WORD FailingOnce() { return ++g_starts == 1 ? 404 : 0; }

TEST_F(AppTest, DbmsNotAvailableAbortEndsTheStartIgnoreAndRetryGoOn) {
  struct Case {
    WORD (*client)();
    int answer;
    BOOL started;
    int starts;
  };
  const Case cases[] = {
      {FailingClient, IDABORT, FALSE, 1},
      {FailingClient, IDIGNORE, TRUE, 1},
      {FailingOnce, IDRETRY, TRUE, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    g_starts = 0;
    DbSetClientStarter(c.client);
    // The answer has to be in place before Start, because the box comes up while Start is running.
    answer = c.answer;
    // A box kept from the case before would satisfy HasBox even if this start showed none.
    boxes.clear();
    EXPECT_EQ(c.started, Start("sample.apt"));
    EXPECT_EQ(c.starts, g_starts);
    EXPECT_TRUE(HasBox("DBMS not available: (404)"));
    End();
    Reset();
  }
}

}  // namespace

namespace {

TEST_F(AppTest, TheFramesMenuRunsAboutStatisticsFindChangeAndExit) {
  ASSERT_TRUE(Start("sample.apt"));
  // About: a modal dialog over the frame, closed by its default button.
  HWND about = 0;
  // The hook is set before the command is sent, since SendMessage returns only after the modal
  // dialog has closed. It runs inside the dialog's own loop, presses OK and takes itself out so
  // that it acts once.
  tarn::user::set_idle_hook([&] {
    about = GetActiveWindow();
    PostMessage(about, WM_COMMAND, IDOK, 0);
    tarn::user::set_idle_hook(nullptr);
    return true;
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 500, 0);
  EXPECT_NE(0, about);
  EXPECT_NE(hwndOutlineFrame, about);
  // A modal dialog disables its owner; the frame must be usable again afterwards.
  EXPECT_TRUE(IsWindowEnabled(hwndOutlineFrame));

  // Statistics: modal too; Find and Change: modeless, one of each.
  HWND stats = 0;
  tarn::user::set_idle_hook([&] {
    stats = GetActiveWindow();
    PostMessage(stats, WM_COMMAND, IDOK, 0);
    tarn::user::set_idle_hook(nullptr);
    return true;
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 528, 0);
  EXPECT_NE(0, stats);
  EXPECT_NE(hwndOutlineFrame, stats);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 800, 0);
  // No hook is needed here: a modeless dialog lets SendMessage return while it is still open.
  EXPECT_TRUE(hwndFindDialog && IsWindowVisible(hwndFindDialog));
  SendMessage(hwndOutlineFrame, WM_COMMAND, 801, 0);
  EXPECT_TRUE(hwndChangeDialog && IsWindowVisible(hwndChangeDialog));

  PostMessage(hwndOutlineFrame, WM_COMMAND, 770, 0);
  EXPECT_EQ(0, RunLoop());
  EXPECT_EQ(0, hwndOutlineFrame);
}

}  // namespace
