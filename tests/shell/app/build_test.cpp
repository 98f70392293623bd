// -B and -M: the image written or not, and the exit status that says so.
#include <sys/wait.h>

#include <cstdlib>

#include "app_fixture.h"

namespace {

using apptest::AppTest;

BOOL CompileSucceeds(WORD*) { return TRUE; }

TEST_F(AppTest, BuildEndsWithoutTheLoopAndItsStatusTellsTheOutcome) {
  // The compiler of this build cannot compile yet: the build fails.
  EXPECT_FALSE(Start("-B sample.apt"));
  EXPECT_EQ(1, InitExitCode());
  EXPECT_FALSE(Exists(Path("sample.EXE")));
  EXPECT_EQ(0, hwndOutlineFrame);
  Reset();

  MaiSetBuildCompiler(CompileSucceeds);
  EXPECT_FALSE(Start("-B sample.apt"));
  EXPECT_EQ(0, InitExitCode());
  ASSERT_TRUE(Exists(Path("sample.EXE")));
  EXPECT_GT(std::filesystem::file_size(Path("sample.EXE")), 512u);
  Reset();

  // A second word names the executable.
  MaiSetBuildCompiler(CompileSucceeds);
  EXPECT_FALSE(Start("-B sample.apt other.bin"));
  EXPECT_EQ(0, InitExitCode());
  EXPECT_TRUE(Exists(Path("other.bin")));
}

TEST_F(AppTest, RunFileNamesAndTheStartThatFollows) {
  std::filesystem::create_directory(Path("proj.v2"));
  std::filesystem::copy_file(Path("sample.apt"), Path("proj.v2/sample.apt"));
  struct Case {
    const char* line;
    const char* written;
  };
  // The name is cut at the first '.' of the file's own name, never of a folder.
  const Case cases[] = {
      {"-M sample.apt", "sample.RUN"},
      {"-M -C sample.apt", "sample.APP"},
      {"-C sample.apt", nullptr},
      {"-M proj.v2/sample.apt", "proj.v2/sample.RUN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MaiSetBuildCompiler(CompileSucceeds);
    EXPECT_TRUE(Start(c.line));  // the environment goes on after a run file
    if (c.written) {
      EXPECT_TRUE(Exists(Path(c.written)));
    } else {
      EXPECT_FALSE(Exists(Path("sample.RUN")));
      EXPECT_FALSE(Exists(Path("sample.APP")));
    }
    End();
    for (const char* f : {"sample.RUN", "sample.APP", "proj.v2/sample.RUN"}) std::filesystem::remove(Path(f));
    Reset();
  }

  // A run file that cannot be compiled ends the start with a failure.
  EXPECT_FALSE(Start("-M sample.apt"));
  EXPECT_EQ(1, InitExitCode());
  EXPECT_FALSE(Exists(Path("sample.RUN")));
}

// The program itself, started as the user starts it, without a screen.
int RunProgram(const std::string& args) {
  std::string cmd = "TARN_DISPLAY=headless '" TARN_PROGRAM "' " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(AppTest, TheProgramsBuildFailsWithAFailingStatus) {
  EXPECT_EQ(1, RunProgram("-B sample.apt"));
  EXPECT_FALSE(Exists(Path("sample.EXE")));
  EXPECT_EQ(1, RunProgram("-M sample.apt"));
  EXPECT_FALSE(Exists(Path("sample.RUN")));
}

TEST_F(AppTest, WithoutADisplayTheProgramSaysSoAndFails) {
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u TARN_DISPLAY SDL_VIDEODRIVER=x11 '" TARN_PROGRAM
                    "' sample.apt 2>err.txt";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(1, WEXITSTATUS(status));
  EXPECT_NE(std::string::npos, apptest::ReadFile(Path("err.txt")).find("no display")) << apptest::ReadFile(Path("err.txt"));
}

}  // namespace
