// The application-file tool answers for what it read: a file it cannot
// read whole (cut short, damaged) makes `dump` and `convert` to every form
// end with status 1 and a clear word on the standard error, and `convert`
// then writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A status of -1 means there was no exit code, for instance because a signal ended the run.
struct ToolRun {
  int status = -1;
  std::string err;
};

// Runs the tool through the shell, drops its standard output and collects its standard error in a
// temporary file that is read back and removed. The arguments go in as they are, so callers must
// put quotes around paths. The process id in the name keeps test processes running side by side
// apart.
ToolRun Tool(const std::string& args) {
  std::string errPath = (fs::temp_directory_path() / ("appfile_tool_err_" + std::to_string(::getpid()))).string();
  std::string cmd = "'" APPFILE_TOOL_PATH "' " + args + " >/dev/null 2>'" + errPath + "'";
  ToolRun r;
  int s = std::system(cmd.c_str());
  r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  std::ifstream in(errPath);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fs::remove(errPath);
  return r;
}

std::vector<char> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncates, so the damaged bytes fully replace the shortened ones written before under the same
// name.
void WriteAll(const fs::path& p, const std::vector<char>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

class AppFileTool : public ::testing::Test {
 protected:
  // The directory carries the process id and is removed with its contents after each test, so no
  // output of an earlier test can satisfy a later check.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("appfile_tool_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

// Takes the sample through a full circle: to an application file of each kind, to text, and back
// to an application file. Only the exit statuses are checked, not the contents.
TEST_F(AppFileTool, ReadsAndWritesTheSampleInEveryKind) {
  for (const char* kind : {"plain", "rle", "implode"}) {
    SCOPED_TRACE(kind);
    std::string app = P("sample.app");
    ASSERT_EQ(0, Tool(std::string("--kind ") + kind + " convert '" SAMPLE_PATH "' '" + app + "'").status);
    EXPECT_EQ(0, Tool("dump '" + app + "'").status);
    std::string text = P("back.apt");
    ASSERT_EQ(0, Tool("--text convert '" + app + "' '" + text + "'").status);
    EXPECT_EQ(0, Tool("convert '" + text + "' '" + P("again.app") + "'").status);
  }
}

TEST_F(AppFileTool, AFileCutShortOrDamagedIsAnErrorForEveryCommand) {
  for (const char* kind : {"plain", "rle", "implode"}) {
    SCOPED_TRACE(kind);
    std::string app = P("sample.app");
    // Must stop the test on failure: the cut below needs at least one byte to take away.
    ASSERT_EQ(0, Tool(std::string("--kind ") + kind + " convert '" SAMPLE_PATH "' '" + app + "'").status);
    std::vector<char> whole = ReadAll(app);
    std::vector<char> cut(whole.begin(), whole.end() - 1);
    std::vector<char> damaged = whole;
    // XOR with a value other than zero changes the byte whatever it held: 0x00 becomes 0x5A, and
    // 0x5A becomes 0x00.
    damaged[whole.size() / 2] = static_cast<char>(damaged[whole.size() / 2] ^ 0x5A);
    for (const auto& [what, bytes] : {std::pair{"cut by one byte", cut}, std::pair{"one byte damaged", damaged}}) {
      SCOPED_TRACE(what);
      std::string bad = P("bad.app");
      WriteAll(bad, bytes);
      ToolRun dump = Tool("dump '" + bad + "'");
      EXPECT_EQ(1, dump.status);
      EXPECT_NE(std::string::npos, dump.err.find("cannot open")) << dump.err;
      EXPECT_EQ(std::string::npos, dump.err.find("Error ID")) << dump.err;
      for (const char* to : {"--kind plain", "--kind rle", "--kind implode", "--text"}) {
        // Every form writes to the same path without removing it in between, so a file left by one
        // run also fails the checks after it.
        std::string out = P("out");
        ToolRun conv = Tool(std::string(to) + " convert '" + bad + "' '" + out + "'");
        EXPECT_EQ(1, conv.status) << to;
        EXPECT_FALSE(fs::exists(out)) << to << ": the damage was written anew";
      }
    }
  }
}

}  // namespace
