/*
 * Checks that log lines are appended to a named file and that evaluation contexts stop working
 * once they are forgotten. The log tests write through the built-ins into a file of their own and
 * compare its raw bytes. The context test asks for a context string, forgets all contexts and then
 * evaluates with the stale string.
 */
#include "builtins_fixture.h"

#include "builtins/evaluate.h"
#include "builtins/log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The process id in the file name keeps test processes running at the same time apart. The file is
// removed before and after each test because logging appends, so leftovers would spoil the
// comparison.
class LogTest : public BuiltinsTest {
 protected:
  void SetUp() override {
    BuiltinsTest::SetUp();
    path = (std::filesystem::temp_directory_path() / ("tarn_log_" + std::to_string(::getpid()) + ".txt")).string();
    std::remove(path.c_str());
  }
  void TearDown() override {
    std::remove(path.c_str());
    BuiltinsTest::TearDown();
  }
  std::string Read() const {
    // Binary mode keeps the carriage returns that the tests look for.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string path;
};

TEST_F(LogTest, LinesAreAppendedWithCrLf) {
  ASSERT_TRUE((LibCallBuiltin<BOOL, LPCSTR, LPCSTR>(287, path.c_str(), "one\n")));
  ASSERT_TRUE(TevLog(path.c_str(), "two\n"));
  EXPECT_EQ(Read(), "one\r\ntwo\r\n");
}

TEST_F(LogTest, LogLineWritesTheLineNumberAndOverflowsAt380) {
  // 379 characters are the longest text that fits; one more and the whole text is replaced by
  // "OVF" behind the same line prefix.
  std::string fits(379, 'x');
  ASSERT_TRUE(TevLogLine(path.c_str(), fits.c_str()));
  ASSERT_TRUE(TevLogLine(path.c_str(), std::string(380, 'y').c_str()));
  EXPECT_EQ(Read(), "0: " + fits + "\r\n0: OVF\r\n");
}

TEST_F(LogTest, BadFileNamesAreRefused) {
  std::string longName(100, 'n');
  for (const char* name : {"", static_cast<const char*>(nullptr), longName.c_str(), "/no/such/dir/log.txt"})
    EXPECT_FALSE(TevLog(name, "text")) << (name ? name : "(null)");
  EXPECT_FALSE(std::filesystem::exists(longName.substr(0, 99))) << "a long name is not cut to another file";
}

// A context string names a saved record: 40 bytes, and another string
// (or a context of an earlier run) is no context.
TEST_F(LogTest, ContextsAreHandedOutByIdAndForgottenWithTheRun) {
  HSTRING context = TevContextCurrent();
  ASSERT_NE(context, 0u);
  EXPECT_EQ(HstrGetLength(context), 40u);
  HSTRING none = TevContextBreak();
  EXPECT_EQ(none, 0u) << "no debugger stop saved one";
  DWORD n = 0;
  std::string text = HstrLock(context, &n);
  HstrUnlock(context);
  // The fives are sentinels: the call answers 0 and writes neither error nor position.
  LONG error = 5, position = 5;
  BYTE number[13] = {}, date[13] = {};
  HSTRING string = 0;
  HWND window = 0;
  LibForgetContexts();
  EXPECT_EQ(TevCompileAndEvaluate("1 + 1", &error, &position, number, &string, date, &window, TRUE, text.c_str()), 0);
  EXPECT_EQ(error, 5) << "a forgotten context: nothing filled";
  HstrRelease(context);
}

}  // namespace
