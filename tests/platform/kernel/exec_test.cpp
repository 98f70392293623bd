/*
 * Tests how a command line is split into words and how programs are found, started and waited for.
 * RunProgram waits and hands back the exit code, while WinExec answers at once with a task number
 * that WaitForTask takes later. Programs are looked up by DOS-style names, without regard to case
 * or an .EXE ending.
 */
#include "platform/kernel/exec.h"

#include "tests/platform/kernel/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using Words = std::vector<std::string>;

TEST(Exec, CommandLineSplitting) {
  // A backslash is an ordinary character, even before a closing quote, and a doubled quote inside
  // quotes stands for one quote. Quotes may open in mid-word: ab"c d"e gives abc de. An empty pair
  // still makes a word.
  struct {
    const char* line;
    Words words;
  } cases[] = {
      {"tqinc.exe  a.app\t-x", {"tqinc.exe", "a.app", "-x"}},
      {"  ", {}},
      {"prog \"two words\" c:\\dir\\file", {"prog", "two words", "c:\\dir\\file"}},
      {"prog \"C:\\Program Files\\\" next", {"prog", "C:\\Program Files\\", "next"}},
      {"prog \"say \"\"hi\"\"\"", {"prog", "say \"hi\""}},
      {"prog ab\"c d\"e", {"prog", "abc de"}},
      {"prog \"\"", {"prog", ""}},
      {"prog ; rm -rf x | y", {"prog", ";", "rm", "-rf", "x", "|", "y"}},  // no shell meaning
  };
  for (const auto& c : cases) EXPECT_EQ(tarn::SplitCommandLine(c.line), c.words) << c.line;
}

TEST(Exec, RunProgramGivesTheExitCode) {
  // A program ended by a signal gives 128 plus the signal number, so kill -9 gives 137. A program
  // that can't be started gives an error number and leaves the code at -1.
  struct {
    Words argv;
    int err;
    int code;
  } cases[] = {
      {{"sh", "-c", "exit 7"}, 0, 7},
      {{"true"}, 0, 0},
      {{"sh", "-c", "kill -9 $$"}, 0, 128 + 9},
      {{"no-such-program-here"}, ENOENT, -1},
      {{}, ENOENT, -1},
  };
  for (const auto& c : cases) {
    int code = -1;
    EXPECT_EQ(tarn::RunProgram(c.argv, code), c.err);
    EXPECT_EQ(code, c.code);
  }
}

TEST(Exec, WinExecAnswersAboveThirtyOneAndTheTaskCanBeWaitedFor) {
  UINT task = WinExec("sh -c \"exit 3\"", 1);
  // WinExec answers below 32 are error codes, so a task number has to lie above 31.
  ASSERT_GT(task, 31u);
  int code = -1;
  ASSERT_TRUE(tarn::WaitForTask(task, code));
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(tarn::WaitForTask(task, code));  // gone

  EXPECT_EQ(WinExec("no-such-program-here", 1), static_cast<UINT>(WE_FILE_NOT_FOUND));
  EXPECT_EQ(WinExec("", 1), static_cast<UINT>(WE_FILE_NOT_FOUND));
}

TEST(Exec, ProgramsAreFoundByDosNameButNotInTheCurrentFolder) {
  tarn_test::ScratchDir dir;
  dir.write("tools/tqtool", "#!/bin/sh\nexit 4\n");
  std::filesystem::permissions(dir / "tools/tqtool", std::filesystem::perms(0755));
  // A DOS-style path whose name ends in .EXE finds the file without it.
  int code = -1;
  EXPECT_EQ(tarn::RunProgram({dir.path() + "\\TOOLS\\TQTOOL.EXE"}, code), 0);
  EXPECT_EQ(code, 4);

  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir / "tools");
  EXPECT_EQ(tarn::FindProgram("tqtool"), "");
  // The current folder belongs to the whole process, so it is put back before anything else runs.
  std::filesystem::current_path(old);
  // The Windows directory is searched.
  dir.write("tqwin", "#!/bin/sh\nexit 5\n");
  std::filesystem::permissions(dir / "tqwin", std::filesystem::perms(0755));
  EXPECT_EQ(tarn::FindProgram("TQWIN.EXE"), dir / "tqwin");
}
