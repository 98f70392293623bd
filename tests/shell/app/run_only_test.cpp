// The execute-only start: what it refuses to run, each with its message,
// and the frame it never shows.
#include "app_fixture.h"

#include "model/files/outline_file.h"
#include "model/files/text_reader.h"
#include "platform/user/user.h"

namespace {

using apptest::AppTest;

TEST_F(AppTest, ExecuteOnlyStartRefusesWhatItCannotRun) {
  // A binary file that was never compiled.
  {
    std::string text = apptest::ReadFile(Path("sample.apt"));
    TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
    ASSERT_NE(0, r.outline);
    ASSERT_TRUE(OutlSaveToFile(r.outline, Path("plain.app").c_str(), TRUE, FALSE));
    OutlFreeAll();
  }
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

}  // namespace
