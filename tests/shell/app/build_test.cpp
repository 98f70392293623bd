// -B and -M: the image written or not, and the exit status that says so.
#include <sys/wait.h>

#include <cstdlib>

#include "app_fixture.h"
#include "tests/support/xvfb.h"

namespace {

using apptest::AppTest;

BOOL CompileSucceeds(WORD*) { return TRUE; }

TEST_F(AppTest, BuildEndsWithoutTheLoopAndItsStatusTellsTheOutcome) {
  // An application that does not compile is not built.
  EXPECT_FALSE(Start("-B broken.apt"));
  EXPECT_EQ(1, InitExitCode());
  EXPECT_FALSE(Exists(Path("broken.EXE")));
  EXPECT_EQ(0, hwndOutlineFrame);
  Reset();

  // The sample compiles and is built.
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
  EXPECT_FALSE(Start("-M broken.apt"));
  EXPECT_EQ(1, InitExitCode());
  EXPECT_FALSE(Exists(Path("broken.RUN")));
}

// The program itself, started as the user starts it (without a screen
// unless `env` gives one); its standard error goes to err.txt. A program
// still running after a minute waits for something and is ended.
int RunProgram(const std::string& args, const std::string& env = "TARN_DISPLAY=headless") {
  std::string cmd = "env " + env + " timeout 60 '" TARN_PROGRAM "' " + args + " >/dev/null 2>err.txt";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A build from the command line that fails says why on stderr.
TEST_F(AppTest, TheProgramsBuildFailsWithAFailingStatusAndSaysWhy) {
  apptest::WriteFile(Path("notes.txt"), "Not an application at all.\n");
  struct Case {
    const char* args;
    const char* missing;  // the file that must not be written
    const char* said;     // what stderr says
  };
  const Case cases[] = {
      {"-B broken.apt", "broken.EXE", "broken.EXE not written: Invalid expression. (at \"1 +\")"},
      {"-M broken.apt", "broken.RUN", "broken.RUN not written: Invalid expression."},
      {"-B notes.txt", "notes.EXE", "nothing built: \"notes.txt\" could not be opened as an application"},
      {"-B", "untitled.EXE", "nothing built: -B needs the application file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(1, RunProgram(c.args));
    EXPECT_FALSE(Exists(Path(c.missing)));
    std::string err = apptest::ReadFile(Path("err.txt"));
    EXPECT_NE(std::string::npos, err.find(c.said)) << err;
  }
}

// On a real screen too a command-line build never waits for a box to be
// answered.
TEST_F(AppTest, ABuildOnTheSdlScreenNeverWaitsOnABox) {
  if (!testsupport::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  testsupport::Xvfb server;
  ASSERT_TRUE(server.start());
  apptest::WriteFile(Path("notes.txt"), "Not an application at all.\n");
  EXPECT_EQ(1, RunProgram("-B notes.txt", "DISPLAY=" + server.display() +
                                              " TARN_DISPLAY=sdl SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0"));
  std::string err = apptest::ReadFile(Path("err.txt"));
  EXPECT_NE(std::string::npos, err.find("could not be opened as an application")) << err;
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
