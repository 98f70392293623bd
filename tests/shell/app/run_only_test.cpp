// The execute-only start: what it refuses to run, each with its message,
// and the frame it never shows.
#include "app_fixture.h"

#include "model/files/outline_file.h"
#include "model/files/text_reader.h"
#include "platform/user/user.h"

namespace {

using apptest::AppTest;

// The sample saved in binary form, never compiled.
void SaveSample(const std::string& from, const std::string& to) {
  std::string text = apptest::ReadFile(from);
  TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
  ASSERT_NE(0, r.outline);
  ASSERT_TRUE(OutlSaveToFile(r.outline, to.c_str(), TRUE, FALSE));
  OutlFreeAll();
}

TEST_F(AppTest, ExecuteOnlyStartRefusesWhatItCannotRun) {
  SaveSample(Path("sample.apt"), Path("plain.app"));
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"-E nothere.app", "Cannot open application file."},
      {"-E sample.apt", "Cannot read application file."},
      {"-E plain.app", "Application file is invalid or not compiled."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    boxes.clear();
    EXPECT_FALSE(Start(c.line));
    EXPECT_EQ(1, InitExitCode());
    EXPECT_TRUE(HasBox(c.message));
    EXPECT_EQ(0, hwndOutlineFrame);
    Reset();
  }
}

TEST_F(AppTest, AnExecuteOnlyRunThatCannotStartEndsTheProgramWithAFailure) {
  MaiRunOnlyFlag = 1;
  // The run-time engine cannot run applications yet.
  MaiRunAtStart();
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(WM_QUIT, msg.message);
  EXPECT_EQ(1, msg.wParam);
}

}  // namespace
