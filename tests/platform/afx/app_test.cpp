// The application object: the main routine's calls and exit status, the
// default message loop with idle processing, and the class records.
#include "platform/afx/afx.h"
#include "platform/kernel/module.h"
#include "platform/user/test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Logs the calls the framework makes. Run, ExitInstance and OnIdle then pass on to CWinApp, so the
// real loop and its idle rule are what is tested; InitInstance and PreTranslateMessage answer by
// themselves.
class RecordingApp : public CWinApp {
 public:
  using CWinApp::CWinApp;
  BOOL initAnswer = TRUE;
  std::vector<std::string> calls;
  std::vector<LONG> idleCounts;
  UINT swallow = 0;  // PreTranslateMessage takes this message

  BOOL InitInstance() override {
    calls.push_back("init");
    return initAnswer;
  }
  int Run() override {
    calls.push_back("run");
    return CWinApp::Run();
  }
  int ExitInstance() override {
    calls.push_back("exit");
    return CWinApp::ExitInstance();
  }
  BOOL OnIdle(LONG count) override {
    idleCounts.push_back(count);
    return CWinApp::OnIdle(count);
  }
  BOOL PreTranslateMessage(MSG* msg) override { return msg->message == swallow; }
};

class AfxAppTest : public ::testing::Test {
 protected:
  // Reset on both sides, so neither windows nor a posted quit message pass from one test to
  // another.
  void SetUp() override { tarn::user::reset_for_tests(); }
  void TearDown() override { tarn::user::reset_for_tests(); }
};

TEST_F(AfxAppTest, MainRoutineGivesStartValuesAndRunsOnlyAfterASuccessfulStart) {
  char cmd[] = "-b app.apt";
  {
    RecordingApp app("Test");
    ASSERT_EQ(AfxGetApp(), &app);
    // Posted before the main routine starts, so Run finds the quit waiting and returns; its code 5
    // then comes through ExitInstance as the exit status.
    PostQuitMessage(5);
    EXPECT_EQ(AfxWinMain(0x1234, 0, cmd, SW_SHOWMINIMIZED), 5);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"init", "run", "exit"}));
    EXPECT_EQ(app.m_hInstance, 0x1234);
    EXPECT_EQ(app.m_lpCmdLine, cmd);
    EXPECT_EQ(app.m_nCmdShow, SW_SHOWMINIMIZED);
  }
  {
    // A failed start neither runs nor exits through the framework, and its
    // status is the one the application chose.
    RecordingApp app;
    app.initAnswer = FALSE;
    EXPECT_EQ(AfxWinMain(1, 0, cmd, SW_SHOWNORMAL), 1);
    // The first attempt answered 1 with this member untouched; setting it to 0 changes the status
    // but not the fact that the start failed.
    app.m_nInitExitCode = 0;
    EXPECT_EQ(AfxWinMain(1, 0, cmd, SW_SHOWNORMAL), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"init", "init"}));
  }
  // Both objects have gone out of scope, and with them the application pointer; the main routine
  // then answers 1.
  EXPECT_EQ(AfxGetApp(), nullptr);
  EXPECT_EQ(AfxWinMain(1, 0, cmd, SW_SHOWNORMAL), 1);
}

TEST_F(AfxAppTest, NativeEntryHandsTheWordsAfterTheNameAsOneWritableLine) {
  struct App : RecordingApp {
    std::string line;
    BOOL InitInstance() override {
      // Copied before the next line overwrites the first character, so the test can compare the
      // line as it was handed over.
      line = m_lpCmdLine;
      m_lpCmdLine[0] = '*';  // the switch parser writes into it
      m_nInitExitCode = 4;
      return FALSE;
    }
  } app;
  char prog[] = "tarnwick", sw[] = "-m", file[] = "my app.apt";
  char* argv[] = {prog, sw, file, nullptr};
  EXPECT_EQ(AfxMain(3, argv), 4);
  EXPECT_EQ(app.line, "-m \"my app.apt\"");
  EXPECT_EQ(app.m_hInstance, tarn::ProgramInstance());
  EXPECT_EQ(app.m_nCmdShow, SW_SHOWNORMAL);
}

TEST_F(AfxAppTest, OnlyTheFirstApplicationObjectIsTheApplication) {
  RecordingApp first;
  {
    RecordingApp second;
    // Checked while the second object lives and again after its end: neither its constructor nor
    // its destructor may touch the pointer to the first.
    EXPECT_EQ(AfxGetApp(), &first);
  }
  EXPECT_EQ(AfxGetApp(), &first);
}

TEST_F(AfxAppTest, DefaultLoopDispatchesIdlesAndAnswersTheQuitCode) {
  tarn::user::register_recording_class("Rec");
  HWND w = CreateWindow("Rec", "w", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, nullptr);
  RecordingApp app;
  app.swallow = WM_USER + 2;
  tarn::user::clear_recorded();
  PostMessage(w, WM_USER + 1, 0, 0);
  PostMessage(w, WM_USER + 2, 0, 0);
  // Once the queue is empty the idle calls run (0, then 1, which ends
  // them); the quit comes after.
  int idleTurns = 0;
  tarn::user::set_idle_hook([&] {
    // Posted only on the first idle turn. A quit posted before Run could end the loop before the
    // idle calls had been counted.
    if (++idleTurns == 1) PostQuitMessage(9);
    return true;
  });
  EXPECT_EQ(app.Run(), 9);
  EXPECT_EQ(app.m_msgCur.message, static_cast<UINT>(WM_QUIT));
  std::vector<UINT> got;
  for (UINT m : tarn::user::recorded_messages(w))
    if (m >= WM_USER) got.push_back(m);
  // WM_USER + 2 must be missing, since PreTranslateMessage took it before dispatch. Messages below
  // WM_USER come from the window manager and are filtered out.
  EXPECT_EQ(got, std::vector<UINT>{WM_USER + 1});
  // Fatal on failure, because the next lines index the vector.
  ASSERT_GE(app.idleCounts.size(), 2u);
  EXPECT_EQ(app.idleCounts[0], 0);
  EXPECT_EQ(app.idleCounts[1], 1);
}

TEST_F(AfxAppTest, RunTimeClassQueryFollowsTheBaseChain) {
  // A record holds name, size and a pointer to the base record. IsKindOf follows those pointers,
  // here from classRecordingApp over classCWinApp up to classCObject.
  static const CRuntimeClass classRecordingApp{"RecordingApp", sizeof(RecordingApp), &CWinApp::classCWinApp};
  struct Typed : RecordingApp {
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecordingApp; }
  } app;
  EXPECT_TRUE(app.IsKindOf(&CWinApp::classCWinApp));
  EXPECT_TRUE(app.IsKindOf(&CObject::classCObject));
  EXPECT_FALSE(app.IsKindOf(&CWnd::classCWnd));
  CWnd frame(0x42);
  EXPECT_TRUE(frame.IsKindOf(&CWnd::classCWnd));
  EXPECT_FALSE(frame.IsKindOf(&CWinApp::classCWinApp));
}

}  // namespace
