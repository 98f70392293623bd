// "has changed": Yes saves the application in the form of its file, No
// goes on without saving, Cancel (or a save that fails) stops.
#include "app_fixture.h"

#include "model/outline_header.h"
#include "model/files/safe_replace.h"
#include "shell/app/file_open.h"

namespace {

using apptest::AppTest;

void MarkModified() { OutlHeaderOf(OutlApplicationIndex())[ohdr::Flags] |= ohdr::fModified; }
bool Modified() { return OutlHeaderOf(OutlApplicationIndex())[ohdr::Flags] & ohdr::fModified; }

TEST_F(AppTest, TheSavePromptsAnswers) {
  ASSERT_TRUE(Start("sample.apt"));
  const std::string original = apptest::ReadFile(Path("sample.apt"));
  std::filesystem::remove(Path("sample.apt"));

  struct Case {
    int answer;
    int result;
    bool written;
  };
  for (const Case& c : {Case{IDCANCEL, 0, false}, Case{IDNO, 1, false}, Case{IDYES, 1, true}}) {
    SCOPED_TRACE(c.answer);
    MarkModified();
    answer = c.answer;
    EXPECT_EQ(c.result, OedQuerySave(2006));
    EXPECT_EQ(c.written, Exists(Path("sample.apt")));
    EXPECT_EQ(!c.written, Modified());
  }
  // Written back in its own text form, with the layout of its views.
  EXPECT_EQ(original, apptest::WithoutViewLayout(apptest::ReadFile(Path("sample.apt"))));
}

TEST_F(AppTest, ASaveThatFailsCancelsAndSaysSo) {
  ASSERT_TRUE(Start("sample.apt"));
  // The file's place is taken by a folder that cannot be replaced.
  std::filesystem::remove(Path("sample.apt"));
  std::filesystem::create_directory(Path("sample.apt"));
  std::ofstream(Path("sample.apt/keep")) << "x";
  MarkModified();
  answer = IDYES;
  EXPECT_EQ(0, OedQuerySave(2006));
  EXPECT_TRUE(HasBox("Error creating file"));
  EXPECT_TRUE(Modified());
  EXPECT_TRUE(Exists(Path("sample.apt/keep")));
}

TEST_F(AppTest, ASaveStoppedBeforeItsRenameLeavesTheOldFileWhole) {
  ASSERT_TRUE(Start("sample.apt"));
  const std::string original = apptest::ReadFile(Path("sample.apt"));
  MarkModified();
  // As if the program died between writing the new copy and renaming it.
  AppFileSetBeforeReplaceHook([](const std::string&) { return false; });
  EXPECT_FALSE(OedSaveApplication(FALSE));
  AppFileSetBeforeReplaceHook(nullptr);
  EXPECT_TRUE(HasBox("Error creating file"));
  EXPECT_EQ(original, apptest::ReadFile(Path("sample.apt")));
  EXPECT_TRUE(Modified());
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(std::string::npos, e.path().filename().string().find("TQT")) << "a temporary file is left: " << e.path();
  // And the next save goes through.
  EXPECT_TRUE(OedSaveApplication(FALSE));
  EXPECT_FALSE(Modified());
  EXPECT_EQ(original, apptest::WithoutViewLayout(apptest::ReadFile(Path("sample.apt"))));
}

}  // namespace
