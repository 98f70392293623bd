// Make Runtime and Make Executable from the File menu: the name asked in
// the Save dialog, the image written through a temporary file, and
// nothing at all when the compile fails.
#include "app_fixture.h"

#include "platform/commdlg/dlg_ids.h"
#include "platform/user/dialogs.h"

namespace {

using apptest::AppTest;

// Stands in for the compile step once handed to MaiSetBuildCompiler, so the first test reaches the
// writing of the image whatever the sample's code would do.
BOOL CompileSucceeds(WORD*) { return TRUE; }

class MakeExecutableTest : public AppTest {
 protected:
  void TearDown() override {
    tarn::user::set_idle_hook(nullptr);
    AppTest::TearDown();
  }
  // Runs the command with the dialog answered by `name` (empty: Cancel).
  bool Command(UINT id, const std::string& name) {
    bool seen = false;
    // The hook is set before the command is sent, because SendMessage does not return until the
    // dialog has closed. It answers from inside the dialog's own message loop.
    tarn::user::set_idle_hook([&seen, name] {
      HWND dlg = GetActiveWindow();
      // The frame or no active window means the dialog is not up yet. Once `seen` is set, later
      // windows are left alone, so one command answers one dialog.
      if (seen || !dlg || dlg == hwndOutlineFrame) return false;
      seen = true;
      if (!name.empty()) SetDlgItemText(dlg, edt1, name.c_str());
      PostMessage(dlg, WM_COMMAND, name.empty() ? IDCANCEL : IDOK, 0);
      return true;
    });
    SendMessage(hwndOutlineFrame, WM_COMMAND, id, 0);
    tarn::user::pump_until_idle();
    // The hook holds a reference to the local `seen`, so it must be gone before this function
    // returns.
    tarn::user::set_idle_hook(nullptr);
    return seen;
  }
  // Files other than the application's own, left in the folder.
  std::vector<std::string> Others() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename() != "sample.apt" && e.path().filename() != "broken.apt" && e.path().filename() != "WIN.INI")
        out.push_back(e.path().filename().string());
    return out;
  }
};

TEST_F(MakeExecutableTest, TheImagesAreWrittenWholeUnderTheChosenNames) {
  ASSERT_TRUE(Start("sample.apt"));
  MaiSetBuildCompiler(CompileSucceeds);
  struct Case {
    UINT command;
    const char* name;
  };
  for (const Case& c : {Case{588, "sample.run"}, Case{589, "sample.exe"}}) {
    SCOPED_TRACE(c.name);
    // Known old contents let the test tell a replaced file from an untouched one.
    std::ofstream(Path(c.name)) << "an older build";
    ASSERT_TRUE(Command(c.command, c.name));
    std::string image = apptest::ReadFile(Path(c.name));
    EXPECT_NE("an older build", image);
    EXPECT_GT(image.size(), 16u);
  }
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the E
  // would be read as part of the escape.
  EXPECT_EQ("\x7F" "ELF", apptest::ReadFile(Path("sample.exe")).substr(0, 4)) << "behind the loader stub";
  EXPECT_EQ((std::vector<std::string>{"sample.exe", "sample.run"}), [&] {
    auto v = Others();
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(v.begin(), v.end());
    return v;
  }()) << "no temporary file is left";
}

TEST_F(MakeExecutableTest, WhenTheCompileFailsOrOnCancelNothingIsWritten) {
  ASSERT_TRUE(Start("broken.apt"));
  std::ofstream(Path("sample.run")) << "an older build";
  // The first pass confirms the name and runs into the failing compile; the empty name makes
  // Command() press Cancel.
  for (const char* name : {"sample.run", ""}) {
    SCOPED_TRACE(name);
    // Emptied on each pass, so the loop below judges only the boxes of this command.
    boxes.clear();
    ASSERT_TRUE(Command(588, name));
    EXPECT_EQ("an older build", apptest::ReadFile(Path("sample.run")));
    for (const apptest::Box& b : boxes)
      EXPECT_TRUE(b.text.find("replace") != std::string::npos || b.text.find("Invalid expression.") != std::string::npos)
          << "the compiler says why, not this command: " << b.text;
  }
  EXPECT_EQ(std::vector<std::string>{"sample.run"}, Others());
}

}  // namespace
